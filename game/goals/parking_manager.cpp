#include "game/goals/parking_manager.h"

#include <cmath>
#include <string>

#include "engine/app/app.h"

namespace game::goals {

ZEP_REGISTER(ParkingManager, "ParkingManager") {
  f.field("parkedildi", &ParkingManager::parkedildi);
  f.field("t1", &ParkingManager::t1);
  f.field("t2", &ParkingManager::t2);
  f.field("t3", &ParkingManager::t3);
  f.field("t0", &ParkingManager::t0);
  f.field("tFront", &ParkingManager::tFront);
  f.field("tBack", &ParkingManager::tBack);
  f.field("TimerCountMen", &ParkingManager::TimerCountMen);
  f.field("isFinish", &ParkingManager::isFinish);
  f.field("FinisheD", &ParkingManager::FinisheD);
  f.field("Score", &ParkingManager::Score);
  f.field("canLoadinnn", &ParkingManager::canLoadinnn);
  f.field("endTime", &ParkingManager::endTime);
  f.field("CountDownText", &ParkingManager::CountDownText);
  f.field("ParkRenderer", &ParkingManager::ParkRenderer);
}

namespace {
constexpr float kHoldSeconds = 4.0f;
}

bool* ParkingManager::cornerFlag(int tNum) {
  switch (tNum) {
    case 1: return &t0;
    case 2: return &t1;
    case 3: return &t2;
    case 4: return &t3;
    default: return nullptr;
  }
}

void ParkingManager::start() {
  endTime = static_cast<float>(world().time().time()) + kHoldSeconds;
  CountDownText->setText("3");
}

void ParkingManager::update() {
  if (FinisheD) return;
  if (t0 && t1 && t2 && t3 && tFront && tBack)
    parked();
  else
    notParked();
}

void ParkingManager::parked() {
  if (!finishPending_) {
    finishPending_ = true;
    finishCheck_ = startRoutine(finishCheck());
  }
  isFinish = true;
  ParkRenderer->material().color = zep::Color{0, 1, 0, 1};
  if (canLoadinnn) {
    TimerCountMen->setActive(true);
    CountDownText->object().setActive(true);
  }
  // endTime was renewed in the last frame before this parking began, so the first parked
  // frame reads just under 4 and shows 3.
  const double left = std::trunc(static_cast<double>(endTime) - world().time().time());
  const int remaining = left > 0 ? static_cast<int>(left) : 0;
  CountDownText->setText(std::to_string(remaining));
}

void ParkingManager::notParked() {
  if (finishPending_) {
    stopRoutine(finishCheck_);
    finishPending_ = false;
  }
  isFinish = false;
  TimerCountMen->setActive(false);
  endTime = static_cast<float>(world().time().time()) + kHoldSeconds;
  CountDownText->setText("3");
  ParkRenderer->material().color = zep::Color{1, 1, 1, 1};
}

void ParkingManager::onDisable() {
  // Routines end with their object, so a check that was pending is gone when the object
  // goes inactive. Switching off only this component leaves the check running: it is still
  // pending, and a second must not be started beside it when the component comes back.
  if (!object().activeInHierarchy()) finishPending_ = false;
}

zep::Routine ParkingManager::finishCheck() {
  co_await zep::WaitSeconds(kHoldSeconds);
  finishPending_ = false;
  if (isFinish && !Score) {
    Score = true;
    FinisheD = true;
    TimerCountMen->setActive(false);
    CountDownText->object().setActive(false);
    parkedildi->setActive(true);
  }
}

}  // namespace game::goals
