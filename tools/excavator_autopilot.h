// ExcavatorAutopilot: plays the excavator scenes' jobs the way a player does, through the
// panel's buttons only (fingers held on them, taps on the vehicle and tipper buttons). It
// follows a plan per job, read from what the scene holds: for the soil job it opens the
// tipper's lid, braces the machine (loader bucket and legs down), digs from the heap with
// the rear arm and swings each load over the tipper until the tipper holds enough, drives
// the tipper to the marked area and tips it; for the
// rocks job it stands the machine on all four legs and drags each boulder in with the rear
// arm. It looks at the world
// (where the vehicles are, how much lies in the tipper) but never sets anything, so a
// recording of its touches replays to the same run. When the run ends it lifts every
// finger and, a second later, is done.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "backends/runner/finger_pad.h"
#include "backends/runner/run_options.h"

namespace game::excavator {
class RearArron;
}

namespace zep {

class App;
struct FrameInput;
class SceneObject;

class ExcavatorAutopilot : public InputSource {
 public:
  explicit ExcavatorAutopilot(App& app);

  // Whether the scene now loaded holds an excavator job this autopilot plays.
  static bool handles(App& app);

  void fill(int frame, FrameInput& out) override;
  bool done() const override { return done_; }
  std::string name() const override { return "the excavator autopilot"; }
  void summarise(std::ostream& to) const override;

  // Game seconds from the job's start (the panel showing) to the end of the run.
  float jobSeconds() const { return jobSeconds_; }
  int digCycles() const { return cycles_; }

  // Whether the rocks job lowers the front legs first (as it must: without them the
  // machine is not anchored and the boulders drag it towards them). Off, it plays the same
  // job on the wheels and rear legs alone, to show that.
  bool useFrontLegs = true;

 private:
  enum class Kind { Hold, Tap, Wait, SkipTutorials, Legs, Dig, Drag, Pose, Draw, Drive, End };
  // The digging arm's joints as the panel's buttons move them: swing, boom, second
  // section, bucket (each angle grows with its "up"/"left"/"open" button), and the
  // telescopic extension.
  enum Joint { Swing, Boom, Second, Bucket, kJoints };
  struct Step {
    Kind kind = Kind::Wait;
    std::vector<std::string> buttons;  // panel paths under "Controls/"
    float seconds = 0;                 // Hold, Wait; the most a Pose or Draw may take
    std::string vehicle;               // Drive: the object driven
    float toZ = 0, speed = 0;          // Drive: stop past this z, at most this fast
    // Pose: the angle each joint is brought to (degrees; unset joints are left alone) and
    // whether the extension goes out (+1) or in (-1) or stays (0).
    float angle[kJoints] = {kLeave, kLeave, kLeave, kLeave};
    int extend = 0;
  };
  static constexpr float kLeave = -1;

  void plan();
  // A Pose step bringing the named joints to their angles (and the extension out or in).
  static Step poseStep(std::initializer_list<std::pair<Joint, float>> angles, int extend);
  void queueDigCycle();
  bool queueDragCycle();
  int chunksInTipper() const;
  bool poseDone(const Step& s, float dt, int w, int h);
  bool drawDone(const Step& s, float dt, int w, int h);
  void hold(int finger, int way, const char* up, const char* down, int w, int h);
  const game::excavator::RearArron* rearArm() const;
  bool stepDone(Step& s, float dt, int w, int h);
  void press(const std::string& button, int finger, int w, int h);

  App& app_;
  FingerPad pad_;
  std::deque<Step> steps_;
  std::string pile_;     // the job's loose pieces
  std::string soilJob_;  // "soil" or "rocks"
  float stepTime_ = 0;
  bool stepStarted_ = false;
  bool done_ = false;
  int endedFrames_ = 0;
  int cycles_ = 0;
  float jobSeconds_ = 0;
  bool jobRunning_ = false;
  int held_[kJoints + 2] = {};  // per finger: the way its button turns a joint (Pose, Draw)
};

// Plugs the excavator autopilot in for scenes with an excavator job and the driving
// autopilot for every other scene (the --autopilot flag).
void useExcavatorOrDrivingAutopilot(RunOptions& options);

}  // namespace zep
