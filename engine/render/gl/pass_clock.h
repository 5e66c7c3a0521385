// Where a drawn frame's CPU time goes, pass by pass, for measuring programs. Off by
// default, when it costs nothing. On, the renderer waits for the driver at the end of each
// pass (glFinish), so that a software driver's own threads finish that pass's pixels
// inside it, and charges the process CPU time since the last mark to the pass. The waits
// themselves cost a little, so compare timed frames with timed frames.
#pragma once

#include <array>
#include <cstddef>

namespace zep::gl {

enum class Pass : std::size_t {
  Backdrop,  // the pictures behind the world
  Gather,    // walking the scene and the screen into the frame's lists
  Shadow,    // the light's depth map
  World,     // the views' meshes and 3-D texts
  Sky,       // the sky behind them
  Screen,    // the pictures, texts and GUI over the world
  Count
};
inline constexpr std::size_t kPassCount = static_cast<std::size_t>(Pass::Count);
const char* passName(Pass p);

struct PassTimes {
  std::array<double, kPassCount> ms{};  // process CPU, milliseconds
  std::array<int, kPassCount> draws{};  // draw calls made
  double& msOf(Pass p) { return ms[static_cast<std::size_t>(p)]; }
  int& drawsOf(Pass p) { return draws[static_cast<std::size_t>(p)]; }
};

class PassClock {
 public:
  void enable(bool on) { on_ = on; }
  bool enabled() const { return on_; }
  // At the start of a frame: zeroes the figures.
  void start();
  // At the end of pass p: waits for the driver and charges the time since the last mark.
  void mark(Pass p);
  void countDraws(Pass p, int n = 1) { times_.draws[static_cast<std::size_t>(p)] += n; }
  const PassTimes& last() const { return times_; }

 private:
  bool on_ = false;
  double since_ = 0;
  PassTimes times_;
};

}  // namespace zep::gl
