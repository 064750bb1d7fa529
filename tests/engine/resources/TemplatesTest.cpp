/*
 * Checks how JSON templates become node trees: field values, poses, nested templates with
 * overrides, references, wake order and caching. Most tests write asset files or parse inline
 * JSON, instantiate through store_ and inspect the nodes that result. References and overrides are
 * settled before the components of active nodes wake, and the probes record what they saw at that
 * moment so that the order can be checked. Parsed files are cached by the store, while each
 * instantiation builds new nodes.
 */
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Layers.h"
#include "engine/resources/TemplateError.h"

namespace qvtest {
namespace {

using nlohmann::json;

// Compares each axis with an absolute tolerance, since rotated vectors and Euler angles carry
// float rounding.
void ExpectVec(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A button widget with a label, and a window made of two buttons: the shape of every window in the game.
constexpr const char* kButton = R"({
  "name": "Button", "layer": "UI",
  "transform": {"position": [0, 0, 0], "rotation": [0, 0, 10], "scale": [2, 1, 1]},
  "components": [{"type": "Probe", "text": "button", "label": "Label", "target": "."}],
  "children": [{"name": "Label", "components": [{"type": "Label", "text": "?"}]}]
})";

// Both children are instances of the same widget under new names. Quit starts inactive, which
// delays its waking, and its second override uses the path "." to reach the root of the instance
// itself.
constexpr const char* kWindow = R"({
  "name": "Window",
  "children": [
    {"template": "Prefab/Widgets/Button", "name": "Start", "transform": {"position": [0, -200, 0]},
     "overrides": [{"path": "Label", "type": "Label", "fields": {"text": "开始", "color": "#ff000080"}}]},
    {"template": "Prefab/Widgets/Button", "name": "Quit", "active": false,
     "overrides": [{"path": "Label", "type": "Label", "fields": {"text": "退出"}},
                   {"path": ".", "type": "Probe", "fields": {"target": "/Start/Label", "count": 7}}]}
  ]
})";

TEST_F(TemplateTest, SetsEveryKindOfFieldNodeSettingAndPose) {
  // The count is written as 3.0 to show that a whole-valued float is accepted for an integer
  // field. The single number for scale stands for all three axes.
  const json t = json::parse(R"({
    "name": "Root", "tag": "Player", "layer": "Floor", "active": true,
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
    "components": [{"type": "Probe", "enabled": false, "flag": true, "count": 3.0, "fillAmount": 0.25,
                    "text": "嗨", "size": [1, 2], "offset": [1, 2, 3], "color": "#336699", "mode": 2,
                    "spin": [0, 45, 0], "ids": [1, 2], "weights": [0.5], "names": ["a", "b"],
                    "points": [[1, 0, 0], [0, 1, 0]]}],
    "children": [{"name": "Off", "active": false, "transform": {"scale": [1, 2, 3]}}]
  })");
  Node* root = Templates::InstantiateValue(store_, t, &scene_.Root(), "inline");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(scene_.TopLevel(0), root);
  EXPECT_EQ(root->Tag(), "Player");
  EXPECT_EQ(root->Layer(), Layers::NameToLayer("Floor"));
  ExpectVec(root->GetTransform().LocalPosition(), {1, 2, 3});
  // A yaw of 90 degrees turns the forward axis from +Z to +X.
  ExpectVec(root->GetTransform().Forward(), {1, 0, 0});
  ExpectVec(root->GetTransform().LocalScale(), {2, 2, 2});
  Node* off = root->Find("Off");
  // Fatal checks guard the pointers that are dereferenced right after them.
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->ActiveSelf());
  ExpectVec(off->GetTransform().LocalScale(), {1, 2, 3});

  auto* p = root->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Enabled());
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->fillAmount, 0.25f);
  EXPECT_EQ(p->text, "嗨");
  EXPECT_EQ(p->size, Vec2(1, 2));
  EXPECT_EQ(p->offset, Vec3(1, 2, 3));
  // In "#336699" red is 0x33, or 51 / 255 = 0.2, and blue is 0x99, or 153 / 255 = 0.6. With six
  // digits alpha becomes 1.
  EXPECT_NEAR(p->color.r, 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(p->color.b, 0x99 / 255.0f, 1e-6f);
  EXPECT_EQ(p->color.a, 1.0f);
  EXPECT_EQ(p->mode, Mode::Fly);
  // A yaw of 45 degrees splits the Z axis evenly between X and Z, and sin 45 = cos 45 = 0.7071.
  ExpectVec(p->spin * Vec3(0, 0, 1), {0.70710678f, 0, 0.70710678f});
  EXPECT_EQ(p->ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->weights, (std::vector<float>{0.5f}));
  EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(p->points.size(), 2u);
  EXPECT_EQ(p->points[1], Vec3(0, 1, 0));
}

TEST_F(TemplateTest, FieldsNamedLikeReservedKeysAreSetThroughTheFieldsObject) {
  // The key "type" already names the component class, so a field with that name can be set only
  // inside "fields". Fields given beside it and inside it are both applied.
  const json t = json::parse(R"({"name": "n", "components": [
    {"type": "Label", "text": "top", "fields": {"type": 3, "color": "#00ff00"}}]})");
  Node* n = Templates::InstantiateValue(store_, t, &scene_.Root(), "fields-test");
  auto* label = n->GetComponent<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->type, 3);
  EXPECT_EQ(label->text, "top");
  EXPECT_FLOAT_EQ(label->color.g, 1.0f);
  // A list in place of the object must be reported with the path of the offending value, so that a
  // template's author can find it.
  const json bad = json::parse(R"({"name": "n", "components": [{"type": "Label", "fields": [1]}]})");
  try {
    Templates::InstantiateValue(store_, bad, &scene_.Root(), "fields-test");
    FAIL() << "a non-object \"fields\" must fail";
  } catch (const TemplateError& e) {
    EXPECT_NE(std::string(e.what()).find("/components/0/fields"), std::string::npos) << e.what();
  }
  // An unknown field name is an error and is not skipped, so a misspelt name cannot go unnoticed.
  const json unknown =
      json::parse(R"({"name": "n", "components": [{"type": "Label", "fields": {"nope": 1}}]})");
  EXPECT_THROW(Templates::InstantiateValue(store_, unknown, &scene_.Root(), "fields-test"), TemplateError);
}

TEST_F(TemplateTest, ColoursAcceptThreeOrFourNumbersAndHex) {
  // Three numbers or six hex digits leave alpha at 1; a fourth number or a fourth hex pair sets
  // it, as 0x33 / 255 = 0.2 in the last case.
  const std::vector<std::pair<std::string, Vec4>> cases = {
      {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}},
      {"[0.5, 0.25, 1, 0.5]", {0.5f, 0.25f, 1, 0.5f}},
      {"\"#FF0000\"", {1, 0, 0, 1}},
      {"\"#00ff0033\"", {0, 1, 0, 0x33 / 255.0f}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // The text is spliced into the JSON as it stands, which is why the hex cases carry their own
    // quotes.
    const json t = json::parse(R"({"name": "n", "components": [{"type": "Label", "color": )" + text + "}]}");
    Node* n = Templates::InstantiateValue(store_, t, &scene_.Root());
    const Vec4 c = n->GetComponent<Label>()->color;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], expected[i], 1e-6f);
  }
}

TEST_F(TemplateTest, NestedTemplatesTakeTheirOwnPoseNameAndOverrides) {
  assets_.Write("Prefab/Widgets/Button.json", kButton);
  assets_.Write("Prefab/Ui/Window.json", kWindow);
  Node* parent = scene_.CreateNode("Canvas");
  Node* window = Templates::Instantiate(store_, "Prefab/Ui/Window", parent);
  // The template root is attached to the given parent as a single child, and the path below starts
  // from that parent.
  ASSERT_EQ(parent->ChildCount(), 1u);
  EXPECT_EQ(window->Path(), "Canvas/Window");

  Node* start = window->Find("Start");
  Node* quit = window->Find("Quit");
  ASSERT_TRUE(start && quit);
  // The label overrides change nodes that the widget already has and add none to the window.
  EXPECT_EQ(window->ChildCount(), 2u);
  // The instance entry sets the position; rotation, scale and layer stay the widget's.
  ExpectVec(start->GetTransform().LocalPosition(), {0, -200, 0});
  ExpectVec(start->GetTransform().LocalScale(), {2, 1, 1});
  ExpectVec(start->GetTransform().LocalEulerAngles(), {0, 0, 10});
  EXPECT_EQ(start->Layer(), Layers::NameToLayer("UI"));
  EXPECT_FALSE(quit->ActiveSelf());

  EXPECT_EQ(start->Find("Label")->GetComponent<Label>()->text, "开始");
  // The last pair of "#ff000080" is 0x80, or 128 / 255, about 0.502.
  EXPECT_NEAR(start->Find("Label")->GetComponent<Label>()->color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(quit->Find("Label")->GetComponent<Label>()->text, "退出");

  // Each instance's own references point into that instance, not into the first copy.
  auto* startProbe = start->GetComponent<Probe>();
  auto* quitProbe = quit->GetComponent<Probe>();
  EXPECT_EQ(startProbe->label.Get(), start->Find("Label")->GetComponent<Label>());
  EXPECT_EQ(quitProbe->label.Get(), quit->Find("Label")->GetComponent<Label>());
  // Inside the widget's own file "." is the node holding the component, here the instance's root
  // under its new name.
  EXPECT_EQ(startProbe->target.Get(), start);
  // An override's reference is written in the window's file: "/" is the window.
  EXPECT_EQ(quitProbe->target.Get(), start->Find("Label"));
  EXPECT_EQ(quitProbe->count, 7);
  // Start keeps the default, so Quit's override did not leak into the template both instances are
  // built from.
  EXPECT_EQ(startProbe->count, 0);
}

TEST_F(TemplateTest, OverridesReachThroughSeveralLevelsAndVariantsExtendTheirBase) {
  assets_.Write("Prefab/Widgets/Button.json", kButton);
  // A panel holding a button; a variant of the panel whose file root is itself an instance.
  assets_.Write("Prefab/Widgets/Panel.json", R"({"name": "Panel", "children": [
      {"template": "Prefab/Widgets/Button", "name": "OK",
       "overrides": [{"path": "Label", "type": "Label", "fields": {"text": "好"}}]}]})");
  // The variant adds a component, a child and overrides on top of its base. Its reference paths
  // start at OK, the node that holds the Probe, apart from "/Extra", which starts at the variant's
  // root.
  assets_.Write("Prefab/Widgets/RedPanel.json", R"({"template": "Prefab/Widgets/Panel", "name": "RedPanel",
      "components": [{"type": "Marker"}],
      "children": [{"name": "Extra"}],
      "overrides": [{"path": "OK/Label", "type": "Label", "fields": {"color": [1, 0, 0]}},
                    {"path": "OK", "type": "Probe", "fields": {"items": ["/Extra", "Label", ".."]}}]})");
  // A third level changes nodes inside the variant: the text of a label two templates down, and
  // the active state of the child that the variant itself added.
  const json t = json::parse(R"({"name": "Screen", "children": [
      {"template": "Prefab/Widgets/RedPanel",
       "overrides": [{"path": "OK/Label", "type": "Label", "fields": {"text": "确定"}},
                     {"path": "Extra", "active": false}]}]})");
  Node* screen = Templates::InstantiateValue(store_, t, &scene_.Root(), "Screen.json");
  Node* panel = screen->Find("RedPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<Marker>(), nullptr);
  // OK comes from the base panel and Extra from the variant.
  ASSERT_EQ(panel->ChildCount(), 2u);
  EXPECT_FALSE(panel->Find("Extra")->ActiveSelf());
  auto* label = panel->Find("OK/Label")->GetComponent<Label>();
  EXPECT_EQ(label->text, "确定");  // the outermost override wins
  // The outer override sets just the text, so the colour from the variant's override remains:
  // overrides combine field by field and do not replace each other whole.
  EXPECT_EQ(label->color, Vec4(1, 0, 0, 1));
  auto* probe = panel->Find("OK")->GetComponent<Probe>();
  ASSERT_EQ(probe->items.size(), 3u);
  // Seen from OK, "/Extra" starts at the variant's root, "Label" is OK's child and ".." is the
  // panel.
  EXPECT_EQ(probe->items[0].Get(), panel->Find("Extra"));
  EXPECT_EQ(probe->items[1].Get(), panel->Find("OK/Label"));
  EXPECT_EQ(probe->items[2].Get(), panel);
  // The components from the base template wake before the Marker that the variant adds, although
  // the Marker sits on the root. Each appears once, so applying overrides at several levels wakes
  // nothing twice.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"OK:Probe", "Label:Label", "RedPanel:Marker"}));
}

TEST_F(TemplateTest, ReferencesResolveRelativeUpwardFromRootAndByComponentType) {
  const json t = json::parse(R"({"name": "Root", "children": [
      {"name": "A", "components": [{"type": "Probe",
          "target": "../B/Deep", "label": "../B", "items": [".", "..", "/B/Deep", null, "/"]}]},
      {"name": "B", "components": [{"type": "Label"}, {"type": "Probe", "target": "Deep", "label": null}],
       "children": [{"name": "Deep"}]},
      {"name": "B", "comment": "a second B is never reached by name"}]})");
  // The extra "comment" key on the second B is accepted and does not stop the build.
  Node* root = Templates::InstantiateValue(store_, t, &scene_.Root());
  Node* a = root->Find("A");
  // Taken by index to be sure it is the first of the two nodes named B, the one a name path has to
  // reach.
  Node* b = root->Child(1);
  auto* pa = a->GetComponent<Probe>();
  EXPECT_EQ(pa->target.Get(), b->Find("Deep"));
  // The target path led to a node, but label is a component reference, so "../B" yields the Label
  // found on B, which also holds a Probe.
  EXPECT_EQ(pa->label.Get(), b->GetComponent<Label>());
  ASSERT_EQ(pa->items.size(), 5u);
  EXPECT_EQ(pa->items[0].Get(), a);
  EXPECT_EQ(pa->items[1].Get(), root);
  EXPECT_EQ(pa->items[2].Get(), b->Find("Deep"));
  // A null in a list becomes an empty reference and keeps its place, so the entry after it stays
  // at index 4.
  EXPECT_EQ(pa->items[3].Get(), nullptr);
  EXPECT_EQ(pa->items[4].Get(), root);
  auto* pb = b->GetComponent<Probe>();
  EXPECT_EQ(pb->target.Get(), b->Find("Deep"));
  // A null for a single reference is valid too and leaves it empty.
  EXPECT_FALSE(pb->label);
}

TEST_F(TemplateTest, ComponentsWakeOnlyOnceTheWholeTreeIsBuilt) {
  assets_.Write("Prefab/Widgets/Button.json", kButton);
  assets_.Write("Prefab/Ui/Window.json", kWindow);
  Node* window = Templates::Instantiate(store_, "Prefab/Ui/Window", &scene_.Root());
  auto* start = window->Find("Start")->GetComponent<Probe>();
  auto* quit = window->Find("Quit")->GetComponent<Probe>();
  // At its creation hook the label reference was resolved and the label already carried the override.
  EXPECT_TRUE(start->IsAwake());
  // The probe copied these values in its creation hook, so they show the state at that moment and
  // not the state after instantiation.
  EXPECT_EQ(start->textAtAwake, "button");
  EXPECT_EQ(start->labelTextAtAwake, "开始");
  EXPECT_TRUE(start->targetSetAtAwake);
  // "Quit" is inactive: it wakes at its first activation, with its overrides in place.
  EXPECT_FALSE(quit->IsAwake());
  // Just the two components of Start are logged; neither of Quit's has woken.
  EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Start:Probe", "Label:Label"}));
  EXPECT_EQ(start->starts, 0);  // the first-frame hook waits for the next frame
  scene_.RunFrame(0.016f);
  EXPECT_EQ(start->starts, 1);
  // Activation wakes the components within the call, without waiting for a frame.
  window->Find("Quit")->SetActive(true);
  EXPECT_TRUE(quit->IsAwake());
  EXPECT_EQ(quit->labelTextAtAwake, "退出");
  // Two entries from Start and two more from Quit, its Probe and its Label.
  EXPECT_EQ(AwakeLog().size(), 4u);
}

TEST_F(TemplateTest, CachedTemplatesStillGiveFreshNodesEveryTime) {
  assets_.Write("Prefab/Widgets/Button.json", kButton);
  Node* first = Templates::Instantiate(store_, "Prefab/Widgets/Button", &scene_.Root());
  // Changes the nodes of the first copy, which must not reach the parsed template in the store.
  first->Find("Label")->GetComponent<Label>()->text = "changed";
  first->SetName("First");
  // The file changes on disk, but the parsed copy is reused...
  assets_.Write("Prefab/Widgets/Button.json", R"({"name": "Other"})");
  Node* second = Templates::Instantiate(store_, "Prefab/Widgets/Button", &scene_.Root());
  EXPECT_NE(first, second);
  EXPECT_EQ(second->Name(), "Button");
  EXPECT_EQ(second->Find("Label")->GetComponent<Label>()->text, "?");
  EXPECT_NE(first->GetComponent<Probe>(), second->GetComponent<Probe>());
  // The "." reference is resolved anew for each copy; one carried over from the first would point
  // at first.
  EXPECT_EQ(second->GetComponent<Probe>()->target.Get(), second);
  // Two instantiations of one path share a single cache entry.
  EXPECT_EQ(store_.CachedCount(), 1u);
  // ...until the cache is cleared.
  store_.ClearCache();
  // The cleared cache forces a new read, which finds the file that was rewritten above.
  EXPECT_EQ(Templates::Instantiate(store_, "Prefab/Widgets/Button", &scene_.Root())->Name(), "Other");
}

TEST_F(TemplateTest, ProcessWideStoreServesTheStaticEntryPoints) {
  // The repository's assets folder is the default root; its settings file is a known resource.
  EXPECT_TRUE(ResourceStore::Instance().Exists("Settings/TagsAndLayers"));
  // These overloads take no store and use the process-wide one. A missing template throws and does
  // not return null.
  EXPECT_THROW(Templates::Instantiate("Prefab/NoSuch/Thing", scene_), TemplateError);
  const json t = json::parse(R"({"name": "Top"})");
  Node* top = Templates::InstantiateValue(t, &scene_.Root());
  // Scene paths begin with the name of a top-level node, so a node built directly under the root
  // is found by its bare name.
  EXPECT_EQ(scene_.FindPath("Top"), top);
}

}  // namespace
}  // namespace qvtest
