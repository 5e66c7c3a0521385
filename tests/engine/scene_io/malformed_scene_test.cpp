// Malformed scenes and templates are refused with one message naming the file, the JSON
// path and the reason, and a refused scene builds nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/app/app.h"
#include "engine/scene_io/scene_error.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

namespace sceneio_bad {

enum class Mode { Off, On };

// Carries one field for each kind of JSON value the cases get wrong, so a case can aim at a single
// conversion: bool, int, enum, vector, colour, list, and references to an object or to a
// component.
class Part : public zep::Behaviour {
  ZEP_COMPONENT(Part)
 public:
  static int awakened;
  bool flag = false;
  int count = 0;
  Mode mode = Mode::Off;
  glm::vec3 aim{0, 0, 0};
  zep::Color tint;
  zep::Ref<zep::SceneObject> other;
  // Holds a component, not an object. A plain path such as "B" names the object, and the Part is
  // looked up on it, so the reference is refused when B exists but has none.
  zep::Ref<Part> peer;
  std::vector<int> list;
  void awake() override { ++awakened; }
};
int Part::awakened = 0;

// A registered type without fields, for the cases that need a component that exists but is the
// wrong one, such as a "peer" that asks for SceneIoPlain.
class Plain : public zep::Behaviour {
  ZEP_COMPONENT(Plain)
};

}  // namespace sceneio_bad

// The names stand in the order of the enumerators, so "Off" is 0 and "On" is 1. Text is matched
// against them, and their number sets the limit for numeric values: with two names, 2 is refused
// as outside 0..1.
ZEP_ENUM(sceneio_bad::Mode, "Off", "On");

namespace sceneio_bad {

// The strings registered here, not the C++ names, are what scenes write and messages quote.
// Renaming one changes the text that kCases expects, as in "unknown field 'speed' of SceneIoPart".
ZEP_REGISTER(Part, "SceneIoPart") {
  f.field("flag", &Part::flag);
  f.field("count", &Part::count);
  f.field("mode", &Part::mode);
  f.field("aim", &Part::aim);
  f.field("tint", &Part::tint);
  f.field("other", &Part::other);
  f.field("peer", &Part::peer);
  f.field("list", &Part::list);
}
ZEP_REGISTER(Plain, "SceneIoPlain") {}

namespace {

struct Case {
  // Also becomes the test's name, with each character that is not a letter or digit turned into
  // '_', so names have to differ after that too.
  const char* name;
  const char* scene;
  const char* message;  // the whole message
};

// One object "A" with one SceneIoPart, whose fields are `fields`.
#define PART(fields) \
  R"({"objects": [{"name": "A", "components": [{"type": "SceneIoPart", "fields": )" fields "}]}]}"

// PART works by joining adjacent string literals, so its argument has to be a literal. It puts the
// fields in the first component of the first object, and indexes in a path count from 0: the "2"
// in "aim": [1, "2", 3] is reported at /objects/0/components/0/fields/aim/1. Numbers are refused
// at different stages: 1e999 overflows even a double, so the parser rejects it without a path,
// while -1e39 parses but is beyond the float limit of about 3.4e38 and gets one. The template
// cases rely on the templates that the test body adds.
const Case kCases[] = {
    {"not json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "s.json: not valid JSON at line 2, column 16: syntax error while parsing object key - "
     "unexpected "
     "'}'; expected string literal"},
    {"number too large for any type", PART(R"({"aim": [1e999, 0, 0]})"),
     "s.json: not valid JSON: number overflow parsing '1e999'"},
    {"not a scene", "[]", "s.json: a scene is an object {\"objects\": [...]}, got an empty array"},
    {"no objects", "{}", "s.json: a scene needs an \"objects\" array"},
    {"unknown top key", R"({"objects": [], "name": "x"})",
     "s.json: /name: unknown key 'name' (a scene has \"objects\")"},
    {"object without a name", R"({"objects": [{"tag": "x"}]})",
     "s.json: /objects/0: an object needs a \"name\""},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     "s.json: /objects/0/colour: unknown key 'colour' of an object"},
    {"name with a slash", R"({"objects": [{"name": "A/B"}]})",
     "s.json: /objects/0/name: an object name cannot contain '/' (paths use it)"},
    {"short position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "s.json: /objects/0/position: expected [x, y, z], got an array of 2"},
    {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "s.json: /objects/0/components/0/type: unknown component type 'Nope'"},
    {"unknown field", PART(R"({"speed": 1})"),
     "s.json: /objects/0/components/0/fields/speed: unknown field 'speed' of SceneIoPart"},
    {"bool as text", PART(R"({"flag": "yes"})"),
     "s.json: /objects/0/components/0/fields/flag: expected true or false, got the string \"yes\""},
    {"fractional int", PART(R"({"count": 1.5})"),
     "s.json: /objects/0/components/0/fields/count: expected an integer, got the number 1.5"},
    {"int out of range", PART(R"({"count": 3000000000})"),
     "s.json: /objects/0/components/0/fields/count: the integer 3000000000 is out of range"},
    {"unknown enum member", PART(R"({"mode": "Auto"})"),
     "s.json: /objects/0/components/0/fields/mode: 'Auto' is not one of Off, On"},
    {"enum number out of range", PART(R"({"mode": 2})"),
     "s.json: /objects/0/components/0/fields/mode: the enum value 2 is out of range 0..1"},
    {"number beyond a float", PART(R"({"aim": [1, -1e39, 3]})"),
     "s.json: /objects/0/components/0/fields/aim/1: the number -1e+39 is out of range"},
    {"vector element", PART(R"({"aim": [1, "2", 3]})"),
     "s.json: /objects/0/components/0/fields/aim/1: expected a number, got the string \"2\""},
    {"bad colour", PART(R"({"tint": "#12345"})"),
     "s.json: /objects/0/components/0/fields/tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", "
     "got the "
     "string \"#12345\""},
    {"array element", PART(R"({"list": [1, true]})"),
     "s.json: /objects/0/components/0/fields/list/1: expected an integer, got true"},
    {"reference to nothing", PART(R"({"other": "A/Wheel"})"),
     "s.json: /objects/0/components/0/fields/other: no object 'A/Wheel': 'A' has no child 'Wheel'"},
    {"reference to no root", PART(R"({"other": "Canvas/Gas"})"),
     "s.json: /objects/0/components/0/fields/other: no object 'Canvas/Gas': there is no root "
     "object 'Canvas'"},
    {"component missing there",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneIoPart", "fields": {"peer": "B"}}]},
                     {"name": "B", "components": [{"type": "SceneIoPlain"}]}]})",
     "s.json: /objects/0/components/0/fields/peer: object 'B' has no SceneIoPart component"},
    {"named component of another type",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneIoPart",
           "fields": {"peer": {"object": "B", "component": "SceneIoPlain"}}}]},
         {"name": "B", "components": [{"type": "SceneIoPlain"}]}]})",
     "s.json: /objects/0/components/0/fields/peer: the field holds a SceneIoPart, and "
     "'SceneIoPlain' is not "
     "one"},
    {"reference of the wrong kind", PART(R"({"other": 3})"),
     "s.json: /objects/0/components/0/fields/other: expected an object path or null, got the "
     "number 3"},
    {"reference with an unknown key", PART(R"({"other": {"path": "A"}})"),
     "s.json: /objects/0/components/0/fields/other/path: unknown key 'path' (an object reference "
     "has \"object\")"},
    {"reference to an unknown component type",
     PART(R"({"peer": {"object": "A", "component": "Nope"}})"),
     "s.json: /objects/0/components/0/fields/peer/component: unknown component type 'Nope'"},
    {"enabled as a number",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneIoPlain", "enabled": 1}]}]})",
     "s.json: /objects/0/components/0/enabled: expected true or false, got the number 1"},
    {"unknown template", R"({"objects": [{"template": "Nope"}]})",
     "s.json: /objects/0/template: unknown template 'Nope'"},
    {"overrides without a template", R"({"objects": [{"name": "A", "overrides": []}]})",
     "s.json: /objects/0/overrides: \"overrides\" belong to a template instance (an entry with "
     "\"template\")"},
    {"override of a missing child",
     R"({"objects": [{"template": "Crate", "overrides": [{"object": "Lid"}]}]})",
     "s.json: /objects/0/overrides/0/object: template 'Crate' has no object 'Lid'"},
    {"override of a missing component",
     R"({"objects": [{"template": "Crate", "overrides": [{"component": "SceneIoPlain", "fields": {}}]}]})",
     "s.json: /objects/0/overrides/0/component: object 'Crate' of template 'Crate' has no "
     "component "
     "'SceneIoPlain'"},
    {"override of an unknown field",
     R"({"objects": [{"template": "Crate", "overrides": [{"component": "SceneIoPart", "fields": {"size": 1}}]}]})",
     "s.json: /objects/0/overrides/0/fields/size: unknown field 'size' of SceneIoPart"},
    {"fault inside a template",
     R"({"objects": [{"name": "Yard", "children": [{"template": "Broken"}]}]})",
     "prefabs/Broken.json: /components/0/fields/count: expected an integer, got the string "
     "\"many\" "
     "(template 'Broken' used at s.json /objects/0/children/0/template)"},
    {"templates in a cycle", R"({"objects": [{"template": "Ping"}]})",
     "prefabs/Pong.json: /children/0/template: templates are instantiated in a cycle: Ping -> Pong "
     "-> Ping "
     "(template 'Pong' used at prefabs/Ping.json /children/0/template, template 'Ping' used at "
     "s.json "
     "/objects/0/template)"},
    // Values no body or shape can have.
    {"negative mass",
     R"({"objects": [{"name": "A", "components": [{"type": "RigidBody", "fields": {"mass": -1}}]}]})",
     "s.json: /objects/0/components/0/fields/mass: 'mass' must be at least 0, got -1"},
    {"box of size 0",
     R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 0, 1]}}]}]})",
     "s.json: /objects/0/components/0/fields/size: 'size' must be greater than 0, got 0"},
    {"negative radius",
     R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "fields": {"radius": -0.5}}]}]})",
     "s.json: /objects/0/components/0/fields/radius: 'radius' must be greater than 0, got -0.5"},
    {"radius near the float limit",
     R"({"objects": [{"name": "A", "components": [{"type": "WheelContact", "fields": {"radius": 3e38}}]}]})",
     "s.json: /objects/0/components/0/fields/radius: 'radius' must be at most 1e+06, got 3e+38"},
    {"mesh vertex near the float limit",
     R"({"objects": [{"name": "A", "components": [{"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 1e30, 0]]}}]}]})",
     "s.json: /objects/0/components/0/fields/vertices: 'vertices' must be at most 1e+06, got "
     "1e+30"},
    {"scale 0", R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
     "s.json: /objects/0/scale: a scale of 0 flattens the object to nothing"},
    {"scale near the float limit", R"({"objects": [{"name": "A", "scale": [1, 1, -1e30]}]})",
     "s.json: /objects/0/scale: a scale beyond 1e+06 is not a real object"},
    // Text from the file is quoted escaped: a NUL or a carriage return reaches no log raw.
    {"control characters in a name",
     R"({"objects": [{"name": "A", "components": [{"type": "Box\u0000Collider\r"}]}]})",
     "s.json: /objects/0/components/0/type: unknown component type 'Box\\u0000Collider\\r'"},
    {"control characters in a key", R"({"objects": [{"name": "A", "a\nb\\": 1}]})",
     "s.json: /objects/0/a\\nb\\\\: unknown key 'a\\nb\\\\' of an object"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MalformedScene : public testing::TestWithParam<Case> {};

TEST_P(MalformedScene, IsRefusedWithFilePathAndReason) {
  zep::App app(zep::test::testConfig());
  auto& templates = app.system<zep::SceneTemplates>();
  // The text is given directly, and the last argument is the file name that messages quote. Crate
  // has no fault of its own, so a case that overrides it fails on the override.
  templates.add("Crate", R"({"components": [{"type": "SceneIoPart"}]})", "prefabs/Crate.json");
  // This call stands outside the try block, so it must accept the bad count: the fault is reported
  // when a scene uses the template, along with the place of use.
  templates.add("Broken",
                R"({"components": [{"type": "SceneIoPart", "fields": {"count": "many"}}]})",
                "prefabs/Broken.json");
  // Ping is added before Pong exists, so names are resolved on use. From a scene that uses Ping
  // the chain goes Ping, Pong, Ping, and the fault is reported in Pong.json, at the child that
  // closes the loop.
  templates.add("Ping", R"({"children": [{"template": "Pong"}]})", "prefabs/Ping.json");
  templates.add("Pong", R"({"children": [{"template": "Ping"}]})", "prefabs/Pong.json");
  try {
    zep::loadSceneText(app, GetParam().scene, "s.json");
    FAIL() << "the scene was accepted";
  } catch (const zep::SceneError& e) {
    // Compared as a whole, so a change of wording, path or number format in the loader has to be
    // made in kCases as well.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
  EXPECT_TRUE(app.roots().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedScene, testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  // gtest accepts only letters, digits and '_' in these names, so "scale 0" becomes "scale_0". The
  // cast is needed because isalnum is undefined for a negative char.
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(MalformedSceneLoad, RefusedSceneBuildsNothingAndTheAppSaysWhy) {
  zep::App app(zep::test::testConfig());
  Part::awakened = 0;
  // Everything is fine up to the last object's reference.
  app.registerScene("half", [](zep::App& a) {
    // A is valid and comes first; B's "other" names a root that is not there. loadSceneNow turns
    // the exception thrown here into a false result and keeps its message for lastSceneError().
    zep::loadSceneText(a, R"({"objects": [
        {"name": "A", "components": [{"type": "SceneIoPart"}]},
        {"name": "B", "components": [{"type": "SceneIoPart", "fields": {"other": "C"}}]}]})",
                       "half.json");
  });
  EXPECT_FALSE(app.loadSceneNow("half"));
  EXPECT_TRUE(app.roots().empty());
  // Waking objects as they are built would leave 1 here from A, so awake() has to wait until the
  // whole scene is accepted.
  EXPECT_EQ(Part::awakened, 0) << "nothing of a refused scene wakes";
  EXPECT_EQ(app.lastSceneError(),
            "half.json: /objects/1/components/0/fields/other: no object 'C': there is no root "
            "object 'C'");
}

TEST(MalformedSceneLoad, TemplateFilesAreReadFromTheFolderAndRefusedAlike) {
  const zep::test::ScratchDir scratch("sceneio_templates");
  const std::string dir = scratch.str();
  {
    // The temporary stream closes at the end of the statement, so the whole text is written out
    // before a template is read.
    std::ofstream(dir + "/Good.json")
        << R"({"components": [{"type": "SceneIoPart", "fields": {"count": 4}}]})";
    // The text breaks off after nine characters, which is why the error is expected at column 10.
    std::ofstream(dir + "/Bad.json") << "{\"name\": ";
  }
  zep::App app(zep::test::testConfig());
  // A template name is now looked up in this folder with ".json" added, so "Good" is read from
  // Good.json.
  app.system<zep::SceneTemplates>().setDirectory(dir);
  zep::SceneObject& good = zep::instantiateTemplate(app, "Good");
  EXPECT_EQ(good.name(), "Good") << "a template's root is named after it unless it says otherwise";
  EXPECT_EQ(good.getComponent<Part>()->count, 4);
  try {
    zep::buildTemplate(app, "Bad");
    FAIL();
  } catch (const zep::SceneError& e) {
    EXPECT_EQ(e.file(), dir + "/Bad.json");
    EXPECT_NE(std::string(e.what()).find("not valid JSON at line 1, column 10"), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(zep::buildTemplate(app, "../Good"), zep::SceneError)
      << "names never reach outside the folder";
  // On Linux a folder can be opened as a file stream and fails only on reading, so without a check
  // of its own it could look like an empty file. The expected text shows that it is told apart.
  std::filesystem::create_directories(dir + "/Folder.json");
  try {
    zep::buildTemplate(app, "Folder");
    FAIL();
  } catch (const zep::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace sceneio_bad
