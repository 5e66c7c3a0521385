#include "engine/render/gl/frame_renderer.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/screen_quads.h"
#include "engine/render/gl/still_picture.h"
#include "engine/render/gl/text_textures.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/gl/ui_pass.h"

namespace zep::gl {

namespace {

// The part of a viewport that lies on the screen, in fractions of the screen.
Rect onScreen(const Rect& v) {
  const float x0 = std::clamp(v.xMin(), 0.0f, 1.0f), x1 = std::clamp(v.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(v.yMin(), 0.0f, 1.0f), y1 = std::clamp(v.yMax(), 0.0f, 1.0f);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool covers(const Rect& outer, const Rect& inner) {
  return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() &&
         outer.xMax() >= inner.xMax() && outer.yMax() >= inner.yMax();
}

}  // namespace

bool FrameRenderer::hiddenByLaterCamera(size_t index) const {
  // Every camera clears its viewport before drawing, so one drawn later over the whole of
  // an earlier one's viewport leaves nothing of it to see.
  const Rect mine = onScreen(cameraOrder_[index]->viewport);
  if (mine.width <= 0 || mine.height <= 0) return true;
  for (size_t later = index + 1; later < cameraOrder_.size(); ++later)
    if (covers(onScreen(cameraOrder_[later]->viewport), mine)) return true;
  return false;
}

FrameRenderer::FrameRenderer(std::string fontPath)
    : textures_(std::make_unique<TextureCache>()),
      meshes_(std::make_unique<MeshCache>()),
      texts_(std::make_unique<TextTextures>(std::move(fontPath))),
      quads_(std::make_unique<ScreenQuads>(clock_)),
      ui_(std::make_unique<UiPass>(*quads_, *textures_, *texts_)),
      still_(std::make_unique<StillPicture>()) {}

FrameRenderer::~FrameRenderer() = default;

ScenePass& FrameRenderer::world() {
  // Made at the first view: a menu's first picture does not wait for the world's shaders.
  if (!scene_) scene_ = std::make_unique<ScenePass>(*meshes_, *textures_, *texts_, clock_);
  scene_->batchStatic(batchStatic_);
  return *scene_;
}

bool FrameRenderer::draw(App& app, int width, int height) {
  clock_.start();
  // Terrain meshes belong to the colliders of one scene.
  if (app.scenesLoaded().size() != scenesSeen_) {
    scenesSeen_ = app.scenesLoaded().size();
    meshes_->forgetTerrain();
    if (scene_) scene_->forgetScene();
  }
  // Every live camera draws into its viewport, the lowest depth first, so the main camera
  // (the highest) ends on top; a scene without one gets the plain view.
  const Cameras* cameras = app.findSystem<Cameras>();
  cameraOrder_.clear();
  if (cameras)
    for (Camera* c : cameras->live())
      if (c->isActiveAndEnabled()) cameraOrder_.push_back(c);
  for (size_t i = 1; i < cameraOrder_.size(); ++i)  // stable: equal depths in enabling order
    for (size_t j = i; j > 0 && cameraOrder_[j]->depth < cameraOrder_[j - 1]->depth; --j)
      std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
  viewsDrawn_ = 0;
  // The screen, gathered first: the backdrop behind the world, and over it the pictures,
  // texts and GUI; a picture over all of it hides the world.
  ui_->prepare(app, width, height);
  clock_.mark(Pass::Gather);
  const bool worldHidden = ui_->coversScreen();
  bool views = !worldHidden && cameraOrder_.empty();
  for (size_t i = 0; i < cameraOrder_.size() && !worldHidden && !views; ++i)
    views = !hiddenByLaterCamera(i);
  // Without a world view the picture is the screen's alone: the same screen, the same
  // picture, which may be the one kept.
  const std::uint64_t signature = views ? 0 : ui_->signature();
  shownKept_ = !views && still_->onScreen(signature, width, height);
  if (shownKept_ || (!views && still_->show(signature, width, height))) {
    ++stillFramesShown_;
    texts_->endFrame();
    clock_.mark(Pass::Screen);
    return !shownKept_;
  }
  const bool backdrop = ui_->hasBackdrop();
  ui_->drawBackdrop();
  clock_.mark(Pass::Backdrop);
  if (!worldHidden && cameraOrder_.empty()) {
    RenderView view = defaultView(width, height);
    view.clearDepthOnly = backdrop;
    world().draw(app, view, light_, width, height);
    viewsDrawn_ = 1;
  }
  for (size_t i = 0; i < cameraOrder_.size(); ++i) {
    if (worldHidden || hiddenByLaterCamera(i)) continue;
    const Camera* c = cameraOrder_[i];
    RenderView view;
    view.view = c->viewMatrix();
    view.projection = c->projectionMatrix(c->aspect(width, height));
    view.eye = c->transform().position();
    view.forward = c->transform().forward();
    view.clearColor = c->clearColor;
    view.sky = c->sky;
    view.viewport = c->viewport;
    view.clearDepthOnly = backdrop;
    world().draw(app, view, light_, width, height);
    ++viewsDrawn_;
  }
  ui_->finish();
  if (views)
    still_->moving();
  else
    still_->drawn(signature, width, height);
  texts_->endFrame();
  clock_.mark(Pass::Screen);
  return true;
}

void FrameRenderer::windowLost() { still_->windowLost(); }

Image FrameRenderer::readBack(int width, int height) const {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  // GL's rows already run bottom to top, as the engine keeps them.
  if (shownKept_)  // nothing was drawn: the window shows the kept picture
    still_->read(image.rgba.data());
  else
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
  return image;
}

size_t FrameRenderer::cachedTextures() const { return textures_->size(); }
size_t FrameRenderer::cachedTexts() const { return texts_->size(); }

}  // namespace zep::gl
