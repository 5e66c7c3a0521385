// Scene and template files: the input is a scene file, loaded through the real loader into
// a fresh App that knows the content templates and every component type, the game's and
// the engine's. Text after a first NUL byte (which no JSON text holds) is a template named
// "fuzzed" that the scene may instantiate, itself included.
//
// A scene is either refused with one SceneError (a file, a reason, on one line of text) and
// nothing of it joins the App — also when it nests past the loader's depth limit or would
// build too many objects — or it is built: one root per entry of its "objects", and every value
// read into a field is a value the field can hold (finite numbers), and its first frames play.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/app.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"
#include "fuzz/fuzz_check.h"

namespace zepfuzz {

enum class Mode { Off, On, Auto };

// A record of fields, held once (optional) and in a list by the probe.
struct Spot {
  std::string name;
  glm::vec3 at{0, 0, 0};
  float weight = 1;
  zep::Ref<zep::SceneObject> target;
  static void describe(zep::FieldList<Spot>& f) {
    f.field("name", &Spot::name);
    f.field("at", &Spot::at);
    f.field("weight", &Spot::weight);
    f.field("target", &Spot::target);
  }
};

// A component with a field of every kind the loader reads.
class FuzzProbe : public zep::Behaviour {
  ZEP_COMPONENT(FuzzProbe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Mode mode = Mode::Off;
  glm::vec2 size{0, 0};
  glm::vec3 aim{0, 0, 0};
  zep::Color tint;
  zep::Rect area;
  zep::Texture picture;
  zep::Ref<zep::SceneObject> other;
  zep::Ref<FuzzProbe> peer;
  std::vector<int> list;
  std::vector<float> weights;
  std::vector<zep::Ref<zep::SceneObject>> links;
  std::optional<Spot> spot;
  std::vector<Spot> spots;

  // Every number the file could have set.
  bool finite() const {
    auto ok = [](float v) { return std::isfinite(v); };
    auto spotOk = [&](const Spot& s) {
      return ok(s.at.x) && ok(s.at.y) && ok(s.at.z) && ok(s.weight);
    };
    bool all = ok(speed) && ok(size.x) && ok(size.y) && ok(aim.x) && ok(aim.y) && ok(aim.z) &&
               ok(tint.r) && ok(tint.g) && ok(tint.b) && ok(tint.a) && ok(area.x) && ok(area.y) &&
               ok(area.width) && ok(area.height) && (!spot || spotOk(*spot));
    for (float w : weights) all = all && ok(w);
    for (const Spot& s : spots) all = all && spotOk(s);
    return all;
  }
};

}  // namespace zepfuzz

ZEP_ENUM(zepfuzz::Mode, "Off", "On", "Auto");

namespace zepfuzz {

ZEP_REGISTER(FuzzProbe, "FuzzProbe") {
  f.field("flag", &FuzzProbe::flag);
  f.field("count", &FuzzProbe::count);
  f.field("speed", &FuzzProbe::speed);
  f.field("label", &FuzzProbe::label);
  f.field("mode", &FuzzProbe::mode);
  f.field("size", &FuzzProbe::size);
  f.field("aim", &FuzzProbe::aim);
  f.field("tint", &FuzzProbe::tint);
  f.field("area", &FuzzProbe::area);
  f.field("picture", &FuzzProbe::picture);
  f.field("other", &FuzzProbe::other);
  f.field("peer", &FuzzProbe::peer);
  f.field("list", &FuzzProbe::list);
  f.field("weights", &FuzzProbe::weights);
  f.field("links", &FuzzProbe::links);
  f.field("spot", &FuzzProbe::spot);
  f.field("spots", &FuzzProbe::spots);
}

namespace {

const std::string kFile = "fuzz.json";

void checkTree(const zep::SceneObject& object) {
  for (const auto& c : object.components())
    if (const auto* probe = dynamic_cast<const FuzzProbe*>(c.get()))
      ZEP_FUZZ_CHECK(probe->finite(), "numbers read into fields are finite");
  for (const auto& child : object.children()) checkTree(*child);
}

}  // namespace

}  // namespace zepfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view scene = input.substr(0, split);

  zep::AppConfig config;
  config.inMemoryPrefs = true;
  zep::App app(config);
  zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR);
  if (split != std::string_view::npos) {
    try {
      app.system<zep::SceneTemplates>().add("fuzzed", input.substr(split + 1), "fuzzed.json");
    } catch (const zep::SceneError& e) {
      ZEP_FUZZ_CHECK(e.file() == "fuzzed.json", "a template that is not JSON names its file");
      return 0;
    }
  }

  try {
    zep::loadSceneText(app, scene, zepfuzz::kFile);
  } catch (const zep::SceneError& e) {
    if (std::getenv("ZEPHOLT_FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", e.what());
    ZEP_FUZZ_CHECK(!e.file().empty() && !e.reason().empty(), "a refusal names a file and a reason");
    const std::string_view what = e.what();
    ZEP_FUZZ_CHECK(std::none_of(what.begin(), what.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                   "a refusal is one line of text: the file's text is quoted escaped");
    ZEP_FUZZ_CHECK(app.roots().empty(), "a refused scene builds nothing");
    return 0;
  }
  // Built: the text was a scene, so it parses, and each of its entries is one root.
  const auto doc = nlohmann::json::parse(scene, nullptr, false, true);
  ZEP_FUZZ_CHECK(doc.is_object() && doc.contains("objects"), "only a scene is built");
  ZEP_FUZZ_CHECK(doc["objects"].size() == app.roots().size(), "each entry is one root");
  for (const auto& root : app.roots()) zepfuzz::checkTree(*root);

  // What a scene's values do once it runs is part of reading it: a few frames (starts,
  // fixed steps with physics, updates, the GUI) must play without a fault.
  zep::FrameInput in;
  in.deltaTime = 1.0f / 30.0f;
  for (int i = 0; i < 3; ++i) app.frame(in);
  return 0;
}
