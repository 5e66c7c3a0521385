// The sky behind a view's world: a gradient from the camera's clear colour overhead down to
// the fog colour at the horizon (so distant fogged ground meets the sky without a seam),
// a darker band below the horizon, and the sun where the light comes from, as a bright disc
// in a soft glow. One fan over the screen (or over the part of it a flat ground leaves) drawn
// after a view's opaque meshes, where they left the cleared depth (so covered pixels cost nothing),
// and before its see-through ones; it writes no depth and allocates nothing per frame.
#pragma once

#include <memory>

namespace zep::gl {

class Program;
struct Light;
struct RenderView;

// Flat ground under the eye that hides the sky below it: a ray going down by more than
// `drop` per unit of its length meets it within its edges and the far plane.
struct SkyGround {
  float drop = 0;
};

class Sky {
 public:
  Sky();
  ~Sky();
  Sky(const Sky&) = delete;
  Sky& operator=(const Sky&) = delete;

  // The sky over the view's viewport of width x height pixels; with a ground, only above
  // the line below which the ground hides it (nothing when the ground fills the view).
  void draw(const RenderView& view, const Light& light, int width, int height,
            const SkyGround* ground);

 private:
  std::unique_ptr<Program> program_;
  unsigned vao_ = 0;
  int uPoint_ = -1, uRay_ = -1, uZenith_ = -1, uHorizon_ = -1, uSunDir_ = -1, uSunColor_ = -1;
};

}  // namespace zep::gl
