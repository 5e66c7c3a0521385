#include "tools/autopilot_plan.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace zep {

namespace {

constexpr float kStation = 1.0f;  // metres between stations
constexpr float kStep = 0.25f;    // metres between offsets of the lattice
constexpr int kSteps = 16;        // offsets each side of the middle: four metres
constexpr int kOffsets = 2 * kSteps + 1;
constexpr float kSharp = 0.17f;  // radians: a corner this sharp or more is a sharp one
// What the way costs: a metre into an obstacle's room, a metre of wheel past the kerb, a
// square metre off the middle and a step of change, per station.
constexpr float kHitCost = 1e4f, kOffRoadCost = 300, kOffMiddleCost = 1, kChangeCost = 0.5f;

glm::vec2 ground(glm::vec3 v) { return {v.x, v.z}; }

glm::vec2 unit(glm::vec2 v) {
  const float n = glm::length(v);
  return n > 1e-6f ? v / n : glm::vec2(0, 1);
}

// The path's right-hand side for a direction along the ground (as the autopilot's own).
glm::vec2 sideOf(glm::vec2 dir) { return {dir.y, -dir.x}; }

struct Station {
  float s = 0;          // metres along the path
  glm::vec2 at{0};      // the path's point
  glm::vec2 side{0};    // where an offset of one metre moves it (longer than 1 at a corner)
  glm::vec2 across{0};  // the way the rig's axles lie there (unit)
  glm::vec2 cut{0};     // how far the rig's body reaches to the inside of a corner nearby
  bool steady = false;  // near a sharp corner: the offset does not change here
  long vertex = -1;     // the path's point this station is, if it is one
};

}  // namespace

GroundRect GroundRect::fromCorners(const std::array<glm::vec3, 4>& c) {
  GroundRect r;
  const glm::vec2 a = ground(c[0]), b = ground(c[1]), x = ground(c[2]), d = ground(c[3]);
  r.centre = (a + b + x + d) * 0.25f;
  r.across = unit(x - a);
  r.along = unit(b - a);
  r.half = {glm::length(x - a) * 0.5f, glm::length(b - a) * 0.5f};
  return r;
}

float GroundRect::outside(glm::vec2 p) const {
  const glm::vec2 d = p - centre;
  const float x = std::max(std::abs(glm::dot(d, across)) - half.x, 0.0f);
  const float z = std::max(std::abs(glm::dot(d, along)) - half.y, 0.0f);
  return std::sqrt(x * x + z * z);
}

std::vector<glm::vec3> planAround(const std::vector<glm::vec3>& path, size_t end,
                                  const std::vector<GroundRect>& obstacles,
                                  const std::vector<GroundRect>& paved, const WayRoom& room) {
  if (end >= path.size() || end < 1 || obstacles.empty()) return path;
  // Only what stands near the planned part matters.
  const float reach = room.clear + kSteps * kStep + 1;
  std::vector<GroundRect> near;
  for (const GroundRect& o : obstacles)
    for (size_t i = 0; i < end; ++i) {
      const glm::vec2 p = ground(path[i]), q = ground(path[i + 1]);
      const float len2 = std::max(glm::dot(q - p, q - p), 1e-6f);
      const float u = std::clamp(glm::dot(o.centre - p, q - p) / len2, 0.0f, 1.0f);
      if (o.outside(p + (q - p) * u) < reach) {
        near.push_back(o);
        break;
      }
    }
  if (near.empty()) return path;

  // The stations: every point of the path up to `end`, and one a metre between them.
  std::vector<Station> st;
  float s = 0;
  for (size_t i = 0; i <= end; ++i) {
    const glm::vec2 p = ground(path[i]);
    const glm::vec2 in = i > 0 ? unit(p - ground(path[i - 1])) : glm::vec2(0);
    const glm::vec2 out = i < end ? unit(ground(path[i + 1]) - p) : in;
    const glm::vec2 nIn = sideOf(i > 0 ? in : out), nOut = sideOf(out);
    // At a corner an offset goes along the corner's bisector, as far as keeps it the same
    // distance from both pieces (a mitre).
    const glm::vec2 bis = unit(nIn + nOut);
    Station v;
    v.s = s;
    v.at = p;
    v.side = bis / std::max(glm::dot(bis, nIn), 0.5f);
    v.across = bis;
    v.vertex = static_cast<long>(i);
    st.push_back(v);
    if (i == end) break;
    const float len = glm::length(ground(path[i + 1]) - p);
    for (float u = kStation; u < len - 0.5f * kStation; u += kStation) {
      Station m;
      m.s = s + u;
      m.at = p + out * u;
      m.side = nOut;
      m.across = nOut;
      st.push_back(m);
    }
    s += len;
  }
  const size_t n = st.size();
  // A rig does not turn on the spot: it follows a point some way ahead, so it takes a
  // corner inside its line, and its nose swings further in still. Near a corner its body
  // reaches that far to the corner's inside.
  for (const Station& c : st) {
    if (c.vertex <= 0 || static_cast<size_t>(c.vertex) >= end) continue;
    const size_t i = static_cast<size_t>(c.vertex);
    const glm::vec2 in = unit(ground(path[i]) - ground(path[i - 1]));
    const glm::vec2 out = unit(ground(path[i + 1]) - ground(path[i]));
    const float bend = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
    if (bend < 0.02f) continue;
    const glm::vec2 inside = unit(out - in);
    for (Station& k : st) {
      // A change of offset on top of a sharp corner would sharpen it past what the rig
      // follows: the offset is changed before or after one, and held round it.
      if (bend > kSharp && std::abs(k.s - c.s) <= room.cornerHold) k.steady = true;
      const float near = 1 - std::abs(k.s - c.s) / room.cornerReach;
      if (near <= 0) continue;
      const glm::vec2 cut = inside * (room.cornerCut * std::sin(bend * 0.5f) * near);
      if (glm::length(cut) > glm::length(k.cut)) k.cut = cut;
    }
  }

  // What standing at each station and offset costs: how far into an obstacle's room it
  // goes (taken over the stations round it, below) and how far a wheel goes past the kerb.
  std::vector<float> hit(n * kOffsets, 0), cost(n * kOffsets, 0);
  auto offsetOf = [](int m) { return static_cast<float>(m - kSteps) * kStep; };
  for (size_t k = 0; k < n; ++k)
    for (int m = 0; m < kOffsets; ++m) {
      const glm::vec2 x = st[k].at + st[k].side * offsetOf(m);
      float into = 0;
      for (const GroundRect& o : near)
        for (const float f : {0.0f, 0.5f, 1.0f})
          into = std::max(into, room.clear - o.outside(x + st[k].cut * f));
      hit[k * kOffsets + static_cast<size_t>(m)] = into;
      float off = 0;
      if (!paved.empty())
        for (const float w : {-room.halfTrack, room.halfTrack}) {
          float best = 1e9f;
          for (const GroundRect& a : paved) best = std::min(best, a.outside(x + st[k].across * w));
          off = std::max(off, best - (room.kerb - 0.15f));
        }
      const float d = offsetOf(m);
      cost[k * kOffsets + static_cast<size_t>(m)] =
          kOffRoadCost * off + kOffMiddleCost * d * d * kStation;
    }
  for (size_t k = 0; k < n; ++k) {
    // The stations from `behind` back to `lead` on: the rig's body is there meanwhile.
    size_t from = k, to = k;
    while (from > 0 && st[k].s - st[from - 1].s <= room.behind) --from;
    while (to + 1 < n && st[to + 1].s - st[k].s <= room.lead) ++to;
    for (int m = 0; m < kOffsets; ++m) {
      float worst = 0;
      for (size_t j = from; j <= to; ++j)
        worst = std::max(worst, hit[j * kOffsets + static_cast<size_t>(m)]);
      if (worst > 0) cost[k * kOffsets + static_cast<size_t>(m)] += kHitCost * (1 + worst);
    }
  }

  // The cheapest way from the middle at the first station to the middle at the last.
  constexpr float kNever = std::numeric_limits<float>::infinity();
  std::vector<float> best(n * kOffsets, kNever);
  std::vector<int> came(n * kOffsets, kSteps);
  best[kSteps] = 0;
  for (size_t k = 1; k < n; ++k)
    for (int m = 0; m < kOffsets; ++m) {
      float b = kNever;
      int from = m;
      const int reach = st[k].steady || st[k - 1].steady ? 0 : 1;
      for (int p = std::max(0, m - reach); p <= std::min(kOffsets - 1, m + reach); ++p) {
        const float c = best[(k - 1) * kOffsets + static_cast<size_t>(p)] +
                        kChangeCost * static_cast<float>(std::abs(p - m));
        if (c < b) {
          b = c;
          from = p;
        }
      }
      best[k * kOffsets + static_cast<size_t>(m)] = b + cost[k * kOffsets + static_cast<size_t>(m)];
      came[k * kOffsets + static_cast<size_t>(m)] = from;
    }
  std::vector<int> at(n, kSteps);
  for (size_t k = n - 1; k > 0; --k) at[k - 1] = came[k * kOffsets + static_cast<size_t>(at[k])];
  if (std::all_of(at.begin(), at.end(), [](int m) { return m == kSteps; })) return path;

  // The new path: the old one's points, moved aside, and the points where the offset
  // starts or stops changing.
  std::vector<glm::vec3> out;
  for (size_t k = 0; k < n; ++k) {
    const int slopeIn = k > 0 ? at[k] - at[k - 1] : 0;
    const int slopeOut = k + 1 < n ? at[k + 1] - at[k] : 0;
    if (st[k].vertex < 0 && slopeIn == slopeOut) continue;
    const glm::vec2 x = st[k].at + st[k].side * offsetOf(at[k]);
    out.push_back({x.x, 0, x.y});
  }
  out.insert(out.end(), path.begin() + static_cast<long>(end) + 1, path.end());
  return out;
}

}  // namespace zep
