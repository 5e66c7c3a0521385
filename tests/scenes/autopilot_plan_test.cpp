// The autopilot's way round things standing on the road: the path it plans keeps the rig's
// half width and a margin clear of each, all the way past it and from before it, holds its
// offset round a sharp corner instead of sharpening it, keeps to the paved ground when one
// side of an obstacle is off it, goes through a gate's middle, and is left exactly as it
// was where nothing stands near it.
#include "tools/autopilot_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

namespace {

using zep::GroundRect;
using zep::WayRoom;

// A box `across` by `along` metres standing at (x, z), its length along +z.
GroundRect box(float x, float z, float across, float along) {
  GroundRect r;
  r.centre = {x, z};
  r.half = {across * 0.5f, along * 0.5f};
  return r;
}

// Points every 0.25 m along a path.
std::vector<glm::vec2> along(const std::vector<glm::vec3>& path) {
  std::vector<glm::vec2> out;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    const glm::vec2 p{path[k].x, path[k].z}, q{path[k + 1].x, path[k + 1].z};
    const int n = std::max(1, static_cast<int>(glm::length(q - p) / 0.25f));
    for (int i = 0; i < n; ++i) out.push_back(p + (q - p) * (static_cast<float>(i) / n));
  }
  out.push_back({path.back().x, path.back().z});
  return out;
}

float closest(const std::vector<glm::vec3>& path, const GroundRect& r) {
  float best = 1e9f;
  for (const glm::vec2 p : along(path)) best = std::min(best, r.outside(p));
  return best;
}

// The sharpest turn at any point of the path, degrees.
float sharpest(const std::vector<glm::vec3>& path) {
  float worst = 0;
  for (size_t k = 1; k + 1 < path.size(); ++k) {
    const glm::vec3 a = glm::normalize(path[k] - path[k - 1]);
    const glm::vec3 b = glm::normalize(path[k + 1] - path[k]);
    worst = std::max(worst, glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f))));
  }
  return worst;
}

const std::vector<glm::vec3> kStraight = {{0, 0, 0}, {0, 0, 60}, {0, 0, 90}};
// Straight on for 40 m, then 40 degrees to the right (+x) for 50 m.
const std::vector<glm::vec3> kCorner = {{0, 0, 0}, {0, 0, 40}, {32.14f, 0, 78.30f}, {45, 0, 93.6f}};

TEST(AutopilotPlan, ClearsWhatStandsOnTheRoadFromBeforeItToPastIt) {
  const WayRoom room;
  struct Case {
    const char* what;
    std::vector<glm::vec3> path;
    GroundRect obstacle;
    float sharpestTurn;  // degrees the planned path may turn at any one point
  } cases[] = {
      {"a rock in the middle of a straight", kStraight, box(0.2f, 30, 1.6f, 1.8f), 16},
      {"a car beside the middle", kStraight, box(-1.5f, 30, 1.9f, 4.2f), 16},
      // Just past the corner, where the rig's body swings in: the offset is taken before the
      // corner and held round it, so the corner turns no sharper than the road's own.
      {"a rock just past a corner", kCorner, box(3.2f, 43.5f, 1.6f, 1.8f), 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto planned = zep::planAround(c.path, c.path.size() - 2, {c.obstacle}, {}, room);
    EXPECT_GE(closest(planned, c.obstacle), room.clear - 0.05f);
    EXPECT_LE(sharpest(planned), c.sharpestTurn);
    // It leaves where the rig stands and comes back to the last piece as it was.
    EXPECT_EQ(planned.front(), c.path.front());
    EXPECT_EQ(planned[planned.size() - 2], c.path[c.path.size() - 2]);
    EXPECT_EQ(planned.back(), c.path.back());
    // On a straight: aside already `lead` metres before it and still `behind` metres past.
    if (c.path != kStraight) continue;
    const GroundRect& o = c.obstacle;
    for (const glm::vec2 p : along(planned))
      if (p.y > o.centre.y - o.half.y - room.lead && p.y < o.centre.y + o.half.y + room.behind) {
        EXPECT_GE(std::abs(p.x - o.centre.x) - o.half.x, room.clear - 0.05f) << p.y;
      }
  }
}

TEST(AutopilotPlan, KeepsToThePavedSideAndThroughAGatesMiddle) {
  const WayRoom room;
  // The road's paved strip runs from x = -2 to x = 6: a rock a little right of the path's
  // line is passed on its right, though the left would be the shorter way round.
  {
    GroundRect road = box(2, 45, 8, 90);
    const GroundRect rock = box(0.3f, 30, 1.6f, 1.8f);
    const auto planned = zep::planAround(kStraight, 1, {rock}, {road}, room);
    EXPECT_GE(closest(planned, rock), room.clear - 0.05f);
    for (const glm::vec2 p : along(planned))
      for (const float w : {-room.halfTrack, room.halfTrack})
        EXPECT_LE(road.outside(p + glm::vec2(w, 0)), room.kerb) << p.x << ", " << p.y;
  }
  // A gate: two posts leaving 3.6 m between them, the path down its middle.
  {
    const std::vector<GroundRect> posts = {box(-3.3f, 30, 3, 0.6f), box(3.3f, 30, 3, 0.6f)};
    WayRoom tight = room;
    tight.clear = 1.7f;
    EXPECT_EQ(zep::planAround(kStraight, 1, posts, {}, tight), kStraight);
  }
  // Nothing near the path: it is left exactly as it was.
  EXPECT_EQ(zep::planAround(kCorner, 2, {box(20, 10, 2, 2)}, {}, room), kCorner);
}

}  // namespace
