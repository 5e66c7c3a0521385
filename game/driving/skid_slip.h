// How fast a tyre must slide sideways, in m/s, to leave skid marks; the tyres' squeal
// starts at the same slide, so what is heard matches what is left on the road.
#pragma once

namespace game::driving {

inline constexpr float kSkidSlip = 1.5f;

}  // namespace game::driving
