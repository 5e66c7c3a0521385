#include "engine/render/gl/frame_renderer.h"

#include <epoxy/gl.h>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/render/gl/mesh_cache.h"
#include "engine/render/gl/screen_quads.h"
#include "engine/render/gl/text_textures.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/gl/ui_pass.h"

namespace zep::gl {

FrameRenderer::FrameRenderer(std::string fontPath)
    : textures_(std::make_unique<TextureCache>()),
      meshes_(std::make_unique<MeshCache>()),
      texts_(std::make_unique<TextTextures>(std::move(fontPath))),
      scene_(std::make_unique<ScenePass>(*meshes_, *textures_, *texts_)),
      quads_(std::make_unique<ScreenQuads>()),
      ui_(std::make_unique<UiPass>(*quads_, *textures_, *texts_)) {}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::draw(App& app, int width, int height) {
  // Terrain meshes belong to the colliders of one scene.
  if (app.scenesLoaded().size() != scenesSeen_) {
    scenesSeen_ = app.scenesLoaded().size();
    meshes_->forgetTerrain();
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
  if (cameraOrder_.empty()) scene_->draw(app, defaultView(width, height), light_, width, height);
  for (const Camera* c : cameraOrder_) {
    RenderView view;
    view.view = c->viewMatrix();
    view.projection = c->projectionMatrix(c->aspect(width, height));
    view.eye = c->transform().position();
    view.forward = c->transform().forward();
    view.clearColor = c->clearColor;
    view.viewport = c->viewport;
    scene_->draw(app, view, light_, width, height);
  }
  ui_->draw(app, width, height);
  texts_->endFrame();
}

Image FrameRenderer::readBack(int width, int height) const {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  // GL's rows already run bottom to top, as the engine keeps them.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
  return image;
}

size_t FrameRenderer::cachedTextures() const { return textures_->size(); }
size_t FrameRenderer::cachedTexts() const { return texts_->size(); }

}  // namespace zep::gl
