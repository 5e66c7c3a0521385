#include "tools/excavator_autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "engine/app/app.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_image.h"
#include "game/goals/soil_job.h"
#include "game/levelflow/level_manager.h"
#include "tools/autopilot.h"

namespace zep {

namespace {

constexpr const char* kRearBucket = "Hencock/Rear/Carriage/Swing/Boom/Second/Extension/Bucket";
constexpr int kLoadWanted = 26;  // chunks in the tipper before it leaves (20 must land)
constexpr int kMostCycles = 12;

const game::goals::SoilJob* jobIn(App& app, std::string& pile) {
  for (const auto& root : app.roots())
    if (const auto* job = root->getComponent<game::goals::SoilJob>()) {
      pile = job->pile ? job->pile->name() : "";
      return job;
    }
  return nullptr;
}

}  // namespace

ExcavatorAutopilot::ExcavatorAutopilot(App& app) : app_(app) {}

bool ExcavatorAutopilot::handles(App& app) {
  std::string pile;
  return jobIn(app, pile) != nullptr && app.findPath("Controls") != nullptr;
}

void ExcavatorAutopilot::plan() {
  std::string pile;
  jobIn(app_, pile);
  soilJob_ = pile == "Pile" ? "soil" : "rocks";
  auto hold = [this](std::vector<std::string> b, float s) {
    Step st;
    st.kind = Kind::Hold;
    st.buttons = std::move(b);
    st.seconds = s;
    steps_.push_back(st);
  };
  auto tap = [this](std::string b) {
    Step st;
    st.kind = Kind::Tap;
    st.buttons = {std::move(b)};
    steps_.push_back(st);
  };
  auto wait = [this](float s) {
    Step st;
    st.kind = Kind::Wait;
    st.seconds = s;
    steps_.push_back(st);
  };
  steps_.push_back({Kind::SkipTutorials, {}, 0, "", 0, 0});
  if (soilJob_ == "soil") {
    // Lid open, then dig until the tipper holds enough, drive it to the area and tip.
    tap("Truck");
    tap("TipperKeys/Cover");
    tap("Excavator");
    wait(3);  // the heap comes to rest
    steps_.push_back({Kind::Dig, {}, 0, "", 0, 0});
    tap("Truck");
    const SceneObject* area = app_.findPath("DumpArea");
    const float z = area ? area->transform().position().z : 13;
    steps_.push_back({Kind::Drive, {}, 0, "Truck", z + 0.6f, 3.0f});
    hold({"TipperKeys/BodyUp"}, 4);
  } else {
    // The loader down to the ground, then the row pushed ahead into the area.
    hold({"FrontArm/ArmDown"}, 2.5f);
    const SceneObject* area = app_.findPath("ClearArea");
    const float z = area ? area->transform().position().z : 22;
    steps_.push_back({Kind::Drive, {}, 0, "Hencock", z - 5.5f, 2.0f});
  }
  steps_.push_back({Kind::End, {}, 0, "", 0, 0});
}

// One load: into the heap, curl in, lift, swing over the tipper, open, swing back and put
// the arm back where it started. Each cycle digs a little to one side of the last.
void ExcavatorAutopilot::queueDigCycle() {
  // Where each cycle digs: a swing to one side (seconds of swing) and the arm's extension
  // (seconds of extending), so the cycles work the whole heap.
  struct Spot {
    float swing, extend;
  };
  static const Spot kSpots[] = {{0, 0},        {0.3f, 0},      {-0.3f, 0},
                                {0.15f, 0.4f}, {-0.15f, 0.4f}, {0, 0.4f}};
  const Spot spot = kSpots[static_cast<size_t>(cycles_) % std::size(kSpots)];
  const float offset = spot.swing;
  std::deque<Step> cycle;
  auto hold = [&cycle](std::vector<std::string> b, float s) {
    if (s <= 0) return;
    Step st;
    st.kind = Kind::Hold;
    st.buttons = std::move(b);
    st.seconds = s;
    cycle.push_back(st);
  };
  hold({"RearArm/ExtendOut"}, spot.extend);
  if (offset > 0) hold({"RearArm/SwingLeft"}, offset);
  if (offset < 0) hold({"RearArm/SwingRight"}, -offset);
  // Down to the ground beyond the heap, then drawn in through it (the mouth towards the
  // machine fills), curled while the boom lifts so the mouth stays up.
  hold({"RearArm/BoomDown"}, 2);
  hold({"RearArm/SecondDown"}, 1.5f);
  hold({"RearArm/BucketClose"}, 0.7f);
  hold({"RearArm/BoomUp", "RearArm/BucketClose"}, 1.3f);
  hold({"RearArm/BoomUp"}, 1.45f);
  hold({"RearArm/SwingRight"}, 2.4f + std::max(offset, 0.0f));  // to the swing's end
  hold({"RearArm/BucketOpen"}, 3);
  hold({"RearArm/SwingLeft"}, 2.4f);
  // Back to where the arm started.
  hold({"RearArm/BoomDown", "RearArm/SecondUp"}, 1.5f);
  hold({"RearArm/BoomDown"}, 0.25f);
  hold({"RearArm/BucketClose"}, 1);
  hold({"RearArm/ExtendIn"}, spot.extend);
  steps_.insert(steps_.begin(), cycle.begin(), cycle.end());
  ++cycles_;
}

int ExcavatorAutopilot::chunksInTipper() const {
  const SceneObject* floor = app_.findPath("Truck/Ladle/Floor");
  const SceneObject* pile = app_.findPath("Pile");
  if (!floor || !pile) return 0;
  int n = 0;
  for (const auto& c : pile->children()) {
    if (!c->activeSelf()) continue;
    const glm::vec3 p = floor->transform().inverseTransformPoint(c->transform().position());
    if (std::abs(p.x) < 0.5f && std::abs(p.z) < 0.5f && p.y > 0 && p.y < 10) ++n;
  }
  return n;
}

void ExcavatorAutopilot::press(const std::string& button, int finger, int w, int h) {
  const SceneObject* o = app_.findPath("Controls/" + button);
  const UiImage* image = o ? o->getComponent<UiImage>() : nullptr;
  if (!image || !image->isActiveAndEnabled()) return;
  pad_.press(finger, image->screenRect(w, h).center());
}

bool ExcavatorAutopilot::stepDone(Step& s, float dt, int w, int h) {
  using game::levelflow::LevelManager;
  switch (s.kind) {
    case Kind::Hold:
      if (stepTime_ >= s.seconds) {
        pad_.releaseAll();
        return true;
      }
      for (size_t i = 0; i < s.buttons.size(); ++i)
        if (!pad_.isDown(static_cast<int>(i) + 1))
          press(s.buttons[i], static_cast<int>(i) + 1, w, h);
      return false;
    case Kind::Tap:
      // Down one frame, up the next, and a frame for what the tap shows to lay itself out.
      if (!stepStarted_) {
        press(s.buttons[0], 1, w, h);
        return false;
      }
      pad_.releaseAll();
      return stepTime_ > 2 * dt;
    case Kind::Wait: return stepTime_ >= s.seconds;
    case Kind::SkipTutorials: {
      const SceneObject* controls = app_.findPath("Controls");
      if (controls && controls->activeInHierarchy()) return true;
      if (pad_.isDown(1)) {
        pad_.release(1);
        return false;
      }
      for (const char* skip : {"Tutorials/Front/Overlay/Skip", "Tutorials/Rear/Overlay/Skip"}) {
        const SceneObject* o = app_.findPath(skip);
        const UiImage* image = o ? o->getComponent<UiImage>() : nullptr;
        if (image && image->isActiveAndEnabled() && stepTime_ > 0.6f) {
          pad_.press(1, image->screenRect(w, h).center());
          stepTime_ = 0;
          break;
        }
      }
      return false;
    }
    case Kind::Dig:
      if (chunksInTipper() >= kLoadWanted || cycles_ >= kMostCycles) return true;
      queueDigCycle();
      return false;  // the cycle's steps now come first; this one waits behind them
    case Kind::Drive: {
      const SceneObject* v = app_.findPath(s.vehicle);
      if (!v) return true;
      const auto* body = v->getComponent<RigidBody>();
      const float speed = body ? body->speed() : 0;
      const float z = v->transform().position().z;
      // Pedal held while slow enough; let go (the drive brakes) near the stop or too fast.
      const bool there = z >= s.toZ;
      if (!there && speed < s.speed) {
        if (!pad_.isDown(1)) press("Forward", 1, w, h);
      } else if (pad_.isDown(1)) {
        pad_.release(1);
      }
      return there && speed < 0.2f;
    }
    case Kind::End:
      if (LevelManager::gameEnded) {
        pad_.releaseAll();
        done_ = ++endedFrames_ > 60;
      }
      return false;
  }
  return true;
}

void ExcavatorAutopilot::fill(int frame, FrameInput& out) {
  if (frame == 0) plan();
  pad_.beginFrame();
  const float dt = out.deltaTime > 0 ? out.deltaTime : 1.0f / 60;
  if (game::levelflow::LevelManager::gameEnded && !steps_.empty() &&
      steps_.front().kind != Kind::End) {
    // The run ended (won or out of time): nothing more to do.
    pad_.releaseAll();
    while (steps_.size() > 1) steps_.pop_front();
  }
  const SceneObject* controls = app_.findPath("Controls");
  if (controls && controls->activeInHierarchy()) jobRunning_ = true;
  if (jobRunning_ && !game::levelflow::LevelManager::gameEnded) jobSeconds_ += dt;
  if (!steps_.empty()) {
    Step& s = steps_.front();
    const Kind kind = s.kind;
    const size_t before = steps_.size();
    if (stepDone(s, dt, out.screenWidth, out.screenHeight)) {
      steps_.pop_front();
      stepTime_ = 0;
      stepStarted_ = false;
    } else if (kind == Kind::Dig && steps_.size() != before) {
      stepTime_ = 0;  // a new cycle went in front
      stepStarted_ = false;
    } else {
      stepTime_ += dt;
      stepStarted_ = true;
    }
  } else {
    done_ = true;
  }
  pad_.write(out.touches);
}

void ExcavatorAutopilot::summarise(std::ostream& to) const {
  to << "excavator autopilot: the " << soilJob_ << " job, " << cycles_ << " dig cycles, "
     << app_.numberFormat().format(jobSeconds_) << " s of play\n";
}

void useExcavatorOrDrivingAutopilot(RunOptions& o) {
  o.inputSource = [](App& app) -> std::unique_ptr<InputSource> {
    if (ExcavatorAutopilot::handles(app)) return std::make_unique<ExcavatorAutopilot>(app);
    return std::make_unique<Autopilot>(app);
  };
  o.inputSourceFlag = "--autopilot";
}

}  // namespace zep
