#include "tools/excavator_autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>
#include <ostream>

#include "engine/app/app.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/ui_image.h"
#include "game/excavator/rear_arron.h"
#include "game/goals/soil_job.h"
#include "game/levelflow/level_manager.h"
#include "tools/autopilot.h"

namespace zep {

using game::excavator::RearArron;

namespace {

constexpr const char* kRearBucket = "Hencock/Rear/Carriage/Swing/Boom/Second/Extension/Bucket";
constexpr int kLoadWanted = 24;  // chunks in the tipper before it leaves (20 must land)
constexpr int kMostCycles = 6;
// The bucket's angle for digging (its mouth towards the machine, the lip down) and curled
// with the mouth up; the lip's height over the ground kept while it is drawn in.
constexpr float kDigBucket = 300, kCurledBucket = 274;
// The second section's angle that holds the lifted bucket over the middle of the tipper.
constexpr float kOverTipperSecond = 300;
// Seconds of the legs going down: they reach the ground and take some of the machine's
// weight, so drawing the bucket in through the heap does not drag the machine back.
constexpr float kLegsDown = 0.4f, kLoaderDown = 2.5f;
constexpr float kLipLow = 0.03f, kLipHigh = 0.07f;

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
  pile_ = pile;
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
    wait(2);  // the lid swings open only while the tipper is the vehicle driven
    tap("Excavator");
    // The machine braced as an operator braces it to dig: the loader's bucket put down on
    // the ground in front and the stabiliser legs down behind.
    hold({"FrontArm/ArmDown"}, kLoaderDown);
    steps_.push_back({Kind::Legs, {}, 2, "", 0, 0});
    wait(2);  // the heap comes to rest
    steps_.push_back({Kind::Dig, {}, 0, "", 0, 0});
    Step clear;  // the arm back behind the machine, out of the tipper's way
    clear.kind = Kind::Pose;
    clear.seconds = 6;
    clear.angle[Swing] = 180;
    steps_.push_back(clear);
    tap("Truck");
    const SceneObject* area = app_.findPath("DumpArea");
    const float z = area ? area->transform().position().z : 13;
    steps_.push_back({Kind::Drive, {}, 0, "Truck", z - 0.6f, 2.0f});
    hold({"TipperKeys/BodyUp"}, 4);
  } else {
    // Standing on all four legs, so the machine is anchored: the front legs down to their
    // end, then the rear legs onto the ground; then each boulder drawn in along the ground
    // into the area.
    if (useFrontLegs) hold({"FrontArm/FrontLegsDown"}, 2);
    steps_.push_back({Kind::Legs, {}, 2, "", 0, 0});
    wait(1);
    steps_.push_back({Kind::Drag, {}, 0, "", 0, 0});
  }
  steps_.push_back({Kind::End, {}, 0, "", 0, 0});
}

ExcavatorAutopilot::Step ExcavatorAutopilot::poseStep(
    std::initializer_list<std::pair<Joint, float>> angles, int extend) {
  Step st;
  st.kind = Kind::Pose;
  st.seconds = 6;
  for (const auto& [joint, angle] : angles) st.angle[joint] = angle;
  st.extend = extend;
  return st;
}

// One load, as an operator digs: the arm reaching out over the far side of the heap, the
// boom down behind it, the bucket drawn in along the ground through the heap with its mouth
// leading (the second section in, the boom lifting it whenever the lip nears the ground so
// it neither rides up over the heap nor presses into the ground), then curled, lifted,
// reached out over the tipper with the bucket curling in as the second section goes out (so
// the load stays in), swung to the tipper and emptied. Each cycle digs a little to one
// side of the last, so the cycles work the whole heap.
void ExcavatorAutopilot::queueDigCycle() {
  // Where each cycle digs: degrees of swing from straight back, a lane of the heap beside
  // the last. The extension stays out: drawn in, the bucket no longer reaches the ground.
  static const float kSideways[] = {0, 10, -10, 5, -5, 0};
  const float side = kSideways[static_cast<size_t>(cycles_) % std::size(kSideways)];
  std::deque<Step> cycle;
  auto pose = [&cycle](std::initializer_list<std::pair<Joint, float>> angles, int extend = 0) {
    cycle.push_back(poseStep(angles, extend));
  };
  const RearArron& arm = *rearArm();
  // Over the far side of the heap, the bucket set to dig, then down behind the heap.
  pose({{Swing, 180 + side}, {Second, arm.maxValue_Arrow3}, {Bucket, kDigBucket}}, +1);
  pose({{Boom, arm.minValue_Arrow2}});
  Step draw;
  draw.kind = Kind::Draw;
  draw.seconds = 6;
  cycle.push_back(draw);
  // Curled so the mouth faces up, lifted, reached out over the tipper and emptied.
  pose({{Bucket, kCurledBucket}});
  pose({{Boom, arm.maxValue_Arrow2}});
  pose({{Second, kOverTipperSecond}, {Bucket, arm.minValue_Arrow4}});
  pose({{Swing, arm.minValue_Arrow1}});
  pose({{Bucket, arm.maxValue_Arrow4}});
  steps_.insert(steps_.begin(), cycle.begin(), cycle.end());
  ++cycles_;
}

// One boulder, the first one not yet in the area: the boom up, the arm swung to it and
// reaching out past it, the boom down behind it, the bucket drawn in along the ground (as a
// dig's draw, so the boulder is dragged in front of the bucket's mouth) and lifted clear.
// False when every boulder is in (or the autopilot has tried enough).
bool ExcavatorAutopilot::queueDragCycle() {
  std::string pileName;
  const game::goals::SoilJob* job = jobIn(app_, pileName);
  const SceneObject* machine = app_.findPath("Hencock");
  const SceneObject* swing = app_.findPath("Hencock/Rear/Carriage/Swing");
  if (!job || !job->pile || !machine || !swing || cycles_ >= kMostCycles) return false;
  const glm::vec3 centre = job->transform().position(), half = job->areaSize * 0.5f;
  const SceneObject* rock = nullptr;
  for (const auto& c : job->pile->children()) {
    if (!c->activeSelf()) continue;
    const glm::vec3 d = c->transform().position() - centre;
    if (std::abs(d.x) <= half.x && std::abs(d.z) <= half.z) continue;
    rock = c.get();
    break;
  }
  if (!rock) return false;
  // The swing that points the arm at it: `off` degrees from straight back towards the
  // machine's +x side, where the swing's angle falls.
  const auto& frame = machine->transform();
  const glm::vec3 v = frame.inverseTransformPoint(rock->transform().position()) -
                      frame.inverseTransformPoint(swing->transform().position());
  const float off = glm::degrees(std::atan2(v.x, -v.z));
  std::deque<Step> cycle;
  auto pose = [&cycle](std::initializer_list<std::pair<Joint, float>> angles, int extend = 0) {
    cycle.push_back(poseStep(angles, extend));
  };
  const RearArron& arm = *rearArm();
  pose({{Boom, arm.maxValue_Arrow2}});
  pose({{Swing, 180 - off}, {Second, arm.maxValue_Arrow3}, {Bucket, kDigBucket}}, +1);
  pose({{Boom, arm.minValue_Arrow2}});
  Step draw;
  draw.kind = Kind::Draw;
  draw.seconds = 6;
  cycle.push_back(draw);
  pose({{Boom, arm.maxValue_Arrow2}});
  steps_.insert(steps_.begin(), cycle.begin(), cycle.end());
  ++cycles_;
  return true;
}

const RearArron* ExcavatorAutopilot::rearArm() const {
  const SceneObject* machine = app_.findPath("Hencock");
  return machine ? machine->getComponent<RearArron>() : nullptr;
}

// Holds, for each joint the step names, the button that turns it towards its angle, and
// lets go once it is there (within one step of the joint's travel).
bool ExcavatorAutopilot::poseDone(const Step& s, float dt, int w, int h) {
  const RearArron* arm = rearArm();
  if (!arm) return true;
  struct JointOf {
    const glm::vec3& angles;
    RearArron::RotAxis_Arrow1 axis;
    float speed;
    const char *up, *down;
  };
  const JointOf joints[kJoints] = {
      {arm->myRotation_Arrow1, arm->myRotAxis_Arrow1, arm->speedRear_Arrow1, "RearArm/SwingLeft",
       "RearArm/SwingRight"},
      {arm->myRotation_Arrow2, static_cast<RearArron::RotAxis_Arrow1>(arm->myRotAxis_Arrow2),
       arm->speedRear_Arrow2, "RearArm/BoomUp", "RearArm/BoomDown"},
      {arm->myRotation_Arrow3, static_cast<RearArron::RotAxis_Arrow1>(arm->myRotAxis_Arrow3),
       arm->speedRear_Arrow3, "RearArm/SecondUp", "RearArm/SecondDown"},
      {arm->myRotation_Arrow4, static_cast<RearArron::RotAxis_Arrow1>(arm->myRotAxis_Arrow4),
       arm->speedRear_Arrow4, "RearArm/BucketOpen", "RearArm/BucketClose"},
  };
  bool there = true;
  for (int j = 0; j < kJoints; ++j) {
    int want = 0;
    if (s.angle[j] != kLeave) {
      const float now = joints[j].angles[static_cast<int>(joints[j].axis)];
      const float off = s.angle[j] - now;
      if (std::abs(off) > joints[j].speed * dt) want = off > 0 ? 1 : -1;
    }
    there = there && want == 0;
    hold(j + 1, want, joints[j].up, joints[j].down, w, h);
  }
  int want = 0;
  if (s.extend != 0) {
    const float z = arm->arrow5->transform().localPosition().z;
    const float end = s.extend > 0 ? arm->rearPos_Arrow5.z : arm->forwardPos_Arrow5.z;
    if (std::abs(end - z) > 1e-4f) want = s.extend;
  }
  there = there && want == 0;
  hold(kJoints + 1, want, "RearArm/ExtendOut", "RearArm/ExtendIn", w, h);
  if (there || stepTime_ >= s.seconds) {
    pad_.releaseAll();
    for (int& d : held_) d = 0;
    return true;
  }
  return false;
}

// The second section drawn in along the ground: finger 1 holds it in, finger 2 lifts the
// boom while the bucket's lip is down at the ground and lowers it while the lip rides above
// it, so the bucket skims the ground. Done when the section is at its end.
bool ExcavatorAutopilot::drawDone(const Step& s, float dt, int w, int h) {
  const RearArron* arm = rearArm();
  const SceneObject* lip = app_.findPath(std::string(kRearBucket) + "/Scoop/Lip");
  const SceneObject* pile = app_.findPath(pile_);
  if (!arm || !lip || !pile) return true;
  const float second = arm->myRotation_Arrow3[static_cast<int>(arm->myRotAxis_Arrow3)];
  const bool in = second <= arm->minValue_Arrow3 + arm->speedRear_Arrow3 * dt;
  if (in || stepTime_ >= s.seconds) {
    pad_.releaseAll();
    for (int& d : held_) d = 0;
    return true;
  }
  const float height = lip->transform().position().y - pile->transform().position().y;
  hold(1, -1, "RearArm/SecondUp", "RearArm/SecondDown", w, h);
  const int lift = height < kLipLow ? 1 : height > kLipHigh ? -1 : 0;
  hold(2, lift, "RearArm/BoomUp", "RearArm/BoomDown", w, h);
  return false;
}

// Finger `finger` on `up` (way 1), on `down` (way -1) or off (0); a change of way lifts it
// first and puts it down on the other button in the next frame.
void ExcavatorAutopilot::hold(int finger, int way, const char* up, const char* down, int w, int h) {
  int& held = held_[finger];
  if (held != way && pad_.isDown(finger)) {
    pad_.release(finger);
    held = 0;
    return;
  }
  if (way != 0 && !pad_.isDown(finger)) {
    press(way > 0 ? up : down, finger, w, h);
    held = way;
  }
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
    case Kind::Pose: return poseDone(s, dt, w, h);
    case Kind::Legs: {
      // Down until the pads stand on the ground (further would lift the machine's back and
      // the bucket with it, out of the heap's reach).
      const SceneObject* pad = app_.findPath("Hencock/Rear/LegLeft/Pad");
      const SceneObject* pile = app_.findPath(pile_);
      if (!pad || !pile) return true;
      const float bottom = pad->transform().position().y - pad->transform().lossyScale().y * 0.5f;
      if (bottom <= pile->transform().position().y + 0.01f || stepTime_ >= s.seconds) {
        pad_.releaseAll();
        return true;
      }
      if (!pad_.isDown(1)) press("RearArm/LegsDown", 1, w, h);
      return false;
    }
    case Kind::Draw: return drawDone(s, dt, w, h);
    case Kind::Dig:
      if (chunksInTipper() >= kLoadWanted || cycles_ >= kMostCycles) return true;
      queueDigCycle();
      return false;  // the cycle's steps now come first; this one waits behind them
    case Kind::Drag: return !queueDragCycle();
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
    } else if ((kind == Kind::Dig || kind == Kind::Drag) && steps_.size() != before) {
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
