#include "engine/vehicle/wheel_layout.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_contact.h"

namespace zep {

void findWheelLayout(const RigidBody& body, WheelLayout& out) {
  out.all.clear();
  out.front.clear();
  out.rear.clear();
  out.wheelbase = 0;
  std::vector<WheelContact*> found;
  body.object().getComponentsInChildren<WheelContact>(found, true);
  // Wheels of another body further down (a trailer hung below the truck) are not ours.
  for (WheelContact* w : found)
    if (w->object().getComponentInParent<RigidBody>() == &body) out.all.push_back(w);
  if (out.all.empty()) return;

  const Transform& frame = body.object().transform();
  auto along = [&](const WheelContact* w) {
    return frame.inverseTransformPoint(w->transform().transformPoint(w->center)).z;
  };
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  for (const WheelContact* w : out.all) {
    lo = std::min(lo, along(w));
    hi = std::max(hi, along(w));
  }
  const float middle = 0.5f * (lo + hi);
  float frontSum = 0, rearSum = 0;
  for (WheelContact* w : out.all) {
    if (hi - lo > 1e-3f && along(w) > middle) {
      out.front.push_back(w);
      frontSum += along(w);
    } else {
      out.rear.push_back(w);
      rearSum += along(w);
    }
  }
  // Axle lines are the mean of their wheels, so a truck's twin rear axles count as one.
  if (!out.front.empty())
    out.wheelbase = frontSum / static_cast<float>(out.front.size()) -
                    rearSum / static_cast<float>(out.rear.size());
}

}  // namespace zep
