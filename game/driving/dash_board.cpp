/*
 * Turns the vehicle's speed, revolutions, gear, pedals and assistance flags into screen gauges and
 * a cab display. start finds the drivetrain and the cab's text meshes and fixes the speed
 * conversion, so it has to run before onGui. A GUI pass works out the needle angles and read-out
 * texts once, draws the screen gauges from them when enabled, and passes the same values to
 * updateCab, so the two displays agree. The results stay in member fields; pivot, sign and shift
 * are scratch values that one item after another overwrites.
 */
#include "game/driving/dash_board.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace game::driving {

// Public data members are listed here under their own identifiers, working values included. The
// strings are separate from the members, so renaming a member leaves its registered name as it
// was.
ZEP_REGISTER(DashBoard, "DashBoard") {
  f.field("depth", &DashBoard::depth);
  f.field("tachoMeter", &DashBoard::tachoMeter);
  f.field("tachoMeterPosition", &DashBoard::tachoMeterPosition);
  f.field("tachoMeterDocking", &DashBoard::tachoMeterDocking);
  f.field("tachoMeterDimension", &DashBoard::tachoMeterDimension);
  f.field("tachoMeterNeedle", &DashBoard::tachoMeterNeedle);
  f.field("tachoMeterNeedleSize", &DashBoard::tachoMeterNeedleSize);
  f.field("tachoMeterNeedleAngle", &DashBoard::tachoMeterNeedleAngle);
  f.field("actualtachoMeterNeedleAngle", &DashBoard::actualtachoMeterNeedleAngle);
  f.field("RPMFactor", &DashBoard::RPMFactor);
  f.field("speedoMeter", &DashBoard::speedoMeter);
  f.field("speedoMeterPosition", &DashBoard::speedoMeterPosition);
  f.field("speedoMeterDocking", &DashBoard::speedoMeterDocking);
  f.field("speedoMeterDimension", &DashBoard::speedoMeterDimension);
  f.field("speedoMeterNeedle", &DashBoard::speedoMeterNeedle);
  f.field("speedoMeterNeedleSize", &DashBoard::speedoMeterNeedleSize);
  f.field("speedoMeterNeedleAngle", &DashBoard::speedoMeterNeedleAngle);
  f.field("actualspeedoMeterNeedleAngle", &DashBoard::actualspeedoMeterNeedleAngle);
  f.field("speedoMeterFactor", &DashBoard::speedoMeterFactor);
  f.field("speedoMeterType", &DashBoard::speedoMeterType);
  f.field("digitalSpeedoUnit", &DashBoard::digitalSpeedoUnit);
  f.field("digitalSpeedoStyle", &DashBoard::digitalSpeedoStyle);
  f.field("digitalSpeedoPosition", &DashBoard::digitalSpeedoPosition);
  f.field("digitalSpeedoDocking", &DashBoard::digitalSpeedoDocking);
  f.field("gearMonitorStyle", &DashBoard::gearMonitorStyle);
  f.field("gearMonitorPosition", &DashBoard::gearMonitorPosition);
  f.field("gearMonitorDocking", &DashBoard::gearMonitorDocking);
  f.field("clutchMonitor", &DashBoard::clutchMonitor);
  f.field("throttleMonitor", &DashBoard::throttleMonitor);
  f.field("brakeMonitor", &DashBoard::brakeMonitor);
  f.field("pedalsMonitorPosition", &DashBoard::pedalsMonitorPosition);
  f.field("ABS", &DashBoard::ABS);
  f.field("TCS", &DashBoard::TCS);
  f.field("ESP", &DashBoard::ESP);
  f.field("dashboardLightsPosition", &DashBoard::dashboardLightsPosition);
  f.field("dashboardLightsDocking", &DashBoard::dashboardLightsDocking);
  f.field("dashboardLightsDimension", &DashBoard::dashboardLightsDimension);
  f.field("digitalSpeedoOnBoard", &DashBoard::digitalSpeedoOnBoard);
  f.field("digitalGearOnBoard", &DashBoard::digitalGearOnBoard);
  f.field("tachoMeterNeedleOnBoard", &DashBoard::tachoMeterNeedleOnBoard);
  f.field("speedoMeterNeedleOnBoard", &DashBoard::speedoMeterNeedleOnBoard);
  f.field("textMeshSpeed", &DashBoard::textMeshSpeed);
  f.field("textMeshGear", &DashBoard::textMeshGear);
  f.field("showGUIDashboard", &DashBoard::showGUIDashboard);
  f.field("carController", &DashBoard::carController);
  f.field("drivetrain", &DashBoard::drivetrain);
  f.field("tachoMeterRect", &DashBoard::tachoMeterRect);
  f.field("tachoMeterNeedleRect", &DashBoard::tachoMeterNeedleRect);
  f.field("speedoMeterNeedleRect", &DashBoard::speedoMeterNeedleRect);
  f.field("gearRect", &DashBoard::gearRect);
  f.field("speedoRect", &DashBoard::speedoRect);
  f.field("pivot", &DashBoard::pivot);
  f.field("speedoMeterVelo", &DashBoard::speedoMeterVelo);
  f.field("digitalSpeedoVelo", &DashBoard::digitalSpeedoVelo);
  f.field("factor", &DashBoard::factor);
  f.field("absVelo", &DashBoard::absVelo);
  f.field("sign", &DashBoard::sign);
  f.field("shift", &DashBoard::shift);
}

namespace {

// 3600 seconds per hour over 1000 metres per kilometre: 10 m/s is 36 km/h, or about 22.4 mph with
// the factor below.
constexpr float kMetresPerSecondToKmh = 3.6f;
constexpr float kMetresPerSecondToMph = 2.237f;
constexpr float kLabelSize = 50;
constexpr float kBarWidth = 10;

// image() is dereferenced unchecked here and in height, so callers test present() first.
float width(const zep::Texture& t) { return static_cast<float>(t.image()->width); }
float height(const zep::Texture& t) { return static_cast<float>(t.image()->height); }

// A designer's dimension can make the light row's shift any size; keep the conversion to
// int defined.
int toInt(float value) {
  // Floats of this size are 128 apart, so the largest int itself would round up to 2^31, which no
  // int can hold.
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  // NaN fails both range comparisons below and would reach the cast, so it needs its own test.
  if (std::isnan(value)) return 0;
  if (value < -kLimit) return -static_cast<int>(kLimit);
  if (value > kLimit) return static_cast<int>(kLimit);
  return static_cast<int>(value);
}

}  // namespace

void DashBoard::start() {
  zep::SceneObject* parent = object().parent();
  // The drivetrain is looked up on the parent, not on this object. With no parent the reference is
  // cleared.
  drivetrain.reset(parent ? parent->getComponent<zep::Drivetrain>() : nullptr);
  // A cab object that is not assigned is skipped, which is why updateCab tests the text meshes
  // again before writing to them.
  if (zep::SceneObject* cab = digitalSpeedoOnBoard.tryGet())
    textMeshSpeed.reset(cab->getComponent<zep::TextMesh>());
  if (zep::SceneObject* cab = digitalGearOnBoard.tryGet())
    textMeshGear.reset(cab->getComponent<zep::TextMesh>());
  // Chosen once: changing digitalSpeedoUnit later has no effect on the digital speed until start
  // runs again.
  factor = digitalSpeedoUnit == Unit::Kmh ? kMetresPerSecondToKmh : kMetresPerSecondToMph;
}

void DashBoard::onGui(zep::Gui& gui) {
  // Without a drivetrain this throws and the pass ends here: nothing is shown.
  const zep::Drivetrain& drive = *drivetrain;
  // The sign is dropped, so reversing at -10 m/s gives absVelo 10 and 36 km/h on the needle.
  const float v = std::fabs(speedoMeterType == SpeedoMeterType::RigidBody ? drive.bodySpeed()
                                                                          : drive.tyreSpeed());
  absVelo = v;
  speedoMeterVelo = v * kMetresPerSecondToKmh;  // the needle always works in km/h
  digitalSpeedoVelo = v * factor;

  gui.setDepth(depth);

  // The clamp is written back to the field, so a negative setting is lost after the first pass. At
  // 0 the needle rests at tachoMeterNeedleAngle.
  if (RPMFactor < 0) RPMFactor = 0;
  // With RPMFactor 0.5 and a rest angle of -120, 3000 rpm adds 3000 * 0.05 = 150 degrees and the
  // needle stands at 30.
  actualtachoMeterNeedleAngle = tachoMeterNeedleAngle + drive.rpm() * (RPMFactor / 10);
  // Also written back, and done even with the screen gauges off because the cab needle uses the
  // result. The default 0 becomes 0.5, so 36 km/h turns the needle 18 degrees from rest.
  if (speedoMeterFactor < 0.5f) speedoMeterFactor = 0.5f;
  actualspeedoMeterNeedleAngle = speedoMeterVelo * speedoMeterFactor + speedoMeterNeedleAngle;

  // The texts are views, not copies: they may point into speedText_ and gearText_, which therefore
  // have to stay unchanged until updateCab has run. Separate buffers keep one read-out from
  // overwriting the other.
  const std::string_view speedText = speedReadout(digitalSpeedoVelo, speedText_);
  const std::string_view gearText = gearReadout(drive.gear(), drive.neutralGear(), gearText_);

  // The flag gates only the screen drawing; the values above and the cab update below do not
  // depend on it.
  if (showGUIDashboard) {
    const int W = gui.screenWidth(), H = gui.screenHeight();
    tachoMeterNeedleRect = drawGauge(gui, tachoMeter, tachoMeterPosition, tachoMeterDocking,
                                     tachoMeterDimension, tachoMeterNeedle, tachoMeterNeedleSize,
                                     actualtachoMeterNeedleAngle, tachoMeterRect);
    // Only the tachometer keeps its dial rectangle in a field; this one is needed just for the
    // call.
    zep::Rect speedoDial;
    speedoMeterNeedleRect = drawGauge(
        gui, speedoMeter, speedoMeterPosition, speedoMeterDocking, speedoMeterDimension,
        speedoMeterNeedle, speedoMeterNeedleSize, actualspeedoMeterNeedleAngle, speedoDial);
    drawLights(gui);
    drawPedals(gui, drive);
    // labelRect overwrites the sign and shift that drawLights set, so they describe one item at a
    // time and end the pass with the speed label's values.
    gearRect = labelRect(gearMonitorPosition, gearMonitorDocking, W, H);
    gui.label(gearRect, gearText, gearMonitorStyle);
    speedoRect = labelRect(digitalSpeedoPosition, digitalSpeedoDocking, W, H);
    gui.label(speedoRect, speedText, digitalSpeedoStyle);
  }

  updateCab(speedText, gearText);
}

// Draws the dial first and the needle over it, centred on the dial. Without a dial picture nothing
// is drawn, the needle included, and dialRect keeps its old value. needleSize is a reference
// because the default size is stored back into the caller's field.
zep::Rect DashBoard::drawGauge(zep::Gui& gui, const zep::Texture& dial, glm::vec2 position,
                               Docking docking, float dimension, const zep::Texture& needle,
                               glm::vec2& needleSize, float angle, zep::Rect& dialRect) {
  zep::Rect needleRect;
  if (!dial.present()) return needleRect;
  const float W = static_cast<float>(gui.screenWidth());
  const float H = static_cast<float>(gui.screenHeight());
  // position.x moves the dial rightwards under either docking, so a right-docked dial needs a
  // negative value to move inwards. At W 1920 a picture 256 wide starts at 1664.
  const float dx = docking == Docking::Right ? W - width(dial) : 0.0f;
  // The dial is placed by its unscaled picture and then scaled from that corner.
  dialRect = {dx + position.x, H - height(dial) - position.y + 4, width(dial) * dimension,
              height(dial) * dimension};
  gui.drawTexture(dialRect, dial);
  if (!needle.present()) return needleRect;
  // The picture's size is stored on the first draw, so a needle picture swapped later keeps the
  // earlier size unless the field is set to (0, 0) again.
  if (needleSize == glm::vec2(0, 0)) needleSize = {width(needle), height(needle)};
  const float nw = needleSize.x * dimension, nh = needleSize.y * dimension;
  needleRect = {dialRect.x + dialRect.width / 2 - nw / 2, dialRect.y + dialRect.height / 2 - nh / 2,
                nw, nh};
  pivot = needleRect.center();
  // The rotation changes the matrix of the whole GUI. Without restoring it, whatever is drawn next
  // would be turned about this needle's pivot too.
  const glm::mat3 saved = gui.matrix();
  gui.rotateAroundPivot(angle, pivot);
  gui.drawTexture(needleRect, needle);
  gui.setMatrix(saved);
  return needleRect;
}

void DashBoard::drawLights(zep::Gui& gui) {
  const float W = static_cast<float>(gui.screenWidth());
  const float H = static_cast<float>(gui.screenHeight());
  const float d = dashboardLightsDimension;
  // A missing picture takes no room in the row.
  const float tcsWidth = TCS.present() ? width(TCS) : 0.0f;
  const float absWidth = ABS.present() ? width(ABS) : 0.0f;
  sign = 1;
  shift = 0;
  if (dashboardLightsDocking == Docking::Right) {
    sign = -1;
    // The right-docked row reserves three slots of the TCS picture's width: at W 1920, scale 1 and
    // a width of 64, shift is 1920 - 192 = 1728.
    shift = toInt(roundHalfEven(W - d * (3 * tcsWidth)));
  }
  const zep::CarController* controller = carController.tryGet();
  // Without a controller there are no flags to show, but sign and shift have already been updated.
  if (!controller) return;
  // The sign mirrors the offset, so a positive position.x moves the row inwards from either side.
  const float x0 = static_cast<float>(sign) * dashboardLightsPosition.x + static_cast<float>(shift);
  const float py = dashboardLightsPosition.y;
  // Draws one lit light with its bottom edge py pixels above the bottom of the screen, whatever
  // its height.
  auto light = [&](const zep::Texture& picture, bool on, float x) {
    if (!picture.present() || !on) return;
    gui.drawTexture({x, H - height(picture) * d - py, width(picture) * d, height(picture) * d},
                    picture);
  };
  // Slots depend on picture widths, not on which lights are lit, so a light never moves when its
  // neighbour goes out. With widths 64 and 48 at scale 1, ABS sits at x0 + 64 and ESP at x0 + 112.
  light(TCS, controller->tractionControlTriggered(), x0);
  light(ABS, controller->antiLockTriggered(), tcsWidth * d + x0);
  light(ESP, controller->stabilityControlTriggered(), tcsWidth * d + absWidth * d + x0);
}

void DashBoard::drawPedals(zep::Gui& gui, const zep::Drivetrain& drive) {
  const float W = static_cast<float>(gui.screenWidth());
  const float H = static_cast<float>(gui.screenHeight());
  const float px = pedalsMonitorPosition.x, py = pedalsMonitorPosition.y;
  // Without a controller throttle and brake get zero height, while the clutch bar still works
  // because it reads the drivetrain.
  const zep::CarController* controller = carController.tryGet();
  // Bars grow upward from their foot: a negative height in GUI pixels.
  auto bar = [&](const zep::Texture& picture, float x, float value) {
    if (!picture.present()) return;
    // A value of 0.5 with a picture 100 pixels high gives a height of -50, reaching from H - py up
    // to H - py - 50.
    gui.drawTexture({x, H - py, kBarWidth, -(value * height(picture))}, picture);
  };
  // Bars 10 wide stand 12 apart, leaving gaps of 2: at W 1920 and px 0 they start at 1910, 1898
  // and 1886.
  bar(throttleMonitor, px + W - 10, controller ? controller->throttle() : 0.0f);
  bar(brakeMonitor, px - 12 + W - 10, controller ? controller->brake() : 0.0f);
  // clutchPosition() is 0 for a drivetrain without a clutch: the bar shows full.
  bar(clutchMonitor, px - 24 + W - 10, 1 - drive.clutchPosition());
}

zep::Rect DashBoard::labelRect(glm::vec2 position, Docking docking, int screenWidth,
                               int screenHeight) {
  sign = 1;
  shift = 0;
  if (docking == Docking::Right) {
    sign = -1;
    // With the mirrored offset, W 1920 and position.x 100 give x = 1795. A position.x of 25 puts
    // the label's right edge exactly on the screen edge.
    shift = screenWidth - 25;
  }
  return {static_cast<float>(sign) * position.x + static_cast<float>(shift),
          static_cast<float>(screenHeight) - position.y - kLabelSize, kLabelSize, kLabelSize};
}

// Uses the needle angles stored by onGui, so it has to come after they are computed. Cab parts
// that are absent are skipped one by one.
void DashBoard::updateCab(std::string_view speedText, std::string_view gearText) {
  if (zep::TextMesh* t = textMeshSpeed.tryGet()) t->setText(speedText);
  auto turn = [](zep::SceneObject* needle, float angle) {
    if (!needle) return;
    // Only the z angle is replaced; x and y are read back first so that the needle keeps the tilt
    // it has in the cab.
    const glm::vec3 e = needle->transform().localEulerAngles();
    needle->transform().setLocalEulerAngles({e.x, e.y, angle});
  };
  turn(tachoMeterNeedleOnBoard.tryGet(), actualtachoMeterNeedleAngle);
  turn(speedoMeterNeedleOnBoard.tryGet(), actualspeedoMeterNeedleAngle);
  if (zep::TextMesh* t = textMeshGear.tryGet()) t->setText(gearText);
}

}  // namespace game::driving
