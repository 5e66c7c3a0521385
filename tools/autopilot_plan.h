// The autopilot's way round things that stand still on the road (cones, parked cars,
// rocks, a gate's posts): the path it is given runs down the middle of the road, and this
// shifts it sideways where something stands on it, early and gently enough for a rig that
// turns its wheel at a finger's pace, and keeps it on the paved ground while it can.
//
// How: the path is cut into stations a metre apart (its corners among them); at each the
// rig may stand on a small lattice of sideways offsets. An offset that brings the path
// within `clear` of an obstacle — at that station or at any station from `behind` metres
// back to `lead` metres on, so that the rig is aside before its body comes level and stays
// aside until its tail is past — is ruled out; one that puts a wheel beyond the kerb costs
// a lot; every metre off the middle and every change of offset cost a little. The cheapest
// way through the lattice (one pass of dynamic programming, the offset changing by at most
// one step a station) starts and ends in the middle and becomes the new path: its corners
// and the points where the offset starts or stops changing. Where nothing is in the way the
// path comes back exactly as it was.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace zep {

// A rectangle on the ground (x and z of the world): its middle, its two axes and half its
// extent along each.
struct GroundRect {
  glm::vec2 centre{0}, across{1, 0}, along{0, 1}, half{0};

  // From a box's four corners on the ground, in the order (-x,-z), (-x,+z), (+x,-z), (+x,+z)
  // of the box's own axes.
  static GroundRect fromCorners(const std::array<glm::vec3, 4>& corners);
  // How far `p` lies outside it, metres (0 inside).
  float outside(glm::vec2 p) const;
};

struct WayRoom {
  float clear = 1.7f;      // metres from the path to an obstacle: half the rig's width, a margin
  float lead = 4.0f;       // metres before an obstacle the path is already aside
  float behind = 4.0f;     // metres past an obstacle the path stays aside
  float halfTrack = 1.1f;  // half the distance between the rig's left and right wheels
  float kerb = 0.6f;       // how far a wheel may stand outside the paved ground
  // How far the rig's body reaches inside its line round a corner: this much times the
  // sine of half the corner's bend at the corner, less and less up to `cornerReach` metres
  // before and after it.
  float cornerCut = 3.0f, cornerReach = 10.0f;
  float cornerHold = 6.0f;  // metres either side of a sharp corner the offset is held
};

// `path` (points on the ground) with its part from the first point to point `end` planned
// round `obstacles`; the points after `end` are left as they stand. `paved`: the ground the
// rig is kept to (empty: anywhere within four metres of the path).
std::vector<glm::vec3> planAround(const std::vector<glm::vec3>& path, size_t end,
                                  const std::vector<GroundRect>& obstacles,
                                  const std::vector<GroundRect>& paved, const WayRoom& room);

}  // namespace zep
