#include "game/goals/guidance_arrow.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/geometric.hpp>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "game/driving/free_spot.h"
#include "game/levelflow/level_manager.h"

namespace game::goals {

ZEP_REGISTER(GuidanceArrow, "GuidanceArrow") {
  f.field("layout", &GuidanceArrow::layout);
  // What the last pass showed, for the report and tests.
  f.field("shown", &GuidanceArrow::shown);
  f.field("arrowRect", &GuidanceArrow::arrowRect);
  f.field("angle", &GuidanceArrow::angle);
}

namespace {

constexpr const char* kPictureName = "GuidanceArrow";

// The arrow's picture, drawn once: a yellow arrow with a dark rim pointing right.
zep::Image arrowPicture() {
  constexpr int n = 64;
  zep::Image image;
  image.width = image.height = n;
  image.rgba.assign(static_cast<size_t>(n * n * 4), 0);
  auto inside = [](float x, float y, float grow) {
    const float cy = 31.5f, dy = std::fabs(y - cy);
    const bool shaft = x >= 4 - grow && x <= 34 && dy <= 8 + grow;
    const bool head = x >= 30 - grow && x <= 62 + grow && dy <= (62 - x) * 0.9f + grow;
    return shaft || head;
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      std::uint8_t* p = &image.rgba[static_cast<size_t>((y * n + x) * 4)];
      if (inside(fx, fy, -2.5f)) {
        p[0] = 255, p[1] = 204, p[2] = 40, p[3] = 255;
      } else if (inside(fx, fy, 0.0f)) {
        p[0] = 40, p[1] = 30, p[2] = 10, p[3] = 255;
      }
    }
  return image;
}

zep::SceneObject* findWithComponent(zep::SceneObject& o, std::string_view type) {
  if (o.getComponent(type)) return &o;
  for (const auto& child : o.children())
    if (zep::SceneObject* found = findWithComponent(*child, type)) return found;
  return nullptr;
}

}  // namespace

void GuidanceArrow::start() {
  zep::App& a = zep::appOf(*this);
  // Not looked up first: a lookup would ask the content folder for a picture it lacks.
  a.textures().add(kPictureName, arrowPicture());
  picture_ = a.textures().load(kPictureName);
  truck_.reset(a.findWithTag("Player"));
  if (zep::SceneObject* trailer = a.findWithTag("Trailer")) {
    trailer_.reset(trailer);
    hitch_.reset(trailer->getComponent<driving::TrailerHitch>());
  }
  // The level's own target: the bay, else the delivery zone, else the goal.
  for (const char* type : {"ParkingManager", "yukbindirtoplu", "yukbindir"}) {
    for (const auto& root : a.roots())
      if (zep::SceneObject* o = findWithComponent(*root, type)) {
        goal_.reset(o);
        break;
      }
    if (goal_.tryGet()) break;
  }
  if (!goal_.tryGet()) goal_.reset(a.findPath("WinPoint"));
}

const zep::SceneObject* GuidanceArrow::target() const {
  const driving::TrailerHitch* hitch = hitch_.tryGet();
  if (levelflow::LevelManager::requireTrailerToWin && hitch && !hitch->coupled)
    return trailer_.tryGet();
  return goal_.tryGet();
}

bool GuidanceArrow::place(int W, int H, glm::vec2 toward, float size) {
  // From the edge of the screen (less the arrow and its label) back toward the centre,
  // the first place clear of the controls and the HUD.
  const glm::vec2 centre{static_cast<float>(W) / 2.0f, static_cast<float>(H) / 2.0f};
  const float label = size * 0.45f;
  const float halfW = centre.x - size / 2.0f - 4.0f;
  const float halfH = centre.y - (size + label) / 2.0f - 4.0f;
  if (halfW <= 0 || halfH <= 0) return false;
  const float reach = std::min(halfW / std::max(std::fabs(toward.x), 1e-6f),
                               halfH / std::max(std::fabs(toward.y), 1e-6f));
  static const std::vector<zep::Rect> kNothing;
  const std::vector<zep::Rect>& taken = layout.tryGet() ? layout->occupied() : kNothing;
  const float step = std::max(4.0f, size / 8.0f);
  for (float t = reach; t > reach * 0.2f; t -= step) {
    const glm::vec2 c = centre + toward * t;
    const zep::Rect box{c.x - size / 2.0f, c.y - (size + label) / 2.0f, size, size + label};
    bool clear = true;
    for (const zep::Rect& r : taken)
      if (driving::rectsMeet(box, r, 4.0f)) {
        clear = false;
        break;
      }
    if (clear) {
      arrowRect = {box.x, box.y, size, size};
      return true;
    }
  }
  return false;
}

void GuidanceArrow::onGui(zep::Gui& gui) {
  shown = false;
  const zep::SceneObject* goal = target();
  const zep::Camera* camera = zep::Camera::main(world());
  if (levelflow::LevelManager::gameEnded || !goal || !camera || !truck_.tryGet()) return;
  const int W = gui.screenWidth(), H = gui.screenHeight();
  const glm::vec3 at = goal->transform().position();
  const glm::vec3 p = camera->worldToScreenPoint(at, W, H);
  const float margin = 0.04f * static_cast<float>(std::min(W, H));
  const bool onScreen = p.z > 0 && p.x >= margin && p.x <= static_cast<float>(W) - margin &&
                        p.y >= margin && p.y <= static_cast<float>(H) - margin;
  if (onScreen) return;

  // The way from the screen's centre to the target, in GUI pixels (y down); behind the
  // camera the projection mirrors it.
  glm::vec2 way{p.x - static_cast<float>(W) / 2.0f, static_cast<float>(H) / 2.0f - p.y};
  if (p.z < 0) way = -way;
  if (glm::length(way) < 1e-3f) way = {0, 1};
  way = glm::normalize(way);
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  const float size = std::round(kSize * u);
  // Along the way to the target, or, where controls stand in it, a little to either side.
  bool placed = false;
  for (const float turn : {0.0f, 12.0f, -12.0f, 24.0f, -24.0f, 36.0f, -36.0f}) {
    const float r = turn / 57.29578f;
    const glm::vec2 along{way.x * std::cos(r) - way.y * std::sin(r),
                          way.x * std::sin(r) + way.y * std::cos(r)};
    if ((placed = place(W, H, along, size))) break;
  }
  if (!placed) return;
  shown = true;
  angle = std::atan2(way.y, way.x) * 57.29578f;

  const float metres = glm::length(at - truck_->transform().position());
  std::snprintf(distance_.data(), distance_.size(), "%d m", static_cast<int>(std::lround(metres)));
  gui.setDepth(1);
  const glm::mat3 saved = gui.matrix();
  gui.rotateAroundPivot(angle, arrowRect.center());
  gui.drawTexture(arrowRect, picture_);
  gui.setMatrix(saved);
  zep::GuiStyle style;
  style.fontSize = std::max(10, static_cast<int>(std::round(22.0f * u)));
  gui.label({arrowRect.x - size * 0.25f, arrowRect.yMax(), size * 1.5f, size * 0.45f},
            distance_.data(), style);
}

}  // namespace game::goals
