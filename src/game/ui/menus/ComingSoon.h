#pragma once
// ComingSoon: the windows of features that are not in the game yet. Their buttons stay where the finished
// game has them; a tap shows a tip naming the feature as coming soon instead of opening an empty window.
// When a feature's window is built, its entry leaves this table (a test lists the table against the
// window templates, so a forgotten entry fails it).
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

class ComingSoon {
 public:
  struct Feature {
    std::string path;     // the window template, "Prefab/Ui/..."
    std::string nameKey;  // localisation key of the feature's name
  };

  /// The key appended to a feature's name in the tip.
  static constexpr const char* SuffixKey = "即将开放";

  static const std::vector<Feature>& Features();
  /// The feature of a window not built yet, or nullptr.
  static const Feature* Find(std::string_view path);
  /// The tip's text for a feature: its localised name, a space, the localised suffix.
  static std::string TipText(const Feature& feature);
  /// Opens the window `path` under `parent` (Utils::InstantiateObj) and returns its node; for a window of
  /// the table shows the coming-soon tip under `tipParent` (default `parent`) and returns nullptr.
  static engine::Node* Open(std::string_view path, engine::Node* parent, engine::Node* tipParent = nullptr);
};
