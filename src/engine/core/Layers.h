#pragma once
// Layers and tags: project settings ("assets/Settings/TagsAndLayers.json"); a built-in copy of the same
// table is used until a file is loaded. Layer 2 is the layer that ray casts ignore by default.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreRaycast = 2;

  /// Index of a named layer, or -1.
  static int NameToLayer(std::string_view name);
  /// Index of a named layer; an unknown name throws an error that names it.
  static int Require(std::string_view name);
  /// Name of a layer index ("" when unnamed).
  static const std::string& LayerToName(int index);
  /// Bit mask of the named layers; an unknown name throws an error that names it.
  static unsigned GetMask(std::initializer_list<std::string_view> names);
  static const std::vector<std::string>& Tags();
  static bool IsTag(std::string_view tag);
  /// Loads the settings file; throws with the file name and the problem on a malformed file.
  static void Load(const std::string& path);
};

}  // namespace engine
