/*
 * Feeds broken templates to Templates and checks that each one fails with a TemplateError that
 * says where the fault is and leaves the scene as it was. Most faults are rows of one table: a
 * parameterised test writes a row's files, instantiates one of them under an occupied parent, then
 * compares the error and the scene. The blame goes to the file that holds the wrong value, so a
 * fault inside a nested template names the inner file and the chain that led there, while a bad
 * override names the outer file. Separate tests cover bad top-level paths, templates passed as
 * JSON values and the nesting limit.
 */
#include <gtest/gtest.h>

#include <map>

#include "TestComponents.h"
#include "engine/resources/TemplateError.h"
#include "engine/resources/Templates.h"

namespace qvtest {
namespace {

// One broken template set and the error it must produce. The path to instantiate has no extension,
// while the expected file name has one, because errors name the file that was found.
struct ErrorCase {
  const char* what;
  std::map<std::string, std::string> files;  // relative name -> content
  const char* instantiate;                   // resource path
  const char* file;                          // expected TemplateError::File()
  // Empty for malformed JSON, where there is no parsed document to point into; the message then
  // goes straight from the file name to the detail.
  const char* pointer;                       // expected TemplateError::Pointer()
  const char* detail;                        // expected to appear in Detail()
  // Left empty, it matches every message, because searching for an empty string succeeds at
  // position 0. Such rows therefore do not prove that the chain is absent.
  const char* includedFrom = "";             // expected to appear in the message
};

// The override rows depend on this shape: the root carries a Probe, and its child "Label" carries
// a Label component but no Probe. That makes "Lable" a missing path and a Probe override on
// "Label" a missing component. Changing the template can make those rows fail for another reason.
constexpr const char* kButton =
    R"({"name": "Button", "components": [{"type": "Probe"}], "children": [{"name": "Label", "components": [{"type": "Label"}]}]})";

// The table is built on the first call and lives until the program ends, so the test can hold a
// reference to a row. The suite takes its size from here, so a new row becomes a new test without
// further edits.
const std::vector<ErrorCase>& Cases() {
  // Pointers count from zero: /children/2/components/0/fillAmount is a field of the third child's
  // first component, and /components/0/points/1/1 is the second number of the second point. They
  // stop at the closest thing that exists, so a missing name or type points at the node or
  // component that lacks it, while a wrong value points at the value itself. For a cycle the
  // pointer marks the link that closes it: B's second child, since "x" takes index 0. Lines and
  // columns count from one, so JSON cut off after nine characters fails at column 10.
  static const std::vector<ErrorCase> cases = {
      {"unknown component type",
       {{"Prefab/Ui/W.json",
         R"({"name": "W", "children": [{"name": "a", "components": [{"type": "Sprite"}]}]})"}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/children/0/components/0/type",
       "unknown component type \"Sprite\""},
      {"unknown field",
       {{"Prefab/Ui/W.json", R"({"name": "W", "components": [{"type": "Label", "txt": "a"}]})"}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/components/0/txt",
       "unknown field \"txt\" of Label (its fields: text, color, type)"},
      {"wrong value type",
       {{"Prefab/Ui/LoadingWindow.json",
         R"({"name": "L", "children": [{"name": "a"}, {"name": "b"}, {"name": "c", "components": [{"type": "Probe", "fillAmount": "x"}]}]})"}},
       "Prefab/Ui/LoadingWindow",
       "Prefab/Ui/LoadingWindow.json",
       "/children/2/components/0/fillAmount",
       "expected a number, got \"x\""},
      {"wrong element type in a vector",
       {{"Maps/1.json",
         R"({"name": "M", "components": [{"type": "Probe", "points": [[0, 0, 0], [1, "y", 0]]}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/points/1/1",
       "expected a number, got \"y\""},
      {"integer field given a fraction",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Probe", "count": 1.5}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/count",
       "expected an integer, got 1.5"},
      {"bad colour text",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Label", "color": "#12345"}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/color",
       "expected a colour"},
      {"unresolved reference",
       {{"Maps/1.json",
         R"({"name": "M", "children": [{"name": "a", "components": [{"type": "Probe", "target": "../b"}]}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/children/0/components/0/target",
       "no child \"b\" under \"M\""},
      {"reference to a node without the wanted component",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Probe", "label": "."}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/label",
       "node \"M\" has no Label component"},
      {"unresolved reference in a list",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Probe", "items": [".", "nope"]}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/items/1",
       "no child \"nope\""},
      {"reference above the template root",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Probe", "target": ".."}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/target",
       "goes above the template root"},
      {"reference that is not a string",
       {{"Maps/1.json", R"({"name": "M", "components": [{"type": "Probe", "target": 3}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/components/0/target",
       "expected a reference path"},
      {"missing nested template",
       {{"Maps/1.json", R"({"name": "M", "children": [{"template": "Pieces/Gone"}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/children/0/template",
       "no template \"Pieces/Gone\""},
      {"nested template path escaping the root",
       {{"Maps/1.json", R"({"name": "M", "children": [{"template": "../Maps/1"}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/children/0/template",
       "invalid resource path"},
      {"nesting cycle",
       {{"Pieces/A.json", R"({"name": "A", "children": [{"template": "Pieces/B"}]})"},
        {"Pieces/B.json", R"({"name": "B", "children": [{"name": "x"}, {"template": "Pieces/A"}]})"}},
       "Pieces/A",
       "Pieces/B.json",
       "/children/1/template",
       "nesting cycle: Pieces/A -> Pieces/B -> Pieces/A",
       "(included from Pieces/A.json: /children/0)"},
      {"malformed JSON",
       {{"Maps/1.json", "{\"name\": \"M\",\n \"children\": [\n  {\"name\": \"a\",}\n ]}"}},
       "Maps/1",
       "Maps/1.json",
       "",
       "line 3, column 16: malformed JSON"},
      {"malformed nested JSON",
       {{"Maps/1.json", R"({"name": "M", "children": [{"template": "Pieces/A"}]})"},
        {"Pieces/A.json", "{\"name\": "}},
       "Maps/1",
       "Pieces/A.json",
       "",
       "line 1, column 10: malformed JSON",
       "(included from Maps/1.json: /children/0)"},
      {"missing name",
       {{"Maps/1.json", R"({"name": "M", "children": [{"name": "a"}, {"components": []}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/children/1",
       "missing \"name\""},
      {"unknown node key",
       {{"Maps/1.json", R"({"name": "M", "childs": []})"}},
       "Maps/1",
       "Maps/1.json",
       "/childs",
       "unknown key \"childs\" in a node"},
      {"overrides on a plain node",
       {{"Maps/1.json", R"({"name": "M", "overrides": []})"}},
       "Maps/1",
       "Maps/1.json",
       "/overrides",
       "only a template instance"},
      {"component without a type",
       {{"Maps/1.json", R"({"name": "M", "children": [{"name": "a", "components": [{"text": "x"}]}]})"}},
       "Maps/1",
       "Maps/1.json",
       "/children/0/components/0",
       "missing \"type\""},
      {"unknown layer",
       {{"Maps/1.json", R"({"name": "M", "layer": "Lava"})"}},
       "Maps/1",
       "Maps/1.json",
       "/layer",
       "unknown layer \"Lava\""},
      {"unknown tag",
       {{"Maps/1.json", R"({"name": "M", "tag": "Boss"})"}},
       "Maps/1",
       "Maps/1.json",
       "/tag",
       "unknown tag \"Boss\""},
      {"bad transform",
       {{"Maps/1.json", R"({"name": "M", "transform": {"position": [1, 2]}})"}},
       "Maps/1",
       "Maps/1.json",
       "/transform/position",
       "expected [x, y, z]"},
      {"error inside a nested template names the inner file and the chain",
       {{"Prefab/Ui/W.json",
         R"({"name": "W", "children": [{"name": "x"}, {"template": "Prefab/Widgets/Bad"}]})"},
        {"Prefab/Widgets/Bad.json", R"({"name": "Bad", "components": [{"type": "Label", "text": false}]})"}},
       "Prefab/Ui/W",
       "Prefab/Widgets/Bad.json",
       "/components/0/text",
       "expected a string, got false",
       "(included from Prefab/Ui/W.json: /children/1)"},
      {"unresolved reference inside a nested template",
       {{"Prefab/Ui/W.json", R"({"name": "W", "children": [{"template": "Prefab/Widgets/Bad"}]})"},
        {"Prefab/Widgets/Bad.json",
         R"({"name": "Bad", "components": [{"type": "Probe", "target": "Nope"}]})"}},
       "Prefab/Ui/W",
       "Prefab/Widgets/Bad.json",
       "/components/0/target",
       "no child \"Nope\"",
       "(included from Prefab/Ui/W.json: /children/0)"},
      {"override path missing",
       {{"Prefab/Ui/W.json", R"({"name": "W", "children": [{"template": "Prefab/Widgets/Button",
           "overrides": [{"path": "Lable", "type": "Label", "fields": {"text": "a"}}]}]})"},
        {"Prefab/Widgets/Button.json", kButton}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/children/0/overrides/0/path",
       "no child \"Lable\" under \"Button\""},
      {"override of a component the node lacks",
       {{"Prefab/Ui/W.json", R"({"name": "W", "children": [{"template": "Prefab/Widgets/Button",
           "overrides": [{"path": "Label", "type": "Probe", "fields": {"text": "a"}}]}]})"},
        {"Prefab/Widgets/Button.json", kButton}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/children/0/overrides/0/type",
       "node \"Label\" has no Probe component"},
      {"override field of the wrong type",
       {{"Prefab/Ui/W.json", R"({"name": "W", "children": [{"template": "Prefab/Widgets/Button",
           "overrides": [{"path": "Label", "type": "Label", "fields": {"text": 5}}]}]})"},
        {"Prefab/Widgets/Button.json", kButton}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/children/0/overrides/0/fields/text",
       "expected a string, got 5"},
      {"override reference resolved in the outer file",
       {{"Prefab/Ui/W.json", R"({"name": "W", "children": [{"template": "Prefab/Widgets/Button",
           "overrides": [{"path": ".", "type": "Probe", "fields": {"target": "/Missing"}}]}]})"},
        {"Prefab/Widgets/Button.json", kButton}},
       "Prefab/Ui/W",
       "Prefab/Ui/W.json",
       "/children/0/overrides/0/fields/target",
       "no child \"Missing\" under \"W\""},
  };
  return cases;
}

// The parameter is an index into Cases(), not the row itself, so a failing test shows only a
// number; the trace set in the body adds the row's description.
class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<size_t> {};

// Runs one row in two halves: first the error's parts and its full message, then the state of the
// scene, which must look as if the call had never been made.
TEST_P(TemplateErrorTest, FailsNamingFileAndPathAndLeavesNothingBehind) {
  const ErrorCase& c = Cases()[GetParam()];
  SCOPED_TRACE(c.what);
  // A row may need several files, and all must exist before the call, or a nested template would
  // be reported as missing instead of showing the intended fault.
  for (const auto& [name, content] : c.files) assets_.Write(name, content);
  Node* parent = scene_.CreateNode("Parent");
  // Gives the parent a child of its own, so that cleanup which removes too much is caught as well
  // as cleanup which leaves something behind.
  Node* bystander = scene_.CreateNode("Bystander", parent);
  try {
    Templates::Instantiate(store_, c.instantiate, parent);
    ADD_FAILURE() << "instantiated without an error";
  } catch (const TemplateError& e) {
    const std::string message = e.what();
    // The message is attached to each check because the parts alone do not show which fault was
    // really raised.
    EXPECT_EQ(e.File(), c.file) << message;
    EXPECT_EQ(e.Pointer(), c.pointer) << message;
    EXPECT_NE(e.Detail().find(c.detail), std::string::npos) << message;
    // The message opens with the file, then the pointer if there is one, each followed by a colon
    // and a space, as in "Maps/1.json: /components/0/count: ". Checking the start keeps this order
    // fixed, which searching for the parts would not.
    EXPECT_TRUE(
        message.starts_with(std::string(c.file) + ": " + (*c.pointer ? std::string(c.pointer) + ": " : "")))
        << message;
    EXPECT_NE(message.find(c.includedFrom), std::string::npos) << message;
  }
  // The partial tree is gone, no creation hook ran, nothing else was touched.
  ASSERT_EQ(parent->ChildCount(), 1u);
  // The count above is asserted, not just expected, so Child(0) is reached only when there is
  // exactly one child.
  EXPECT_EQ(parent->Child(0), bystander);
  // The only top-level node is the parent made above, so a partial tree attached to the root
  // instead would show up here.
  EXPECT_EQ(scene_.TopLevelCount(), 1u);
  EXPECT_EQ(scene_.BehaviourCount(), 0u);
  EXPECT_TRUE(AwakeLog().empty());
  // Awake calls put off until the next frame would escape the check above; running a frame brings
  // them into the log.
  scene_.RunFrame(0.016f);  // and the frame after is quiet
  EXPECT_TRUE(AwakeLog().empty());
}

// Range excludes its end, so the indexes run from 0 to size minus one. The explicit size_t gives
// both bounds the parameter's type; a plain 0 would otherwise be an int.
INSTANTIATE_TEST_SUITE_P(EveryKind, TemplateErrorTest, ::testing::Range<size_t>(0, Cases().size()));

TEST_F(TemplateTest, MissingOrEscapingTopLevelTemplateNamesThePath) {
  // The template exists, so the second and third paths fail because of how they are written and
  // not because nothing is there.
  assets_.Write("Prefab/Ui/Real.json", R"({"name": "Real"})");
  const std::pair<const char*, const char*> cases[] = {
      {"Prefab/Ui/Nothing", "no template under the resource root"},
      {"Prefab/Ui/../Ui/Real", "invalid resource path"},
      {"/Prefab/Ui/Real", "invalid resource path"},
  };
  for (const auto& [path, detail] : cases) {
    SCOPED_TRACE(path);
    try {
      Templates::Instantiate(store_, path, &scene_.Root());
      ADD_FAILURE() << "instantiated";
    } catch (const TemplateError& e) {
      // No file was opened, so File() holds the path exactly as the caller gave it, without an
      // extension.
      EXPECT_EQ(e.File(), path);
      EXPECT_NE(e.Detail().find(detail), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(scene_.TopLevelCount(), 0u);
}

TEST_F(TemplateTest, InMemoryTemplatesNameTheirSource) {
  // The child has a name of the wrong type. Unlike a missing name, which is reported at the node,
  // this is reported at the name itself.
  const nlohmann::json t = nlohmann::json::parse(R"({"name": "G", "children": [{"name": 3}]})");
  try {
    // The last argument stands in for the file name in errors, since a value built in memory has
    // none.
    Templates::InstantiateValue(store_, t, &scene_.Root(), "generator:level 12");
    ADD_FAILURE() << "instantiated";
  } catch (const TemplateError& e) {
    // Compares the whole text, so the source, pointer and detail, their order and their separators
    // are all fixed here.
    EXPECT_STREQ(e.what(), "generator:level 12: /children/0/name: expected a string, got 3");
  }
  EXPECT_EQ(scene_.TopLevelCount(), 0u);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// Children nested `depth` deep in one file, or through a chain of `depth` files each instancing the next.
std::string Nested(int depth) {
  std::string s;
  // Each pass opens one node and its list of children, and the second loop closes as many. The
  // leaf adds a level of its own: a depth of 1 gives a node holding the leaf, two levels in all.
  // Building the text in loops keeps very large depths from using up the stack here.
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += R"({"name": "leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

TEST_F(TemplateTest, NestingDeeperThanTheLimitIsRefusedWithoutRunningOutOfStack) {
  // With the leaf counted, this is exactly MaxNestingDepth levels, the deepest tree that is
  // accepted. The first depth in the loop below is one level more, so the two together pin the
  // limit from both sides.
  assets_.Write("Prefab/Deep/AtLimit.json", Nested(Templates::MaxNestingDepth - 1));
  EXPECT_NE(Templates::Instantiate(store_, "Prefab/Deep/AtLimit", &scene_.Root()), nullptr);
  // The accepted tree has to go before the refusals are tried, because each of them expects no
  // top-level node afterwards.
  Node::Destroy(scene_.Root().Child(0));
  scene_.FlushDestroyed();

  // A hostile file far deeper than any stack: parsed, refused and thrown away without recursion per level.
  for (const int depth : {Templates::MaxNestingDepth, 200000}) {
    SCOPED_TRACE(depth);
    assets_.Write("Prefab/Deep/TooDeep.json", Nested(depth));
    // Both passes use the same file name. A document still cached from the first pass would be
    // refused too, and the test would pass without ever parsing the 200000-level file.
    store_.ClearCache();
    try {
      Templates::Instantiate(store_, "Prefab/Deep/TooDeep", &scene_.Root());
      ADD_FAILURE() << "instantiated";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.File(), "Prefab/Deep/TooDeep.json");
      // The number comes from the constant, so changing the limit does not break this check.
      EXPECT_NE(e.Detail().find("nested deeper than " + std::to_string(Templates::MaxNestingDepth)),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(scene_.TopLevelCount(), 0u);
  }

  // The same depth reached through template instances, each file a single node holding the next.
  for (int i = 0; i < Templates::MaxNestingDepth + 2; ++i)
    assets_.Write(
        "Prefab/Chain/" + std::to_string(i) + ".json",
        R"({"name": "c", "children": [{"template": "Prefab/Chain/)" + std::to_string(i + 1) + R"("}]})");
  // Ends the chain with a real file, so the failure cannot come from a missing template. The loop
  // wrote files 0 to MaxNestingDepth + 1 and this is the next one, which makes the chain three
  // nodes longer than the limit.
  assets_.Write("Prefab/Chain/" + std::to_string(Templates::MaxNestingDepth + 2) + ".json",
                R"({"name": "end"})");
  // No single file is deep here, so the depth has to be carried from one template into the next; a
  // count restarted in each file would let this chain through.
  EXPECT_THROW(Templates::Instantiate(store_, "Prefab/Chain/0", &scene_.Root()), TemplateError);
  EXPECT_EQ(scene_.TopLevelCount(), 0u);
}

}  // namespace
}  // namespace qvtest
