#include "engine/scene_io/scene_templates.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene_io/quoted_input.h"
#include "engine/scene_io/scene_error.h"

namespace zep {

using nlohmann::json;

json parseSceneJson(std::string_view text, const std::string& file) {
  try {
    return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                       /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    // The library says "[json.exception.parse_error.101] parse error at line 3, column 5:
    // syntax error …"; keep the position and the explanation, not the library's prefix.
    // A number too large for any number type is refused the same way, without a position
    // ("[json.exception.out_of_range.406] number overflow parsing '1e999'").
    std::string what = e.what();
    const size_t at = what.find(" at line ");
    if (at != std::string::npos)
      what = what.substr(at);
    else if (const size_t colon = what.find("] "); colon != std::string::npos)
      what = ": " + what.substr(colon + 2);
    // The library quotes the token it read last, which is the file's own text.
    throw SceneError(file, "", "not valid JSON" + quotedInput(what, 2 * kQuotedInputChars));
  }
}

json readSceneJsonFile(const std::string& path) {
  // A folder opens as a stream on Linux and then reads as nothing; say what it is.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw SceneError(path, "", "the file cannot be read: it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path, "", "the file cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SceneError(path, "", "the file cannot be read");
  return parseSceneJson(text.str(), path);
}

void SceneTemplates::add(std::string name, std::string_view jsonText, std::string file) {
  if (file.empty()) file = "<template " + name + ">";
  auto doc = std::make_unique<Document>();
  doc->root = parseSceneJson(jsonText, file);
  doc->file = std::move(file);
  docs_[std::move(name)] = std::move(doc);
}

const SceneTemplates::Document* SceneTemplates::find(std::string_view name) {
  if (auto it = docs_.find(name); it != docs_.end()) return it->second.get();
  // Only plain names: a template name never reaches outside the template folder.
  if (dir_.empty() || name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
      name == "." || name == "..")
    return nullptr;
  const std::string path = dir_ + "/" + std::string(name) + ".json";
  if (!std::ifstream(path)) return nullptr;
  auto doc = std::make_unique<Document>();
  doc->root = readSceneJsonFile(path);
  doc->file = path;
  return docs_.emplace(std::string(name), std::move(doc)).first->second.get();
}

bool SceneTemplates::has(std::string_view name) {
  try {
    return find(name) != nullptr;
  } catch (const std::exception&) {
    return true;  // it exists; using it will report why it cannot be read
  }
}

}  // namespace zep
