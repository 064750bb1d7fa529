// Cost of instantiating a 1,000-node template: level loads build every course from templates, so this is
// the part of a level load that grows with the course. Each node has a pose and one or two components,
// one of them with a reference resolved after the tree is built.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"

namespace {

using namespace engine;
using nlohmann::json;

class BenchMover final : public Component {
 public:
  float speed = 0;
  Vec3 axis{0, 1, 0};
  Handle<Node> target;
  void VisitFields(FieldVisitor& v) override {
    v.Visit("speed", speed);
    v.Visit("axis", axis);
    v.Visit("target", target);
  }
};

class BenchTint final : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string text;
  void VisitFields(FieldVisitor& v) override {
    v.Visit("color", color);
    v.Visit("text", text);
  }
};

json Piece(int index) {
  json node = {
      {"name", "n" + std::to_string(index)},
      {"transform", {{"position", {index * 0.5, 0, -index * 2.0}}, {"rotation", {0, index % 360, 0}}}}};
  json components =
      json::array({{{"type", "BenchMover"}, {"speed", index * 0.1}, {"axis", {0, 1, 0}}, {"target", ".."}}});
  if (index % 2 == 0) components.push_back({{"type", "BenchTint"}, {"color", "#ff8800"}, {"text", "piece"}});
  node["components"] = std::move(components);
  return node;
}

// 1 root + 10 sections + 989 leaves = 1,000 nodes.
json FlatLevel() {
  json root = {{"name", "Level"}, {"children", json::array()}};
  int made = 1;
  for (int s = 0; s < 10; ++s) {
    json section = Piece(made++);
    section["children"] = json::array();
    root["children"].push_back(std::move(section));
  }
  for (int i = 0; made < 1000; ++i)
    root["children"][static_cast<size_t>(i % 10)]["children"].push_back(Piece(made++));
  return root;
}

void RegisterBenchComponents() {
  ComponentRegistry::Register<BenchMover>("BenchMover");
  ComponentRegistry::Register<BenchTint>("BenchTint");
}

void BM_Instantiate1000NodesInMemory(benchmark::State& state) {
  RegisterBenchComponents();
  const json level = FlatLevel();
  ResourceStore store(std::filesystem::temp_directory_path());
  Scene scene;
  for (auto _ : state) {
    Node* root = Templates::InstantiateValue(store, level, &scene.Root(), "bench");
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    Node::Destroy(root);
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["nodes"] = 1000;
}
BENCHMARK(BM_Instantiate1000NodesInMemory)->Unit(benchmark::kMillisecond);

// Baseline: the same tree made by hand with the core API (nodes, poses, components, fields, references and
// one awake batch), so the figure above reads as "template cost = baseline + parsing and checking".
void BM_Build1000NodesByHand(benchmark::State& state) {
  RegisterBenchComponents();
  Scene scene;
  auto make = [&](Node* parent, int index) {
    Node* n = scene.CreateNode("n" + std::to_string(index), parent);
    n->GetTransform().SetLocalPose(Vec3(index * 0.5f, 0, -index * 2.0f),
                                   EulerToQuat(Vec3(0, float(index % 360), 0)), Vec3(1));
    auto* m = n->AddComponent<BenchMover>();
    m->speed = index * 0.1f;
    m->target = Handle<Node>(parent);
    if (index % 2 == 0) {
      auto* t = n->AddComponent<BenchTint>();
      t->color = Color(1, 0.53f, 0, 1);
      t->text = "piece";
    }
    return n;
  };
  for (auto _ : state) {
    scene.BeginAwakeBatch();
    Node* root = scene.CreateNode("Level", &scene.Root());
    Node* sections[10];
    int made = 1;
    for (auto& section : sections) section = make(root, made++);
    for (int i = 0; made < 1000; ++i) make(sections[i % 10], made++);
    scene.EndAwakeBatch();
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    Node::Destroy(root);
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["nodes"] = 1000;
}
BENCHMARK(BM_Build1000NodesByHand)->Unit(benchmark::kMillisecond);

// The same size built as a level is: 50 instances of a 20-node course piece file (cached after the first
// load), each instance with its own pose and an override.
void BM_Instantiate1000NodesFromPieces(benchmark::State& state) {
  RegisterBenchComponents();
  const auto root =
      std::filesystem::temp_directory_path() / ("qv-bench-resources-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Pieces");
  json piece = {{"name", "Piece"}, {"children", json::array()}};
  piece["components"] = json::array({{{"type", "BenchMover"}, {"speed", 1.0}, {"target", "n1"}}});
  for (int i = 1; i < 20; ++i) piece["children"].push_back(Piece(i));
  std::ofstream(root / "Pieces" / "Straight.json") << piece.dump();
  json level = {{"name", "Level"}, {"children", json::array()}};
  for (int i = 0; i < 50; ++i)
    level["children"].push_back(
        {{"template", "Pieces/Straight"},
         {"name", "p" + std::to_string(i)},
         {"transform", {{"position", {-28, 0, -20.0 * i}}}},
         {"overrides", {{{"path", "n3"}, {"type", "BenchMover"}, {"fields", {{"speed", i}}}}}}});
  ResourceStore store(root);
  Scene scene;
  for (auto _ : state) {
    Node* made = Templates::InstantiateValue(store, level, &scene.Root(), "bench");
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    Node::Destroy(made);
    scene.FlushDestroyed();
    state.ResumeTiming();
  }
  state.counters["nodes"] = 1 + 50 * 20;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_Instantiate1000NodesFromPieces)->Unit(benchmark::kMillisecond);

}  // namespace
