#include "game/driving/steering_wheel_rules.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_text.h"

namespace game::driving::wheel {

float side(float heightShare, float screenWidth) {
  return std::min(heightShare, screenWidth * 0.43f);
}

zep::Rect square(float screenHeight, float side) {
  return {8.0f, screenHeight - side - 8.0f, side, side};
}

glm::vec2 centre(const zep::Rect& r, float screenHeight) {
  return {r.x + r.width * 0.5f, screenHeight - r.y - r.height * 0.5f};
}

float bearing(glm::vec2 p, glm::vec2 c) {
  const glm::vec2 d = p - c;
  const glm::vec2 up(0.0f, 1.0f);
  const float denominator = std::sqrt(glm::dot(d, d) * glm::dot(up, up));
  if (denominator < 1e-15f) return 0.0f;
  float cosine = glm::dot(d, up) / denominator;
  cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
  return std::acos(cosine) * 57.29578f;
}

void follow(float& angle, float& tempAngle, glm::vec2 p, glm::vec2 c, float maximumAngle) {
  const float b = bearing(p, c);
  if (glm::distance(p, c) > kDeadZone) {
    // The bearing has no sign; which half of the wheel the finger is on gives the
    // direction, so a counter-clockwise turn raises the angle on both halves.
    const float d = b - tempAngle;
    if (p.x <= c.x)
      angle += d;
    else
      angle -= d;
  }
  if (angle < -maximumAngle) angle = -maximumAngle;
  if (angle > maximumAngle) angle = maximumAngle;
  tempAngle = b;
}

void springBack(float& angle, float speed, float dt) {
  if (angle == 0.0f) return;
  const float step = speed * dt;
  if (std::fabs(step) > std::fabs(angle))
    angle = 0.0f;
  else if (angle > 0.0f)
    angle -= step;
  else
    angle += step;
}

void writeAngle(zep::App& app, zep::UiText& text, std::string& buffer, float angle) {
  app.numberFormat().formatTo(buffer, angle);
  text.setText(buffer);
}

void draw(zep::Gui& gui, const zep::Rect& r, glm::vec2 deltaPivot, const zep::Texture& texture,
          float angle) {
  const auto saved = gui.matrix();
  // GUI rotation is clockwise on screen; a counter-clockwise wheel turns by -angle.
  gui.rotateAroundPivot(-angle, r.center() + deltaPivot);
  gui.drawTexture(r, texture);
  gui.setMatrix(saved);
}

}  // namespace game::driving::wheel
