/*
 * Builds a JSON snapshot of the App as it stands at the call and writes it to a file or a stream.
 * runReport gathers the run's state, then walks the scene tree, where reportObject turns each
 * object into one entry. The JSON type keeps insertion order, so the order of the assignments is
 * the order of keys in the output.
 */
#include "backends/runner/run_report.h"

#include <fstream>
#include <ostream>

#include "engine/app/app.h"
#include "engine/scene_io/field_writer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace zep {

using json = nlohmann::ordered_json;

namespace {

json vec3(glm::vec3 v) { return json::array({floatJson(v.x), floatJson(v.y), floatJson(v.z)}); }
json vec2(glm::vec2 v) { return json::array({floatJson(v.x), floatJson(v.y)}); }
// Readers get x, y, width, height by position, so the order is part of the format.
json rect(const Rect& r) {
  return json::array({floatJson(r.x), floatJson(r.y), floatJson(r.width), floatJson(r.height)});
}
json color(Color c) {
  return json::array({floatJson(c.r), floatJson(c.g), floatJson(c.b), floatJson(c.a)});
}

// Depth first, each parent before its children, into one flat array; the nesting survives only in
// each entry's path. Inactive objects are not filtered out.
void walk(App& app, const SceneObject& o, json& out) {
  out.push_back(reportObject(app, o));
  for (const auto& child : o.children()) walk(app, *child, out);
}

}  // namespace

json reportObject(App& app, const SceneObject& o) {
  json entry;
  entry["path"] = o.path();
  entry["active"] = o.activeSelf();
  entry["tag"] = o.tag();
  entry["layer"] = o.layer();
  entry["position"] = vec3(o.transform().position());
  entry["euler"] = vec3(o.transform().eulerAngles());
  json components = json::array();
  for (const auto& c : o.components()) components.push_back(writeComponent(*c));
  entry["components"] = std::move(components);

  const int w = app.input().screenWidth(), h = app.input().screenHeight();
  const auto* image = o.getComponent<UiImage>();
  const auto* text = o.getComponent<UiText>();
  // Image and text share the keys rect, anchor, texture and color, and the image wins when an
  // object has both. The text and fontSize keys are added separately below, so such an object
  // still reports them.
  if (image) {
    entry["rect"] = rect(image->screenRect(w, h));
    entry["anchor"] = vec2(image->anchor());
    entry["texture"] =
        image->texture().name().empty() ? json(nullptr) : json(image->texture().name());
    entry["color"] = color(image->color());
  } else if (text) {
    const glm::vec2 p = text->screenPosition(w, h);
    const glm::vec3 local = o.transform().localPosition();
    // A text is reported as a point: a position of (640, 360) becomes [640, 360, 0, 0].
    entry["rect"] = rect({p.x, p.y, 0, 0});
    // For a text the anchor is the transform's local x and y; z is left out.
    entry["anchor"] = vec2({local.x, local.y});
    entry["texture"] = nullptr;  // a text has no picture; the key is there for every element
    entry["color"] = color(text->color());
  }
  if (text) {
    entry["text"] = text->text();
    entry["fontSize"] = text->fontSize();
  }
  return entry;
}

json runReport(App& app) {
  json r;
  r["scene"] = app.sceneName();
  r["frame"] = app.time().frameCount();
  r["time"] = app.time().time();
  r["unscaledTime"] = app.time().unscaledTime();
  r["timeScale"] = floatJson(app.time().timeScale());
  r["screen"] = json::array({app.input().screenWidth(), app.input().screenHeight()});
  r["platform"] = std::string(platformName(app.device().platform()));
  r["scenesLoaded"] = app.scenesLoaded();
  r["opened"] = app.device().opened();
  r["quit"] = app.device().quitRequested();

  // Started as an explicit object so that no preferences gives {} and not null; the arrays below
  // are started explicitly for the same reason.
  json prefs = json::object();
  for (const auto& [key, value] : app.prefs().all()) {
    // Whatever is not an int is read as a string, and std::get throws on any other type. A new
    // preference type needs its own branch here.
    if (const int* i = std::get_if<int>(&value))
      prefs[key] = *i;
    else
      prefs[key] = std::get<std::string>(value);
  }
  r["prefs"] = std::move(prefs);

  json statics = json::object();
  // An entry without a type is skipped, since the type is dereferenced to read the value at the
  // address. If two share a name, the later one replaces the earlier.
  for (const StaticDesc& s : StaticRegistry::all())
    if (s.type) statics[s.name] = writeFieldValue(s.address, *s.type);
  r["statics"] = std::move(statics);

  r["log"] = app.log().lines();
  r["logDropped"] = app.log().dropped();

  json objects = json::array();
  for (const auto& root : app.roots()) walk(app, *root, objects);
  r["objects"] = std::move(objects);

  json gui = json::array();
  // Entries keep the order of the draw list.
  for (const GuiDraw& d : app.gui().drawList()) {
    json g;
    g["kind"] = d.kind;
    g["rect"] = rect(d.rect);
    g["text"] = d.text;
    g["texture"] = d.texture.empty() ? json(nullptr) : json(d.texture);
    g["fontSize"] = d.fontSize;
    g["depth"] = d.depth;
    gui.push_back(std::move(g));
  }
  r["gui"] = std::move(gui);
  return r;
}

bool writeRunReport(App& app, const std::string& path, std::ostream& out, std::ostream& err) {
  // Replace rather than throw on a log line or text that is not UTF-8.
  const std::string text =
      runReport(app).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (path == "-") {
    // The flush pushes the text out before the stream's state is tested, so a failed write shows
    // in that test.
    out << text << std::flush;
    if (out) return true;
    err << "zepholt: the report cannot be written to standard output\n";
    return false;
  }
  // Closed before it is judged: a full disk shows only when the buffer goes out.
  std::ofstream file(path, std::ios::binary);
  // A failed open needs no test of its own: the write then does nothing, and the stream is still
  // in a failed state at the check below. Binary mode keeps each newline a single byte on every
  // platform.
  file << text;
  file.close();
  if (!file) {
    err << "zepholt: the report '" << path << "' cannot be written\n";
    return false;
  }
  return true;
}

}  // namespace zep
