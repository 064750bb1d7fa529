#pragma once
// Small component types for the resource tests (the real UI and game components live elsewhere), and a
// scratch asset folder the tests write their templates into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"

namespace qvtest {

using namespace engine;

/// Everything the creation hooks saw, in order: "<node>:<type>".
inline std::vector<std::string>& AwakeLog() {
  static std::vector<std::string> log;
  return log;
}

enum class Mode { Walk = 0, Run = 1, Fly = 2 };

class Label final : public Component {
 public:
  std::string text = "default";
  Color color{1, 1, 1, 1};
  int type = 0;  // a field named like the entry's reserved key, as an image's type is
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Visit("text", text);
    v.Visit("color", color);
    v.Visit("type", type);
  }

 protected:
  void Awake() override { AwakeLog().push_back(GetNode()->Name() + ":Label"); }
};

class Marker final : public Component {
 protected:
  void Awake() override { AwakeLog().push_back(GetNode()->Name() + ":Marker"); }
};

/// Carries one field of every kind the visitor knows, and records what it saw when it woke.
class Probe final : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float fillAmount = 0;
  std::string text;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Color color{0, 0, 0, 0};
  Mode mode = Mode::Walk;
  Quat spin{1, 0, 0, 0};
  std::vector<int> ids;
  std::vector<float> weights;
  std::vector<std::string> names;
  std::vector<Vec3> points;
  Handle<Node> target;
  Handle<Label> label;
  std::vector<Handle<Node>> items;

  // Seen in Awake.
  std::string textAtAwake;
  std::string labelTextAtAwake;
  bool targetSetAtAwake = false;
  int starts = 0;

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    v.Visit("flag", flag);
    v.Visit("count", count);
    v.Visit("fillAmount", fillAmount);
    v.Visit("text", text);
    v.Visit("size", size);
    v.Visit("offset", offset);
    v.Visit("color", color);
    v.Visit("mode", mode);
    v.Visit("spin", spin);
    v.Visit("ids", ids);
    v.Visit("weights", weights);
    v.Visit("names", names);
    v.Visit("points", points);
    v.Visit("target", target);
    v.Visit("label", label);
    v.Visit("items", items);
  }

 protected:
  void Awake() override {
    AwakeLog().push_back(GetNode()->Name() + ":Probe");
    textAtAwake = text;
    targetSetAtAwake = static_cast<bool>(target);
    if (label) labelTextAtAwake = label->text;
  }
  void Start() override { ++starts; }
};

inline void RegisterTestComponents() {
  ComponentRegistry::Register<Probe>("Probe");
  ComponentRegistry::Register<Label>("Label");
  ComponentRegistry::Register<Marker>("Marker");
}

/// A fresh folder under the system temp directory, removed afterwards.
class ScratchAssets {
 public:
  explicit ScratchAssets(const std::string& tag)
      : root_(std::filesystem::temp_directory_path() /
              ("qv-resources-" + Sanitize(tag) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  static std::string Sanitize(std::string s) {
    for (char& c : s)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
  }
  const std::filesystem::path& Root() const { return root_; }
  void Write(const std::string& relative, const std::string& content) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }

 private:
  std::filesystem::path root_;
};

/// Common fixture: a scene, a store on scratch assets, the test components registered.
class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest()
      : assets_(::testing::UnitTest::GetInstance()->current_test_info()->name()), store_(assets_.Root()) {}
  void SetUp() override {
    RegisterTestComponents();
    AwakeLog().clear();
  }

  ScratchAssets assets_;
  ResourceStore store_;
  Scene scene_;
};

}  // namespace qvtest
