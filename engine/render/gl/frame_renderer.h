// The OpenGL renderer of one window: draws a frame of an App — the world through its view,
// then the screen elements and the GUI — and reads the drawn picture back. It reads the
// scene's data (renderers, materials, texts, screen elements, the GUI draw list) and never
// changes it. Pictures, meshes and fonts are made once and cached; a screen without a world
// view that has not changed shows the picture kept of it (still_picture.h); a steady frame
// allocates nothing. Needs a current OpenGL 3.3 core context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/texture.h"
#include "engine/render/gl/pass_clock.h"
#include "engine/render/gl/scene_pass.h"

namespace zep {
class App;
class Camera;
}  // namespace zep

namespace zep::gl {

class MeshCache;
class ScreenQuads;
class StillPicture;
class TextTextures;
class TextureCache;
class UiPass;

// The font the renderer draws texts in (from fonts-dejavu-core).
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FrameRenderer {
 public:
  explicit FrameRenderer(std::string fontPath = kDefaultFont);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Draws the App's current frame into the window's framebuffer of width x height pixels.
  // False when there was nothing to draw: a still screen whose picture the window already
  // shows (the caller then need not swap; readBack still reads it).
  bool draw(App& app, int width, int height);
  // The window lost its picture (uncovered, recreated): the next draw puts it back.
  void windowLost();
  // How many camera views the last draw rendered (cameras wholly drawn over are skipped).
  size_t viewsDrawn() const { return viewsDrawn_; }
  // How many frames showed the kept picture of a still screen instead of drawing it
  // (still_picture.h), copied or already on screen.
  size_t stillFramesShown() const { return stillFramesShown_; }
  // The picture last drawn (RGBA, bottom row first), read from the framebuffer.
  Image readBack(int width, int height) const;

  Light& light() { return light_; }
  // Measuring: what each pass of the frames drawn from now on costs (pass_clock.h).
  void timePasses(bool on) { clock_.enable(on); }
  const PassTimes& passTimes() const { return clock_.last(); }
  // Static scenery drawn in batches (on by default); off draws every mesh alone, which a
  // batched picture must equal.
  void batchStatic(bool on) { batchStatic_ = on; }
  size_t cachedTextures() const;
  size_t cachedTexts() const;

 private:
  PassClock clock_;  // before the passes, which keep a reference to it
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<TextTextures> texts_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<ScreenQuads> quads_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<StillPicture> still_;
  Light light_;
  ScenePass& world();
  // Whether a camera of this frame's order is wholly drawn over by a later one.
  bool hiddenByLaterCamera(size_t index) const;
  std::vector<const Camera*> cameraOrder_;
  size_t viewsDrawn_ = 0;
  size_t stillFramesShown_ = 0;
  bool shownKept_ = false;  // the last draw drew nothing: the kept picture is on screen
  bool batchStatic_ = true;
  size_t scenesSeen_ = 0;
};

}  // namespace zep::gl
