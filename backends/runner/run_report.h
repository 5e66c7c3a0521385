// The report of a run: what the App's state is when a headless run ends, as JSON.
//
// { "scene", "frame", "time", "unscaledTime", "timeScale", "screen": [W, H], "platform",
//   "scenesLoaded": [names], "opened": [uris], "quit",
//   "prefs": {key: value}            (integers as numbers, strings as strings)
//   "statics": {"Class.field": value} (every game static registered for the app run)
//   "log": [lines], "logDropped": n   (the newest lines kept in memory; n older ones fell out)
//   "objects": [{"path", "active", "tag", "layer", "position", "euler",
//                "components": [{"type", "enabled", "fields": {name: value}}],
//                 …and for screen elements "rect", "anchor", "texture", "color", and for
//                 texts "text", "fontSize" too}],
//   "gui": [{"kind", "rect", "text", "texture", "fontSize", "depth"}] }
//
// Objects are listed depth-first in scene order; "active" is the object's own flag,
// "position" and "euler" are world values. Field values use the scene writer's forms
// (field_writer.h), so every registered field is there. A screen element's "rect" is its
// rectangle on the screen in pixels (origin bottom-left) and "anchor" its anchor point as
// screen fractions; a text's rect is its anchor point with no size and its texture null. "gui" is
// the last repaint pass, rectangles in GUI pixels (origin top-left).
#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace zep {

class App;
class SceneObject;

nlohmann::ordered_json runReport(App& app);
// Writes the report to `path` ("-": `out`), text that is not UTF-8 replaced; false with a
// message on `err` when the file cannot be written.
bool writeRunReport(App& app, const std::string& path, std::ostream& out, std::ostream& err);
// One entry of "objects" (without its children).
nlohmann::ordered_json reportObject(App& app, const SceneObject& object);

}  // namespace zep
