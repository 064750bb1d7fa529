#pragma once
// StaticLabels: the fixed captions of a window template are written as their simplified-Chinese text keys;
// this turns them into the chosen language when the window is created.
#include <initializer_list>
#include <string_view>

namespace engine {
class Node;
}

class StaticLabels {
 public:
  /// For each child path of `window` that carries a Text: text = GetRealLanguage(text). Missing paths are
  /// skipped (a window may leave a caption out).
  static void Localize(engine::Node& window, std::initializer_list<std::string_view> paths);
};
