// The keys a level is played with, as the shipped bindings and the pause screen give them:
// shown in the help overlay that F1 opens.
#pragma once

#include <algorithm>

namespace game::levelflow {

inline constexpr const char* kKeyHelp =
    "Up / W  gas      Down / S  brake\n"
    "Left / A, Right / D  steer\n"
    "Space  handbrake      E / Q  gear up / down\n"
    "Escape / P  pause      F1  these keys";

inline constexpr int kKeyHelpLines = 4;
inline constexpr int kKeyHelpLongestLine = 44;  // characters, for fitting the text

// The font size at which the list fits a width × height box (GUI pixels), at most 28.
inline int fittedKeyHelpSize(float width, float height) {
  const float byWidth = width / (0.62f * kKeyHelpLongestLine);
  const float byHeight = height / (1.2f * (kKeyHelpLines + 1));
  return std::max(8, static_cast<int>(std::min({28.0f, byWidth, byHeight})));
}

}  // namespace game::levelflow
