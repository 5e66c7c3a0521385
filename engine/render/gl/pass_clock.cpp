/*
 * Charges process CPU time to passes by differences: start sets a reference reading, and each mark
 * adds the time since the last reading and moves it on, so a pass marked twice sums both
 * stretches.
 */
#include "engine/render/gl/pass_clock.h"

#include <ctime>

#include "engine/render/gl/gl_api.h"

namespace zep::gl {

namespace {

double processMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

const char* passName(Pass p) {
  constexpr const char* kNames[kPassCount] = {"backdrop", "gather", "shadow",
                                              "world",    "sky",    "screen"};
  return kNames[static_cast<std::size_t>(p)];
}

void PassClock::start() {
  // Cleared even when timing is off.
  times_ = {};
  if (!on_) return;
  glFinish();
  since_ = processMs();
}

void PassClock::mark(Pass p) {
  if (!on_) return;
  glFinish();
  const double now = processMs();
  times_.msOf(p) += now - since_;
  since_ = now;
}

}  // namespace zep::gl
