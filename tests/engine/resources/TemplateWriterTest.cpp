/*
 * Checks that a node tree written to JSON can be instantiated again without loss, and that the
 * writer reports what it cannot express. The round trip goes from source JSON to nodes, to written
 * JSON, to a second set of nodes, and compares both the node trees and the JSON of the two writes.
 * The refusal test covers both ways of reporting: an exception when no problem list is passed, and
 * a filled list with null in place of the reference when there is one. The last test pins down the
 * name paths used for references.
 */
#include "engine/resources/JsonFieldWriter.h"
#include "engine/resources/TemplateWriter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestComponents.h"
#include "engine/resources/TemplateError.h"
#include "engine/resources/Templates.h"

namespace qvtest {
namespace {

using nlohmann::json;

// Equal up to float rounding (Euler angles come back through a quaternion).
::testing::AssertionResult SameJson(const json& a, const json& b, const std::string& where = "") {
  // Numbers come before the type check because the JSON library gives 3 and 3.0 different types.
  // An angle of 0 that returns as 359.9996 differs by 359.9996, which is within 0.001 of 360 and
  // passes.
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // Angles may come back as 360 instead of 0.
    if (std::abs(x - y) < 1e-3 || std::abs(std::abs(x - y) - 360) < 1e-3)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where << ": " << a << " vs " << b;
  }
  if (a.type() != b.type()) return ::testing::AssertionFailure() << where << ": " << a << " vs " << b;
  if (a.is_array()) {
    if (a.size() != b.size())
      return ::testing::AssertionFailure() << where << ": sizes " << a.size() << " vs " << b.size();
    // Stops at the first difference; where grows into a path such as /children/0/name for the
    // message.
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = SameJson(a[i], b[i], where + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << where << ": missing " << it.key();
      if (auto r = SameJson(it.value(), b[it.key()], where + "/" + it.key()); !r) return r;
    }
    // Every key of a was found in b by now, so a different size can only mean that b has more.
    if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": extra keys in " << b.dump();
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans and nulls are left here and must match exactly.
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << where << ": " << a << " vs " << b;
}

// Walks both trees in step and checks what the writer promises to keep.
void ExpectSameTree(Node& a, Node& b) {
  // The traces nest with the recursion, so a failure lists the path of the node and of its
  // ancestors.
  SCOPED_TRACE(a.Path());
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Tag(), b.Tag());
  EXPECT_EQ(a.Layer(), b.Layer());
  EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf());
  const Transform &ta = a.GetTransform(), &tb = b.GetTransform();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ta.LocalPosition()[i], tb.LocalPosition()[i], 1e-4f);
    EXPECT_NEAR(ta.LocalScale()[i], tb.LocalScale()[i], 1e-4f);
  }
  // |dot| of unit quaternions is 1 for the same rotation (acos-based angles are too coarse near 0).
  EXPECT_GT(std::abs(glm::dot(ta.LocalRotation(), tb.LocalRotation())), 1.0f - 1e-6f);
  // Fatal, because the loop below indexes b with a's count; the same holds for the children.
  // ASSERT leaves just this call, and the callers go on with the next sibling.
  ASSERT_EQ(a.ComponentCount(), b.ComponentCount());
  for (size_t i = 0; i < a.ComponentCount(); ++i) {
    EXPECT_EQ(a.ComponentAt(i)->TypeName(), b.ComponentAt(i)->TypeName());
    EXPECT_EQ(a.ComponentAt(i)->Enabled(), b.ComponentAt(i)->Enabled());
  }
  ASSERT_EQ(a.ChildCount(), b.ChildCount());
  for (size_t i = 0; i < a.ChildCount(); ++i) ExpectSameTree(*a.Child(i), *b.Child(i));
}

TEST_F(TemplateTest, WrittenTreesInstantiateToTheSameTree) {
  assets_.Write("Prefab/Widgets/Button.json", R"({"name": "Button", "layer": "UI",
      "components": [{"type": "Probe", "label": "Label", "target": "."}],
      "children": [{"name": "Label", "components": [{"type": "Label", "text": "?"}]}]})");
  // Mixes plain nodes, a nested template with an override, and references written as relative
  // paths, root paths, "." and "/".
  const json source = json::parse(R"({
    "name": "Level", "tag": "Finish",
    "children": [
      {"name": "Floor", "layer": "Floor", "transform": {"position": [-28, 0, -40], "rotation": [0, 30, 0], "scale": [4, 1, 80]},
       "components": [{"type": "Marker"}, {"type": "Probe", "enabled": false, "flag": true, "count": -4, "fillAmount": 0.75,
                       "text": "地板", "size": [1, 2], "offset": [0, 1, 0], "color": "#10203040", "mode": 1,
                       "spin": [10, 20, 30], "ids": [5], "weights": [0.5, 1.5], "names": ["x"], "points": [[1, 2, 3]],
                       "target": "../Goal/win", "label": "/Ok/Label", "items": ["/", ".", "../Ok"]}]},
      {"template": "Prefab/Widgets/Button", "name": "Ok", "active": false, "transform": {"scale": 0.5},
       "overrides": [{"path": "Label", "type": "Label", "fields": {"text": "好"}}]},
      {"name": "Goal", "children": [{"name": "win", "tag": "Respawn", "components": [{"type": "Label"}]}]}
    ]})");
  Node* original = Templates::InstantiateValue(store_, source, &scene_.Root(), "source");
  // Without a problem list the writer throws on anything it cannot write, so getting past this
  // line already shows that the whole tree could be written.
  const json written = TemplateWriter::Write(*original);

  // The original stays in the scene, so a reference that wrongly led back to it would still be
  // set; the checks below therefore compare with nodes found under copy.
  Node* copy = Templates::InstantiateValue(store_, written, &scene_.Root(), "written");
  ExpectSameTree(*original, *copy);
  // Writing the copy must give the same JSON again, apart from rounding.
  EXPECT_TRUE(SameJson(written, TemplateWriter::Write(*copy)));

  // Field values and references survive, and point into the copy.
  auto* probe = copy->Find("Floor")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->Enabled());
  EXPECT_EQ(probe->text, "地板");
  EXPECT_EQ(probe->count, -4);
  EXPECT_EQ(probe->mode, Mode::Run);
  // The last two hex digits are alpha: 0x40 is 64, and 64 / 255 is about 0.251.
  EXPECT_NEAR(probe->color.a, 0x40 / 255.0f, 1e-6f);
  EXPECT_EQ(probe->target.Get(), copy->Find("Goal/win"));
  // The path names a node, but the field holds the Label component on it.
  EXPECT_EQ(probe->label.Get(), copy->Find("Ok/Label")->GetComponent<Label>());
  ASSERT_EQ(probe->items.size(), 3u);
  EXPECT_EQ(probe->items[0].Get(), copy);
  EXPECT_EQ(probe->items[1].Get(), copy->Find("Floor"));
  EXPECT_EQ(probe->items[2].Get(), copy->Find("Ok"));
  EXPECT_EQ(copy->Find("Ok/Label")->GetComponent<Label>()->text, "好");
  // Index 1 is the Probe, after the Marker. The path starts at the node that holds the component:
  // up from Floor to the root, then down to Goal/win.
  EXPECT_EQ(written["children"][0]["components"][1]["target"], "../Goal/win");
  // Defaults are left out.
  EXPECT_FALSE(written["children"][2].contains("transform"));
  EXPECT_FALSE(written["children"][2].contains("active"));
}

TEST_F(TemplateTest, WriterRefusesWhatItCannotWriteFaithfully) {
  Node* outside = scene_.CreateNode("Outside");
  Node* root = scene_.CreateNode("Root");
  // Two siblings with one name: the path "Twin" reaches the first, so no name path leads to the
  // second.
  Node* twin1 = root->CreateChild("Twin");
  Node* twin2 = root->CreateChild("Twin");
  auto* probe = root->AddComponent<Probe>();
  probe->target = Handle<Node>(outside);
  probe->items = {Handle<Node>(twin1), Handle<Node>(twin2)};

  try {
    TemplateWriter::Write(*root);
    // Not fatal, so the part with the problem list runs even if nothing was thrown.
    ADD_FAILURE() << "wrote an outside reference";
  } catch (const TemplateError& e) {
    EXPECT_EQ(e.Pointer(), "/components/0/target");
    EXPECT_NE(e.Detail().find("outside the subtree"), std::string::npos) << e.what();
  }

  std::vector<std::string> problems;
  // With a list the writer carries on past each problem. It finds two here, the outside target and
  // the second twin, while the first twin is written normally.
  const json j = TemplateWriter::Write(*root, &problems);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("/components/0/target"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("earlier sibling of the same name"), std::string::npos) << problems[1];
  EXPECT_TRUE(j["components"][0]["target"].is_null());
  // The null holds the second twin's place, so the list keeps its length and order.
  EXPECT_EQ(j["components"][0]["items"], json::array({"Twin", nullptr}));
}

TEST(RelativePath, WritesTheShortestNamePath) {
  Scene scene;
  Node* root = scene.CreateNode("R");
  Node* a = root->CreateChild("A");
  Node* ab = a->CreateChild("B");
  Node* c = root->CreateChild("C");
  Node* cd = c->CreateChild("D");
  struct Case {
    Node* from;
    Node* to;
    const char* expected;
  };
  // From B under A to D under C the path climbs twice to reach R and then descends, giving
  // "../../C/D". A node's path to itself is ".".
  const Case cases[] = {{ab, ab, "."},         {a, ab, "B"},        {ab, a, ".."},
                        {ab, cd, "../../C/D"}, {ab, root, "../.."}, {root, cd, "C/D"}};
  for (const Case& k : cases) {
    std::string why;
    auto path = JsonFieldWriter::RelativePath(*k.from, *k.to, *root, why);
    // The path is optional and is dereferenced next, so a missing one must end the test here, with
    // the reason in why.
    ASSERT_TRUE(path.has_value()) << why;
    EXPECT_EQ(*path, k.expected);
  }
}

}  // namespace
}  // namespace qvtest
