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
    m += " (";
    for (size_t i = 0; i < context.size(); ++i) m += (i ? ", " : "") + context[i];
    m += ")";
  }
  return m;
}

}  // namespace zep
