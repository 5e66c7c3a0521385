// A scene file with every field kind, a template with overrides and references in both
// directions loads into the same objects as the same scene built in code; and what the
// writer writes loads back into the same objects again.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "backends/runner/input_probe.h"
#include "engine/app/app.h"
#include "engine/scene_io/field_writer.h"
#include "engine/scene_io/scene_loader.h"
#include "engine/scene_io/scene_templates.h"
#include "support/harness.h"

namespace sceneio_test {

// Loads one scene from JSON and builds it again by hand, then turns both object trees into JSON
// with the scene writer and compares the results. The component and struct types here exist to
// give the loader and writer each kind of field to handle, alone, nested and in lists. Each app
// needs its picture, and the file-loaded one its template, before the scene arrives. Since the
// written form names references by path, some are also checked by pointer. A second load of the
// written text closes the circle, and the last test uses the shipped content folder.
enum class Gear { Park, Reverse, Neutral, Drive };

// A plain struct, not a component: its static describe lists its fields, which lets it sit inside
// a component's field, here within an optional.
struct Light {
  zep::Color tint;
  bool on = false;
  static void describe(zep::FieldList<Light>& f) {
    f.field("tint", &Light::tint);
    f.field("on", &Light::on);
  }
};

// Nests a reference and a list inside a struct, so references must be resolved below the
// component's top level too, including in a list of these structs.
struct Wheel {
  float radius = 0.5f;
  zep::Ref<zep::SceneObject> hub;
  std::vector<int> spokes;
  static void describe(zep::FieldList<Wheel>& f) {
    f.field("radius", &Wheel::radius);
    f.field("hub", &Wheel::hub);
    f.field("spokes", &Wheel::spokes);
  }
};

class Target : public zep::Behaviour {
  ZEP_COMPONENT(Target)
 public:
  int id = 0;
};

class Kinds : public zep::Behaviour {
  ZEP_COMPONENT(Kinds)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Gear gear = Gear::Park;
  glm::vec2 offset{0, 0};
  glm::vec3 aim{0, 0, 0};
  zep::Color tint;
  zep::Rect area;
  zep::Texture picture;
  zep::Ref<zep::SceneObject> other;
  zep::Ref<Target> partner;
  Wheel wheel;
  std::optional<Light> light;
  // Starts filled, so the null in the file has to clear it; if null were skipped, the old value
  // would remain and the comparison would fail.
  std::optional<Light> noLight = Light{};
  std::vector<float> ratios;
  std::vector<zep::Ref<zep::SceneObject>> stops;
  std::vector<Wheel> spares;
  std::vector<zep::Ref<Target>> partners;
  std::vector<Gear> gears;
  // Starts with an entry for the same reason: an empty list in the file must replace the contents,
  // not append nothing to them.
  std::vector<std::string> names = {"left over"};
  zep::Texture noPicture;
  std::vector<glm::vec2> corners;
  std::vector<glm::vec3> route;
  std::vector<zep::Color> tints;
  std::vector<zep::Rect> areas;
  std::vector<zep::Texture> frames;
};

}  // namespace sceneio_test

// The names follow the enumerators' order, and a file may give either form: "Drive", or 2 for
// Neutral.
ZEP_ENUM(sceneio_test::Gear, "Park", "Reverse", "Neutral", "Drive");

namespace sceneio_test {

// Files use the registered name in quotes, not the class name, as a component's "type" and in
// references and overrides.
ZEP_REGISTER(Target, "SceneIoTarget") { f.field("id", &Target::id); }

ZEP_REGISTER(Kinds, "SceneIoKinds") {
  f.field("flag", &Kinds::flag);
  f.field("count", &Kinds::count);
  f.field("speed", &Kinds::speed);
  f.field("label", &Kinds::label);
  f.field("gear", &Kinds::gear);
  f.field("offset", &Kinds::offset);
  f.field("aim", &Kinds::aim);
  f.field("tint", &Kinds::tint);
  f.field("area", &Kinds::area);
  f.field("picture", &Kinds::picture);
  f.field("other", &Kinds::other);
  f.field("partner", &Kinds::partner);
  f.field("wheel", &Kinds::wheel);
  f.field("light", &Kinds::light);
  f.field("noLight", &Kinds::noLight);
  f.field("ratios", &Kinds::ratios);
  f.field("stops", &Kinds::stops);
  f.field("spares", &Kinds::spares);
  f.field("partners", &Kinds::partners);
  f.field("gears", &Kinds::gears);
  f.field("names", &Kinds::names);
  f.field("noPicture", &Kinds::noPicture);
  f.field("corners", &Kinds::corners);
  f.field("route", &Kinds::route);
  f.field("tints", &Kinds::tints);
  f.field("areas", &Kinds::areas);
  f.field("frames", &Kinds::frames);
}

namespace {

using nlohmann::ordered_json;

// The instance in the scene is renamed "Cone A", so "Cone" in the partner field must come to mean
// Depot/Cone A. The count and partner are not overridden and must survive; the id and the other
// field are replaced.
constexpr const char* kCone = R"({
  // A template's references start at its own root, by the name it has here.
  "name": "Cone",
  "components": [{"type": "SceneIoTarget", "fields": {"id": 5}}],
  "children": [
    {"name": "Tip", "components": [{"type": "SceneIoKinds",
      "fields": {"count": 3, "partner": "Cone", "other": "Cone/Tip"}}]}
  ]
})";

// Rig's references to Depot can be resolved only once the later objects exist. A component
// reference may be a bare path or an object with a component type. An override without "object"
// applies to the template's root, and "Tip" is found below that root. Fields left out keep their
// defaults, as the radius of the second spare does.
constexpr const char* kScene = R"({
  /* Rig refers to Depot, which comes later in the file. */
  "objects": [
    {
      "name": "Rig", "tag": "Player", "layer": 8,
      "position": [1, 2, 3], "euler": [10, 90, 0], "scale": [2, 2, 2],
      "components": [{
        "type": "SceneIoKinds",
        "fields": {
          "flag": true, "count": 42, "speed": 12.5, "label": "Kamyon", "gear": "Drive",
          "offset": [0.25, -4], "aim": [1, 2.5, -3], "tint": "#ff000080", "area": [10, 20, 300, 40],
          "picture": "wheel_icon",
          "other": "Depot/Bay 2",
          "partner": {"object": "Depot", "component": "SceneIoTarget"},
          "wheel": {"radius": 0.75, "hub": "Rig/Axle", "spokes": [1, 2, 3]},
          "light": {"tint": [0, 0, 1], "on": true},
          "noLight": null,
          "ratios": [3.5, 2, 0.1],
          "stops": [{"object": "Depot"}, "Depot/Bay 2", null],
          "spares": [{"radius": 0.5}, {"hub": "Depot"}],
          "partners": ["Depot/Bay 2", "Depot/Cone A"],
          "gears": ["Reverse", 2],
          "names": [],
          "noPicture": null,
          "corners": [[1, 2], [-3, 4.5]],
          "route": [[0, 0, 0], [10, 0, 25]],
          "tints": ["#00ff00", [0, 0, 0, 0.5]],
          "areas": [[0, 0, 64, 32]],
          "frames": ["wheel_icon", null]
        }
      }],
      "children": [{"name": "Axle", "active": false}]
    },
    {
      "name": "Depot",
      "components": [{"type": "SceneIoTarget", "enabled": false, "fields": {"id": 1}}],
      "children": [
        {"name": "Bay 2", "components": [{"type": "SceneIoTarget", "fields": {"id": 2}}]},
        {"template": "Cone", "name": "Cone A", "position": [5, 0, 0], "overrides": [
          {"component": "SceneIoTarget", "fields": {"id": 7}},
          {"object": "Tip", "component": "SceneIoKinds", "enabled": false, "fields": {"other": "Rig"}}
        ]}
      ]
    }
  ]
})";

// Textures are looked up by name in each app's own store, so every app that loads or builds this
// scene needs the picture first.
void addPicture(zep::App& app) {
  app.textures().add("wheel_icon", zep::Image{1, 1, {255, 255, 255, 255}});
}

// The template has to be known before the scene text that uses it is loaded. Returns the app it
// was given.
zep::App& loaded(zep::App& app) {
  addPicture(app);
  app.system<zep::SceneTemplates>().add("Cone", kCone, "prefabs/Cone.json");
  zep::loadSceneText(app, kScene, "scenes/kinds.json");
  return app;
}

// Must mirror kScene with kCone's overrides already applied. A change to a value in either text
// needs the same change here, or the comparison fails.
void buildInCode(zep::App& app) {
  addPicture(app);
  zep::SceneObject& rig = app.createObject("Rig");
  rig.setTag("Player");
  rig.setLayer(8);
  rig.transform().setLocalPosition({1, 2, 3});
  rig.transform().setLocalEulerAngles({10, 90, 0});
  rig.transform().setLocalScale({2, 2, 2});
  // Its fields are filled at the end of the function, because its references need objects that do
  // not exist yet.
  auto& k = rig.addComponent<Kinds>();
  zep::SceneObject& axle = app.createObject("Axle", &rig);
  axle.setActive(false);

  zep::SceneObject& depot = app.createObject("Depot");
  auto& depotTarget = depot.addComponent<Target>();
  depotTarget.id = 1;
  depotTarget.setEnabled(false);
  zep::SceneObject& bay = app.createObject("Bay 2", &depot);
  bay.addComponent<Target>().id = 2;
  // Made as an ordinary object with no template, so equality also shows that an instance in a file
  // expands into plain objects.
  zep::SceneObject& cone = app.createObject("Cone A", &depot);
  cone.transform().setLocalPosition({5, 0, 0});
  auto& coneTarget = cone.addComponent<Target>();
  coneTarget.id = 7;
  zep::SceneObject& tip = app.createObject("Tip", &cone);
  auto& tipKinds = tip.addComponent<Kinds>();
  // This and the partner come from the template itself; the reference to Rig and the disabled
  // state below come from the scene's override.
  tipKinds.count = 3;
  tipKinds.partner = &coneTarget;
  tipKinds.other = &rig;
  tipKinds.setEnabled(false);

  k.flag = true;
  k.count = 42;
  k.speed = 12.5f;
  k.label = "Kamyon";
  k.gear = Gear::Drive;
  k.offset = {0.25f, -4};
  k.aim = {1, 2.5f, -3};
  // The alpha byte 0x80 is 128 of 255, about 0.502, so writing 0.5 here would not match the file.
  k.tint = {1, 0, 0, 128 / 255.0f};
  k.area = {10, 20, 300, 40};
  k.picture = app.textures().load("wheel_icon");
  k.other = &bay;
  k.partner = &depotTarget;
  k.wheel.radius = 0.75f;
  k.wheel.hub = &axle;
  k.wheel.spokes = {1, 2, 3};
  k.light = Light{{0, 0, 1, 1}, true};
  k.noLight.reset();
  k.ratios = {3.5f, 2, 0.1f};
  // A null in a list keeps its place, so there are three stops and the last is empty.
  k.stops = {zep::Ref<zep::SceneObject>(&depot), zep::Ref<zep::SceneObject>(&bay), nullptr};
  // Both wheels start with the default radius of 0.5, which matches the first spare's written
  // value and the second's missing one.
  k.spares.resize(2);
  k.spares[1].hub = &depot;
  k.partners = {zep::Ref<Target>(bay.getComponent<Target>()), zep::Ref<Target>(&coneTarget)};
  k.gears = {Gear::Reverse, Gear::Neutral};
  k.names.clear();
  k.corners = {{1, 2}, {-3, 4.5f}};
  k.route = {{0, 0, 0}, {10, 0, 25}};
  // "#00ff00" has no alpha digits and must load as fully opaque.
  k.tints = {{0, 1, 0, 1}, {0, 0, 0, 0.5f}};
  k.areas = {{0, 0, 64, 32}};
  k.frames = {app.textures().load("wheel_icon"), zep::Texture()};
}

// Walks the roots in order into an ordered JSON array. Equality of ordered objects depends on key
// order, so a difference in object or field order fails the tests too.
ordered_json written(const zep::App& app) {
  ordered_json roots = ordered_json::array();
  for (const auto& r : app.roots()) roots.push_back(zep::writeObjectTree(*r));
  return roots;
}

TEST(SceneFile, EveryFieldKindLoadsAsTheSameSceneBuiltInCode) {
  zep::App fromFile(zep::test::testConfig());
  loaded(fromFile);
  zep::App inCode(zep::test::testConfig());
  buildInCode(inCode);

  const ordered_json a = written(fromFile), b = written(inCode);
  EXPECT_EQ(a, b) << "from the file:\n" << a.dump(1) << "\nin code:\n" << b.dump(1);

  // The comparison goes through paths; check that the references hold the very objects.
  zep::SceneObject* rig = fromFile.findPath("Rig");
  // Stops the test before a missing object is dereferenced below.
  ASSERT_NE(rig, nullptr);
  auto* k = rig->getComponent<Kinds>();
  ASSERT_NE(k, nullptr);
  // Compares addresses: a reference to a different object that happened to be written alike would
  // pass the JSON comparison but not this.
  EXPECT_EQ(k->partner.tryGet(), fromFile.findPath("Depot")->getComponent<Target>());
  EXPECT_EQ(k->wheel.hub.tryGet(), fromFile.findPath("Rig/Axle"));
  EXPECT_TRUE(k->picture.present());
  auto* tip = fromFile.findPath("Depot/Cone A/Tip")->getComponent<Kinds>();
  EXPECT_EQ(tip->partner.tryGet(), fromFile.findPath("Depot/Cone A")->getComponent<Target>())
      << "a template's own reference follows its root's new name";
  EXPECT_EQ(tip->other.tryGet(), rig) << "an override's reference is resolved in the scene";
}

TEST(SceneFile, WhatTheWriterWritesLoadsBackTheSame) {
  zep::App first(zep::test::testConfig());
  loaded(first);
  const ordered_json roots = written(first);

  zep::App second(zep::test::testConfig());
  // Only the picture is added, not the Cone template, so the written text must carry the cone's
  // objects in full.
  addPicture(second);
  const std::string text = ordered_json{{"objects", roots}}.dump();
  zep::loadSceneText(second, text, "written.json");
  // Compares the second writing with the first, so anything the writer drops or the loader changes
  // on the way shows up here.
  EXPECT_EQ(written(second), roots);
}

TEST(SceneFile, ContentScenesRegisterByFileNameAndTemplatesComeFromPrefabs) {
  (void)zep::InputProbe::staticType();  // the fixture uses it; keeps it linked in
  zep::App app(zep::test::testConfig());
  // Registering the folder makes its scenes known by name and also points the template store at
  // its prefabs folder, which the next checks confirm.
  ASSERT_GE(zep::registerContentScenes(app, ZEPHOLT_CONTENT_DIR), 1);
  EXPECT_TRUE(app.hasScene("runner_fixture"));
  EXPECT_EQ(app.system<zep::SceneTemplates>().directory(),
            std::string(ZEPHOLT_CONTENT_DIR) + "/prefabs");
  // The load runs at once and returns whether it worked; the stored error explains a failure.
  ASSERT_TRUE(app.loadSceneNow("runner_fixture")) << app.lastSceneError();
  EXPECT_NE(app.findPath("Canvas/Button"), nullptr);
}

}  // namespace
}  // namespace sceneio_test
