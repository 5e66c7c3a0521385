// Which wheel contacts of a vehicle are front and which rear: split by their position along
// the body's forward axis at the middle between the foremost and the rearmost wheel.
#pragma once

#include <vector>

namespace zep {

class RigidBody;
class WheelContact;

struct WheelLayout {
  std::vector<WheelContact*> all, front, rear;
  float wheelbase = 0;  // m between the mean front and mean rear axle lines (0: one axle)
};

// The enabled wheel contacts under `body`'s object, split front and rear. A single axle
// counts as rear.
void findWheelLayout(const RigidBody& body, WheelLayout& out);

}  // namespace zep
