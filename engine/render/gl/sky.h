// The sky behind a view's world: a gradient from the camera's clear colour overhead down to
// the fog colour at the horizon (so distant fogged ground meets the sky without a seam),
// a darker band below the horizon, and the sun where the light comes from, as a bright disc
// in a soft glow. One full-screen triangle drawn after a view's opaque meshes, where they left
// the cleared depth (so covered pixels cost nothing), and before its see-through ones;
// it writes no depth and allocates nothing per frame.
#pragma once

#include <memory>

namespace zep::gl {

class Program;
struct Light;
struct RenderView;

class Sky {
 public:
  Sky();
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  void draw(const RenderView& view, const Light& light);

 private:
  std::unique_ptr<Program> program_;
  unsigned vao_ = 0;
  int uCorner_ = -1, uZenith_ = -1, uHorizon_ = -1, uSunDir_ = -1, uSunColor_ = -1;
};

}  // namespace zep::gl
