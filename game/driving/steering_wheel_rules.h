// The rules both on-screen steering wheels share (kontrolmobile follows a finger, kontrol
// the primary pointer): the wheel square, the finger's bearing, turning with the finger,
// springing back, the angle text and the drawing. Angles are degrees, positive
// counter-clockwise; points are screen pixels (origin bottom-left) unless named GUI.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/texture.h"
#include "engine/math/rect.h"

namespace zep {
class App;
class Gui;
class UiText;
}  // namespace zep

namespace game::driving::wheel {

// Distance from the centre (pixels, inclusive) within which a finger does not turn it.
constexpr float kDeadZone = 20.0f;

// The side of the wheel square: `heightShare` (the variant's share of the screen height),
// but never more than 0.43 of the screen width. On every landscape phone down to 4:3 the
// share of the height is the smaller and is used unchanged; on a portrait phone it would be
// wider than the screen and cover the pedals and buttons on the right, so that a touch on
// the brake would also grab the wheel. The nearest of those buttons, the truck's handbrake,
// begins at about 0.46 of the width: 0.43 keeps the square, 8 pixels in, left of it.
float side(float heightShare, float screenWidth);

// The wheel square in GUI pixels: side s, 8 pixels from the left and bottom screen edges.
zep::Rect square(float screenHeight, float side);
// Its centre in screen pixels.
glm::vec2 centre(const zep::Rect& guiSquare, float screenHeight);

// Unsigned angle (0..180) between straight up and p - centre.
float bearing(glm::vec2 p, glm::vec2 centre);

// One frame of a held wheel with the pointer at p: turns `angle` by the change of bearing
// (outside the dead zone), clamps it to ±maximumAngle and records the bearing.
void follow(float& angle, float& tempAngle, glm::vec2 p, glm::vec2 centre, float maximumAngle);

// One frame of a free wheel: `angle` moves toward 0 by speed × dt, landing on 0 exactly.
void springBack(float& angle, float speed, float dt);

// Writes the angle as the device writes numbers into the text element, through a buffer
// the caller keeps so that a steady wheel allocates nothing.
void writeAngle(zep::App& app, zep::UiText& text, std::string& buffer, float angle);

// Draws the wheel picture into its square, turned by `angle` about the square's centre
// moved by deltaPivot.
void draw(zep::Gui& gui, const zep::Rect& guiSquare, glm::vec2 deltaPivot,
          const zep::Texture& texture, float angle);

}  // namespace game::driving::wheel
