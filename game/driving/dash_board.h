// DashBoard: the gauges of a truck driven through the vehicle package. On screen, through the
// immediate-mode GUI: a tachometer and a speedometer with rotating needles, the traction
// control, anti-lock and stability control lights, throttle, brake and clutch bars, a gear
// label and a digital speed label. In the cab, whether or not the screen gauges are shown:
// the same speed and gear as 3-D text and two needle objects turned to the gauge angles.
// It only reads the vehicle; it writes nothing back.
//
// Units: speeds in m/s from the package, km/h for the speedometer needle, km/h or mph for
// the digital speed; angles in degrees (GUI rotation is clockwise on screen); positions and
// sizes in GUI pixels (origin top-left, y down).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/math/rect.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/gui.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"
#include "game/driving/dashboard_readout.h"

namespace game::driving {

class DashBoard : public zep::Behaviour {
  ZEP_COMPONENT(DashBoard)
 public:
  enum class Docking { Left = 0, Right = 1 };  // bottom-left or bottom-right corner
  enum class Unit { Kmh = 0, Mph = 1 };
  // Which speed the gauges show: the body's, or the one at the driven tyres.
  enum class SpeedoMeterType { RigidBody = 0, Wheel = 1 };

  int depth = 2;

  zep::Texture tachoMeter;
  glm::vec2 tachoMeterPosition{0, 0};  // offset of the dial from its docking corner
  Docking tachoMeterDocking = Docking::Left;
  float tachoMeterDimension = 1;  // scale of dial and needle
  zep::Texture tachoMeterNeedle;
  glm::vec2 tachoMeterNeedleSize{0, 0};  // (0, 0): the picture's own size, taken when drawn
  float tachoMeterNeedleAngle = 0;       // needle angle at 0 revolutions
  float actualtachoMeterNeedleAngle = 0;
  float RPMFactor = 3.5714f;  // needle degrees per 10 revolutions per minute

  zep::Texture speedoMeter;
  glm::vec2 speedoMeterPosition{0, 0};
  Docking speedoMeterDocking = Docking::Right;
  float speedoMeterDimension = 1;
  zep::Texture speedoMeterNeedle;
  glm::vec2 speedoMeterNeedleSize{0, 0};
  float speedoMeterNeedleAngle = 0;
  float actualspeedoMeterNeedleAngle = 0;
  float speedoMeterFactor = 0;  // needle degrees per km/h; raised to 0.5 when drawn
  SpeedoMeterType speedoMeterType = SpeedoMeterType::RigidBody;

  Unit digitalSpeedoUnit = Unit::Kmh;
  zep::GuiStyle digitalSpeedoStyle;
  glm::vec2 digitalSpeedoPosition{0, 0};
  Docking digitalSpeedoDocking = Docking::Left;

  zep::GuiStyle gearMonitorStyle;
  glm::vec2 gearMonitorPosition{0, 0};
  Docking gearMonitorDocking = Docking::Left;

  zep::Texture clutchMonitor, throttleMonitor, brakeMonitor;  // bar pictures
  glm::vec2 pedalsMonitorPosition{0, 0};  // offset of the bars from the bottom-right corner

  zep::Texture ABS, TCS, ESP;  // warning light pictures
  glm::vec2 dashboardLightsPosition{0, 0};
  Docking dashboardLightsDocking = Docking::Left;
  float dashboardLightsDimension = 1;

  zep::Ref<zep::SceneObject> digitalSpeedoOnBoard, digitalGearOnBoard;  // carry 3-D text
  zep::Ref<zep::SceneObject> tachoMeterNeedleOnBoard, speedoMeterNeedleOnBoard;
  zep::Ref<zep::TextMesh> textMeshSpeed, textMeshGear;  // found at start

  bool showGUIDashboard = true;
  zep::Ref<zep::CarController> carController;  // throttle, brake and the assistance flags
  zep::Ref<zep::Drivetrain> drivetrain;        // found at start on the parent object

  // Working values of the last drawing pass.
  zep::Rect tachoMeterRect, tachoMeterNeedleRect, speedoMeterNeedleRect, gearRect, speedoRect;
  glm::vec2 pivot{0, 0};
  float speedoMeterVelo = 0;    // km/h, for the needle
  float digitalSpeedoVelo = 0;  // in the display unit
  float factor = 0;             // m/s to the display unit, set at start
  float absVelo = 0;            // m/s
  int sign = 1, shift = 0;      // the docking rule of the last item placed

  void start() override;
  void onGui(zep::Gui& gui) override;

 private:
  // Dial and needle of one gauge; returns the needle rectangle.
  zep::Rect drawGauge(zep::Gui& gui, const zep::Texture& dial, glm::vec2 position, Docking docking,
                      float dimension, const zep::Texture& needle, glm::vec2& needleSize,
                      float angle, zep::Rect& dialRect);
  void drawLights(zep::Gui& gui);
  void drawPedals(zep::Gui& gui, const zep::Drivetrain& drive);
  // Places a 50 × 50 label by its docking corner (sets sign and shift).
  zep::Rect labelRect(glm::vec2 position, Docking docking, int screenWidth, int screenHeight);
  void updateCab(std::string_view speedText, std::string_view gearText);

  ReadoutBuffer speedText_{}, gearText_{};
};

}  // namespace game::driving

ZEP_ENUM(game::driving::DashBoard::Docking, "Left", "Right");
ZEP_ENUM(game::driving::DashBoard::Unit, "Kmh", "Mph");
ZEP_ENUM(game::driving::DashBoard::SpeedoMeterType, "RigidBody", "Wheel");
