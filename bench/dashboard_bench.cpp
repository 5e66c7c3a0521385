// One frame of a truck's dashboard with every gauge, light, bar, label and cab instrument
// in use, on the headless App; the same frame with the dashboard switched off gives the
// cost of the rest of the frame.
#include <benchmark/benchmark.h>

#include "engine/app/app.h"
#include "engine/render/text_mesh.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/drivetrain.h"
#include "game/driving/dash_board.h"

namespace {

using game::driving::DashBoard;

// The benchmark builds a truck with its labels and needles, wires a dashboard to them and times
// whole app frames, once with the component disabled and once enabled. Pictures are added under a
// name first and then loaded by that name, so the two lists of names must agree.
zep::Image picture(int w, int h) {
  zep::Image image;
  image.width = w;
  image.height = h;
  // Four bytes per pixel, all 255, give opaque white: 64 by 64 takes 16384 bytes.
  image.rgba.assign(static_cast<size_t>(w * h * 4), 255);
  return image;
}

void BM_DashboardFrame(benchmark::State& state) {
  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  auto& textures = app.textures();
  const char* names[] = {"tacho", "needle",   "speedo", "tcs",   "abs",
                         "esp",   "throttle", "brake",  "clutch"};
  for (const char* n : names) textures.add(n, picture(64, 64));

  zep::SceneObject& truck = app.createObject("Truck");
  truck.addComponent<zep::Drivetrain>();
  auto& car = truck.addComponent<zep::CarController>();
  auto& speedText = app.createObject("SpeedText", &truck);
  speedText.addComponent<zep::TextMesh>();
  auto& gearText = app.createObject("GearText", &truck);
  gearText.addComponent<zep::TextMesh>();
  auto& tachoNeedle = app.createObject("TachoNeedle", &truck);
  auto& speedoNeedle = app.createObject("SpeedoNeedle", &truck);

  auto& o = app.createObject("Dashboard", &truck);
  // The object stays inactive while its fields are filled, so the dashboard does not come to life
  // half wired.
  o.setActive(false);
  auto& dash = o.addComponent<DashBoard>();
  dash.tachoMeter = textures.load("tacho");
  dash.tachoMeterNeedle = textures.load("needle");
  dash.speedoMeter = textures.load("speedo");
  // Both gauges share the one needle picture.
  dash.speedoMeterNeedle = textures.load("needle");
  dash.TCS = textures.load("tcs");
  dash.ABS = textures.load("abs");
  dash.ESP = textures.load("esp");
  dash.throttleMonitor = textures.load("throttle");
  dash.brakeMonitor = textures.load("brake");
  dash.clutchMonitor = textures.load("clutch");
  dash.digitalSpeedoOnBoard = &speedText;
  dash.digitalGearOnBoard = &gearText;
  dash.tachoMeterNeedleOnBoard = &tachoNeedle;
  dash.speedoMeterNeedleOnBoard = &speedoNeedle;
  dash.carController = &car;
  // Set before activation, so the run with argument 0 does not play even one frame with the
  // dashboard enabled.
  dash.setEnabled(state.range(0) != 0);
  o.setActive(true);

  zep::FrameInput input;
  input.deltaTime = 1.0f / 60.0f;
  // Ten untimed frames keep the one-off work of starting up out of the measurement.
  for (int i = 0; i < 10; ++i) app.frame(input);
  for (auto _ : state) app.frame(input);
}
// The results are listed as dashboard:0 and dashboard:1.
BENCHMARK(BM_DashboardFrame)->Arg(0)->Arg(1)->ArgName("dashboard")->Unit(benchmark::kMicrosecond);

}  // namespace
