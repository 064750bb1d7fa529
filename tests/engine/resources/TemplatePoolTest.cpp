/*
 * Checks that a template copy destroyed and then made again through the pool cannot be told apart
 * from one instantiated from scratch, and which copies the pool keeps for reuse. The first test
 * plays one script in two scenes, with and without the pool, and compares a snapshot of the
 * resulting copies. The second runs a table of templates and changes and reads the spare count
 * afterwards. Destruction takes effect at the end of a frame, so a frame has to run between
 * destroying a copy and looking for its spare. The wake log is shared by both scenes, so it is
 * cleared before the copy under test is made.
 */
#include "engine/resources/TemplatePool.h"

#include <gtest/gtest.h>

#include <cstring>

#include "TestComponents.h"
#include "engine/resources/TemplateWriter.h"
#include "engine/resources/Templates.h"

namespace qvtest {
namespace {

using nlohmann::json;

// Settings of every kind, fields of every kind (a rotation field that would not survive a round trip
// through Euler angles exactly), a disabled component, a child with components, an inactive grandchild.
constexpr const char* kRock = R"({
  "name": "Rock", "tag": "Player", "layer": "Floor",
  "transform": {"position": [1, 2, 3], "rotation": [10, 33.3, 0], "scale": 0.5},
  "components": [
    {"type": "Probe", "flag": true, "count": 3, "text": "a text longer than the short string buffer",
     "spin": [12.345, 67.89, 1.5], "names": ["a", "b"], "points": [[1, 0, 0]], "color": "#336699"},
    {"type": "Label", "enabled": false, "text": "hi", "fields": {"type": 2}}
  ],
  "children": [
    {"name": "Body", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "Marker"}, {"type": "Label", "text": "body"}],
     "children": [{"name": "Off", "active": false, "components": [{"type": "Probe", "count": 9}]}]}
  ]
})";

class TemplatePoolTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    assets_.Write("Prefab/Rock.json", kRock);
    // The scene owns the pool; pool_ is a borrowed pointer that is valid as long as scene_ keeps
    // the system.
    pool_ = &scene_.AddSystem(std::make_unique<TemplatePool>(store_));
    holder_ = scene_.CreateNode("holder");
  }
  // One frame: starts, updates, the end-of-frame destruction.
  void Frame() { scene_.RunFrame(1.0f / 60.0f); }

  TemplatePool* pool_ = nullptr;
  Node* holder_ = nullptr;
};

// Everything a copy is: the writer's view of its nodes and fields, plus what it does not show.
struct Look {
  json tree;
  std::vector<uint64_t> ids;  // relative to the first
  std::vector<std::string> awake;
  // Shows whether a woken copy takes the place a new copy would get, not the one it held before it
  // was destroyed.
  int siblingIndex = -1;
  // Counted over the whole scene, so a copy registered twice or left out on waking shifts the
  // number.
  size_t behaviours = 0;
  // The quaternion's raw bits, because the written tree holds Euler angles and could hide a
  // rounding difference.
  uint32_t spinBits[4] = {};
  int starts = 0;
};

// Visits a node, then its components, then its children; Rock gives eight ids, three nodes and
// five components. The subtraction is unsigned, so an id left over from before base wraps to a
// huge number and stands out.
void Collect(Node& n, uint64_t base, std::vector<uint64_t>& ids) {
  ids.push_back(n.InstanceId() - base);
  for (size_t i = 0; i < n.ComponentCount(); ++i) ids.push_back(n.ComponentAt(i)->InstanceId() - base);
  for (size_t i = 0; i < n.ChildCount(); ++i) Collect(*n.Child(i), base, ids);
}

// Expects a Probe on the copy's root and an AwakeLog that was cleared just before the copy was
// made.
Look LookAt(Node& copy, Scene& scene, uint64_t base) {
  Look l;
  l.tree = TemplateWriter::Write(copy);
  Collect(copy, base, l.ids);
  l.awake = AwakeLog();
  l.siblingIndex = copy.SiblingIndex();
  l.behaviours = scene.BehaviourCount();
  auto* probe = copy.GetComponent<Probe>();
  std::memcpy(l.spinBits, &probe->spin, sizeof(l.spinBits));
  l.starts = probe->starts;
  return l;
}

TEST_F(TemplatePoolTest, AWokenCopyIsIndistinguishableFromAFreshOne) {
  // Two copies made, the first changed, destroyed and made again: once through the pool, once in a scene
  // that instantiates fresh copies.
  auto run = [&](Scene& scene, Node* parent, bool pooled) {
    auto make = [&] {
      return pooled ? TemplatePool::Instantiate("Prefab/Rock", parent)
                    : Templates::Instantiate(store_, "Prefab/Rock", parent);
    };
    Node* first = make();
    // This copy stays alive, so the remade one has a sibling to be placed against.
    make();
    // These two changes must not show up in the copy that is made later.
    first->GetComponent<Probe>()->text = "changed while it lived";
    first->GetTransform().SetLocalPosition(Vec3(9));
    // Handles to the destroyed copy must read as gone even when the pool keeps the objects and
    // hands them out again.
    Handle<Node> old(first);
    Handle<Probe> oldProbe(first->GetComponent<Probe>());
    // Lets the first copy start, so a start counter that was not reset would read 2 at the end
    // instead of 1.
    scene.RunFrame(1.0f / 60.0f);
    Node::Destroy(first);
    scene.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(old.IsGone());
    EXPECT_TRUE(oldProbe.IsGone());
    AwakeLog().clear();
    // Read right before the copy is made: a woken copy has to take new ids from here, as a fresh
    // one does.
    const uint64_t base = Object::NextInstanceId();
    Node* again = make();
    EXPECT_EQ(again->InstanceId(), base);
    scene.RunFrame(1.0f / 60.0f);
    return LookAt(*again, scene, base);
  };
  Scene plain;
  Node* plainHolder = plain.CreateNode("holder");
  const Look fresh = run(plain, plainHolder, false);
  const Look woken = run(scene_, holder_, true);
  EXPECT_EQ(pool_->SpareCount("Prefab/Rock"), 0u) << "the destroyed copy was not the one woken";
  // A spare count of zero would also fit a pool that never kept anything, hence this second check.
  EXPECT_TRUE(pool_->Keeps("Prefab/Rock"));
  EXPECT_EQ(woken.tree, fresh.tree);
  EXPECT_EQ(woken.ids, fresh.ids);
  EXPECT_EQ(woken.awake, fresh.awake);
  EXPECT_EQ(woken.siblingIndex, fresh.siblingIndex);
  EXPECT_EQ(woken.behaviours, fresh.behaviours);
  EXPECT_EQ(0, std::memcmp(woken.spinBits, fresh.spinBits, sizeof(fresh.spinBits)));
  EXPECT_EQ(woken.starts, 1);
  EXPECT_EQ(fresh.starts, 1);
  // Compared with the literal as well, since two equal trees could both carry the changed text.
  EXPECT_EQ(woken.tree["components"][0]["text"], "a text longer than the short string buffer");
}

TEST_F(TemplatePoolTest, KeepsOnlyPlainTemplatesAndUnchangedCopies) {
  assets_.Write("Prefab/Nested.json", R"({"name": "Nested", "children": [{"template": "Prefab/Rock"}]})");
  assets_.Write("Prefab/Linked.json",
                R"({"name": "Linked", "components": [{"type": "Probe", "target": "."}]})");
  struct Case {
    const char* name;
    const char* path;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(Node&);  // done to the copy before it is destroyed
    size_t spare;           // kept copies afterwards
  };
  const Case cases[] = {
      {"plain", "Prefab/Rock", [](Node&) {}, 1},
      {"nested template", "Prefab/Nested", [](Node&) {}, 0},
      {"reference set", "Prefab/Linked", [](Node&) {}, 0},
      {"component added", "Prefab/Rock", [](Node& n) { n.AddComponent<Marker>(); }, 0},
      {"child added", "Prefab/Rock", [](Node& n) { n.CreateChild("extra"); }, 0},
      {"child destroyed", "Prefab/Rock", [](Node& n) { Node::Destroy(n.Child(0)); }, 0},
      {"destroyed with its parent", "Prefab/Rock", [](Node& n) { Node::Destroy(n.Parent()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene and pool for each case keep spares from one case out of the next one's count.
    Scene scene;
    auto& pool = scene.AddSystem(std::make_unique<TemplatePool>(store_));
    Node* parent = scene.CreateNode("parent");
    Node* copy = pool.Make(c.path, parent);
    // In the last case the copy dies with its parent during the first frame, so the handle decides
    // whether it may still be destroyed below.
    Handle<Node> alive(copy);
    c.change(*copy);
    scene.RunFrame(1.0f / 60.0f);
    if (alive) Node::Destroy(copy);
    scene.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(pool.SpareCount(c.path), c.spare);
    if (c.spare == 0) continue;
    // A kept copy comes back whole.
    Node* again = pool.Make(c.path, parent);
    // The right-hand copy comes straight from Templates and bypasses the pool, which makes it the
    // reference.
    EXPECT_EQ(TemplateWriter::Write(*again),
              TemplateWriter::Write(*Templates::Instantiate(store_, c.path, parent)));
  }
}

}  // namespace
}  // namespace qvtest
