// The one error a scene or template file is refused with: the file, the JSON path of the
// offending value (a JSON pointer such as "/objects/3/components/0/fields/time") and the
// reason (a fault of the whole document, such as text that is not JSON, has an empty path
// and gives its line and column in the reason). When the fault sits inside a template, `context`
// says where that template was used, innermost first. what() is the whole message on one line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zep {

class SceneError : public std::runtime_error {
 public:
  SceneError(std::string file, std::string jsonPath, std::string reason,
             std::vector<std::string> context = {});

  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return jsonPath_; }
  const std::string& reason() const { return reason_; }
  const std::vector<std::string>& context() const { return context_; }

  // The same error, noting one more place it was reached through ("template 'Cone' used at
  // scenes/level_1.json /objects/3").
  SceneError within(std::string where) const;

 private:
  static std::string compose(const std::string& file, const std::string& jsonPath,
                             const std::string& reason, const std::vector<std::string>& context);
  std::string file_, jsonPath_, reason_;
  std::vector<std::string> context_;
};

}  // namespace zep
