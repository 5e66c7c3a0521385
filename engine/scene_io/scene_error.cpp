#include "engine/scene_io/scene_error.h"

namespace zep {

SceneError::SceneError(std::string file, std::string jsonPath, std::string reason,
                       std::vector<std::string> context)
    : std::runtime_error(compose(file, jsonPath, reason, context)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      reason_(std::move(reason)),
      context_(std::move(context)) {}

SceneError SceneError::within(std::string where) const {
  std::vector<std::string> context = context_;
  context.push_back(std::move(where));
  return SceneError(file_, jsonPath_, reason_, std::move(context));
}

std::string SceneError::compose(const std::string& file, const std::string& jsonPath,
                                const std::string& reason,
                                const std::vector<std::string>& context) {
  // "file: /json/path: reason"; faults of the whole document (not valid JSON, with its line
  // and column in the reason) have no path.
  std::string m = file + ": " + (jsonPath.empty() ? std::string() : jsonPath + ": ") + reason;
  if (!context.empty()) {
    // Templates nested hundreds deep would make a message of hundreds of places: the
    // innermost few and the outermost one say where to look.
    constexpr size_t kShown = 4;
    m += " (";
    for (size_t i = 0; i < context.size(); ++i) {
      if (context.size() > kShown + 1 && i == kShown) {
        m += ", … " + std::to_string(context.size() - kShown - 1) + " more";
        i = context.size() - 1;
      }
      m += (i ? ", " : "") + context[i];
    }
    m += ")";
  }
  return m;
}

}  // namespace zep
