// Input scripts of the headless runner: any text is either refused with one ScriptError
// that names a line of the script (or the script as a whole), or parsed into a script whose
// every frame plays without a fault: touches at finite places, each finger at most once a
// frame, a finger's story beginning with began and ending with ended or cancelled.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "backends/runner/input_script.h"
#include "fuzz/fuzz_check.h"

namespace {

// Long scripts are checked up to here; frames beyond only repeat the same steps.
constexpr int kFramesPlayed = 600;

void play(const zep::InputScript& script) {
  zep::ScriptPlayer player(script);
  zep::FrameInput input;
  // Elements named by "tap @PATH" are found unless the path says otherwise, so both the
  // found and the missing case are reached.
  const zep::ScriptPlayer::ElementLocator locate =
      [](std::string_view path) -> std::optional<glm::vec2> {
    if (path.find("missing") != std::string_view::npos) return std::nullopt;
    return glm::vec2(640, 360);
  };
  std::map<int, zep::TouchPhase> down;  // finger -> its phase last frame
  const int last = std::min(script.lastFrame(), kFramesPlayed);
  for (int frame = 0; frame <= last + 1; ++frame) {
    try {
      player.fill(frame, input, locate);
    } catch (const zep::ScriptError& e) {
      ZEP_FUZZ_CHECK(e.line() >= 1, "a missing element names its line");
      ZEP_FUZZ_CHECK(e.reason().find("no screen element") != std::string::npos,
                     "only a missing element stops a parsed script");
      return;
    }
    std::map<int, zep::TouchPhase> now;
    for (const zep::Touch& t : input.touches) {
      ZEP_FUZZ_CHECK(std::isfinite(t.position.x) && std::isfinite(t.position.y),
                     "touches are at finite places");
      ZEP_FUZZ_CHECK(now.emplace(t.fingerId, t.phase).second, "a finger is down once a frame");
      const auto before = down.find(t.fingerId);
      const bool wasDown = before != down.end() && before->second != zep::TouchPhase::Ended &&
                           before->second != zep::TouchPhase::Cancelled;
      ZEP_FUZZ_CHECK(wasDown == (t.phase != zep::TouchPhase::Began),
                     "a finger begins exactly when it was not down");
    }
    for (const auto& [finger, phase] : down)
      if (phase != zep::TouchPhase::Ended && phase != zep::TouchPhase::Cancelled)
        ZEP_FUZZ_CHECK(now.count(finger) == 1, "a finger down stays until it ends");
    down = std::move(now);
  }
}

// Line n (from 1) as the script shows it: without its newline, a Windows line end or the
// byte-order mark an editor may put first.
std::string_view lineOf(std::string_view text, int n) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (int i = 1; i < n; ++i) {
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return {};
    text.remove_prefix(nl + 1);
  }
  text = text.substr(0, text.find('\n'));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<zep::InputScript> script;
  try {
    script = zep::InputScript::parse(text);
  } catch (const zep::ScriptError& e) {
    ZEP_FUZZ_CHECK(e.line() >= 1, "a refused script names the line at fault");
    ZEP_FUZZ_CHECK(!e.reason().empty(), "a refused script says why");
    ZEP_FUZZ_CHECK(e.lineText() == lineOf(text, e.line()), "the error quotes that line");
    return 0;
  }
  ZEP_FUZZ_CHECK(script->lastFrame() >= -1, "the last frame is a frame or none");
  play(*script);
  return 0;
}
