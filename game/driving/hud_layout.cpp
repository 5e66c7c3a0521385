#include "game/driving/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/app/app.h"
#include "engine/ui/ui_elements.h"
#include "game/driving/free_spot.h"

namespace game::driving {

ZEP_REGISTER(HudLayout, "HudLayout") {
  f.field("timer", &HudLayout::timer);
  f.field("task", &HudLayout::task);
  f.field("description", &HudLayout::description);
  f.field("pauseButton", &HudLayout::pauseButton);
  f.field("cameraButton", &HudLayout::cameraButton);
  f.field("topViewButton", &HudLayout::topViewButton);
}

namespace {

// A screen rectangle (origin bottom-left, y up) in GUI pixels (origin top-left, y down).
zep::Rect toGui(const zep::Rect& r, int H) {
  return {r.x, static_cast<float>(H) - r.y - r.height, r.width, r.height};
}

bool under(const zep::SceneObject& o, const zep::SceneObject* root) {
  for (const zep::SceneObject* p = &o; p; p = p->parent())
    if (p == root) return true;
  return false;
}

// Places a text's chosen point at a GUI position: the anchor point is the object's x and y
// as fractions of the screen, moved by the pixel offset (y up).
void placeText(zep::UiText& text, zep::TextAnchor anchor, glm::vec2 gui, int H) {
  zep::Transform& t = text.object().transform();
  const glm::vec3 p = t.localPosition();
  t.setLocalPosition({0, 0, p.z});
  text.setAnchor(anchor);
  text.setPixelOffset({gui.x, static_cast<float>(H) - gui.y});
}

// The largest font size up to `wanted` at which `chars` characters fit in `span` pixels.
int fittingSize(float wanted, float span, size_t chars) {
  const float fit = chars ? span / (0.62f * static_cast<float>(chars)) : wanted;
  return std::max(8, static_cast<int>(std::floor(std::min(wanted, fit))));
}

size_t characters(const std::string& s) {
  size_t n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void HudLayout::start() {
  std::function<void(zep::SceneObject&)> walk = [&](zep::SceneObject& o) {
    if (auto* d = o.getComponent<DashBoard>(); d && !dashboard_.tryGet()) dashboard_.reset(d);
    if (auto* k = o.getComponent<kontrolmobile>()) wheels_.emplace_back(k);
    for (const auto& child : o.children()) walk(*child);
  };
  for (const auto& root : world().roots()) walk(*root);
  if (zep::SceneObject* c = world().findPath("CargoCount"))
    cargoCounter_.reset(c->getComponent<zep::UiText>());
  results_.reset(world().findPath("Level/Results"));
  countdown_.reset(world().findPath("Countdown"));
}

HudLayout::Signature HudLayout::signature() const {
  const zep::Input& in = world().input();
  Signature s;
  s.W = in.screenWidth();
  s.H = in.screenHeight();
  for (const zep::UiImage* image : world().system<zep::UiElements>().images())
    if (image->isActiveAndEnabled()) ++s.shown;
  s.taskLength = task->text().size();
  s.descriptionLength = description->text().size();
  for (const auto& w : wheels_)
    if (const kontrolmobile* k = w.tryGet()) {
      s.wheels.x += k->wheelPosition.x;
      s.wheels.y += k->wheelPosition.y;
      s.wheels.width += k->wheelPosition.width;
      s.wheels.height += k->wheelPosition.height;
    }
  return s;
}

void HudLayout::lateUpdate() {
  const Signature s = signature();
  if (s == last_) return;
  last_ = s;
  layOut(s.W, s.H);
}

std::vector<zep::Rect> HudLayout::controlRects(int W, int H) const {
  std::vector<zep::Rect> out;
  const zep::SceneObject* results = results_.tryGet();
  const zep::UiImage* topView = topViewButton.tryGet();  // placed here, not in the way
  for (const zep::UiImage* image : world().system<zep::UiElements>().images()) {
    if (!image->isActiveAndEnabled() || under(image->object(), results)) continue;
    if (image == topView) continue;
    if (!image->texture().present()) continue;  // draws nothing and takes no touch
    out.push_back(toGui(image->screenRect(W, H), H));
  }
  for (const auto& w : wheels_)
    if (const kontrolmobile* k = w.tryGet(); k && k->isActiveAndEnabled())
      out.push_back(k->wheelPosition);
  // The parking countdown shows in the centre for a few seconds: keep it clear too.
  if (const zep::SceneObject* c = countdown_.tryGet())
    if (const auto* panel = c->getComponent<zep::UiImage>())
      out.push_back(toGui(panel->screenRect(W, H), H));
  return out;
}

void HudLayout::layOut(int W, int H) {
  placed_.clear();
  std::vector<zep::Rect> taken = controlRects(W, H);
  placeTopViewButton(W, H, taken);
  placeTexts(W, H, taken);
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  if (DashBoard* d = dashboard_.tryGet()) {
    // Smaller gauges where the screen is too crowded for the first size; none at all
    // rather than gauges over a control.
    bool room = false;
    for (float scale : {1.0f, 0.8f, 0.62f})
      if ((room = placeGauges(W, H, u * scale, taken))) break;
    d->showGUIDashboard = room;
    if (!room) world().log().write("HudLayout: no room for the dashboard's gauges on this screen");
  }
  occupied_ = std::move(taken);
}

// The top-down view's button: the camera button's size, just left of it in the top row, or
// the free place nearest to there where something else stands.
void HudLayout::placeTopViewButton(int W, int H, std::vector<zep::Rect>& taken) {
  zep::UiImage* button = topViewButton.tryGet();
  if (!button || !button->object().activeInHierarchy()) return;
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  const float gap = std::max(4.0f, std::round(12.0f * u));
  const zep::Rect camera = toGui(cameraButton->screenRect(W, H), H);
  const float size = camera.width;
  zep::Rect r{camera.x - gap - size, camera.y, size, size};
  bool clear = r.x >= 0;
  for (const zep::Rect& t : taken)
    if (clear && rectsMeet(r, t, gap)) clear = false;
  if (!clear) {
    const zep::Rect screen{0, 0, static_cast<float>(W), static_cast<float>(H)};
    const auto at = freeSpot(screen, size, size, taken, {r.center().x, r.center().y}, gap,
                             std::max(2.0f, std::round(4.0f * u)));
    // Left out rather than put over a control (it comes back when the screen has room).
    button->setEnabled(static_cast<bool>(at));
    if (!at) {
      world().log().write("HudLayout: no room for the top-down view's button on this screen");
      return;
    }
    r.x = at->x;
    r.y = at->y;
  }
  button->setEnabled(true);
  zep::Transform& t = button->object().transform();
  t.setLocalPosition({0, 0, t.localPosition().z});
  const zep::Rect screenRect = toGui(r, H);  // the same flip turns it back
  button->setPixelInset(screenRect);
  taken.push_back(r);
}

void HudLayout::placeTexts(int W, int H, std::vector<zep::Rect>& taken) {
  const float u = static_cast<float>(std::min(W, H)) / 720.0f;
  const float gap = std::round(12.0f * u);
  const zep::Rect pause = toGui(pauseButton->screenRect(W, H), H);
  const zep::Rect camera = toGui(cameraButton->screenRect(W, H), H);
  const float top = std::min(pause.y, camera.y);

  // The clock beside the pause button; room kept for three digits.
  zep::UiText& clock = *timer;
  clock.setFontSize(std::max(10, static_cast<int>(std::round(48.0f * u))));
  placeText(clock, zep::TextAnchor::upperLeft, {pause.xMax() + gap, top}, H);
  const glm::vec2 clockSize = zep::UiText::estimatedSize("000", clock.fontSize());
  float left = pause.xMax() + gap + clockSize.x;
  zep::Rect clockRect{pause.xMax() + gap, top, clockSize.x, clockSize.y};

  // The cargo counter beside the camera button (and the top-down view's, when it stands
  // in the top row beside it); room kept for "15/15".
  float right = camera.x;
  if (const zep::UiImage* b = topViewButton.tryGet(); b && b->isActiveAndEnabled()) {
    const zep::Rect topView = toGui(b->screenRect(W, H), H);
    if (topView.y < camera.yMax() && topView.yMax() > camera.y) right = std::min(right, topView.x);
  }
  zep::Rect counterRect{};
  if (zep::UiText* counter = cargoCounter_.tryGet()) {
    counter->setFontSize(clock.fontSize());
    placeText(*counter, zep::TextAnchor::upperRight, {right - gap, top}, H);
    const glm::vec2 size = zep::UiText::estimatedSize("15/15", counter->fontSize());
    right = right - gap - size.x;
    counterRect = {right, top, size.x, size.y};
  }

  // The task between them, centred, and the description under it, across the whole width
  // once it is below both buttons. A line that would have to shrink much between the
  // buttons (a narrow portrait screen) goes under them instead.
  const float buttonsBottom = std::max(pause.yMax(), camera.yMax());
  const float W_ = static_cast<float>(W);
  struct Line {
    float from, to, y;
    int size;
  };
  auto fit = [&](zep::UiText& text, float wanted, float y) {
    const size_t n = characters(text.text());
    Line l{left + gap, right - gap, y, 0};
    const bool between = y < buttonsBottom;
    if (between) l.size = fittingSize(wanted, l.to - l.from, n);
    if (!between || l.size < 0.75f * wanted) {
      l = {gap, W_ - gap, std::max(y, buttonsBottom + std::round(4.0f * u)), 0};
      l.size = fittingSize(wanted, l.to - l.from, n);
    }
    text.setFontSize(l.size);
    placeText(text, zep::TextAnchor::upperCenter, {(l.from + l.to) / 2.0f, l.y}, H);
    const glm::vec2 size = zep::UiText::estimatedSize(text.text(), l.size);
    return zep::Rect{(l.from + l.to) / 2.0f - size.x / 2, l.y, size.x, size.y};
  };
  const zep::Rect taskRect = fit(*task, 32.0f * u, top);
  const zep::Rect lineRect = fit(*description, 24.0f * u, taskRect.yMax() + std::round(4.0f * u));

  const zep::Rect texts[] = {clockRect, taskRect, lineRect, counterRect};
  for (const zep::Rect& r : texts)
    if (r.width > 0) {
      taken.push_back(r);
      placed_.push_back(r);
    }
}

bool HudLayout::placeGauges(int W, int H, float u, std::vector<zep::Rect>& taken) {
  DashBoard& d = *dashboard_;
  const zep::Image* dial = d.tachoMeter.image();
  const zep::Image* speedo = d.speedoMeter.image();
  if (!dial || !speedo) return true;    // nothing drawn needs room
  std::vector<zep::Rect> room = taken;  // kept only when every gauge finds a place
  std::vector<zep::Rect> gauges;
  const float gap = std::max(4.0f, std::round(8.0f * u));
  const float step = std::max(4.0f, std::round(6.0f * u));
  const zep::Rect screen{gap, gap, static_cast<float>(W) - 2 * gap,
                         static_cast<float>(H) - 2 * gap};
  float topBand = 0;
  for (const zep::Rect& r : placed_) topBand = std::max(topBand, r.yMax());
  auto put = [&](float w, float h, glm::vec2 want) -> std::optional<zep::Rect> {
    const auto at = freeSpot(screen, w, h, room, want, gap, step);
    if (!at) return std::nullopt;
    const zep::Rect r{at->x, at->y, w, h};
    room.push_back(r);
    gauges.push_back(r);
    return r;
  };

  // The two dials side by side under the HUD's top lines, as near the centre as the
  // controls allow.
  const float size = std::round(150.0f * u);
  const float dimension = size / static_cast<float>(dial->width);
  const float speedoDimension = size / static_cast<float>(speedo->width);
  const float midX = static_cast<float>(W) / 2.0f, midY = topBand + gap + size / 2.0f;
  const auto tacho =
      put(size, static_cast<float>(dial->height) * dimension, {midX - size / 2.0f - gap, midY});
  if (!tacho) return false;
  const auto speed = put(size, static_cast<float>(speedo->height) * speedoDimension,
                         {tacho->xMax() + gap + size / 2.0f, tacho->center().y});
  if (!speed) return false;

  // The gear and speed labels (50 × 50 by the gauges' own rule) under their dials.
  const auto gear = put(50, 50, {tacho->center().x, tacho->yMax() + gap + 25});
  const auto digits = put(50, 50, {speed->center().x, speed->yMax() + gap + 25});
  if (!gear || !digits) return false;

  // The three pedal bars (10 wide, 12 apart, as tall as their picture) beside the dials.
  const zep::Image* bar = d.throttleMonitor.image();
  const float barHeight = bar ? static_cast<float>(bar->height) : 0.0f;
  std::optional<zep::Rect> bars;
  if (bar && !(bars = put(34, barHeight, {speed->xMax() + gap + 17, speed->center().y})))
    return false;

  // The warning lights in a row under the labels.
  const zep::Image* light = d.TCS.image();
  const float lightsDimension = std::max(0.5f, u);
  std::optional<zep::Rect> lights;
  if (light) {
    const float w = 3.0f * static_cast<float>(light->width) * lightsDimension;
    const float h = static_cast<float>(light->height) * lightsDimension;
    if (!(lights = put(w, h, {(tacho->x + speed->xMax()) / 2.0f, gear->yMax() + gap + h / 2})))
      return false;
  }

  // Into the gauges' own fields: every item docked at the left, placed by the formulas the
  // gauges draw with (a dial's y uses its picture's unscaled height and adds 4).
  const float fH = static_cast<float>(H);
  d.tachoMeterDocking = d.speedoMeterDocking = DashBoard::Docking::Left;
  d.tachoMeterDimension = dimension;
  d.tachoMeterPosition = {tacho->x, fH - static_cast<float>(dial->height) + 4.0f - tacho->y};
  d.speedoMeterDimension = speedoDimension;
  d.speedoMeterPosition = {speed->x, fH - static_cast<float>(speedo->height) + 4.0f - speed->y};
  d.gearMonitorDocking = d.digitalSpeedoDocking = DashBoard::Docking::Left;
  d.gearMonitorPosition = {gear->x, fH - 50.0f - gear->y};
  d.digitalSpeedoPosition = {digits->x, fH - 50.0f - digits->y};
  const int labelFont = std::clamp(static_cast<int>(std::round(28.0f * u)), 12, 28);
  d.gearMonitorStyle.fontSize = labelFont;
  d.digitalSpeedoStyle.fontSize = labelFont;
  if (bars)
    d.pedalsMonitorPosition = {bars->x + 34.0f - static_cast<float>(W), fH - bars->y - barHeight};
  if (lights) {
    d.dashboardLightsDocking = DashBoard::Docking::Left;
    d.dashboardLightsDimension = lightsDimension;
    d.dashboardLightsPosition = {lights->x, fH - lights->height - lights->y};
  }
  taken = std::move(room);
  placed_.insert(placed_.end(), gauges.begin(), gauges.end());
  return true;
}

}  // namespace game::driving
