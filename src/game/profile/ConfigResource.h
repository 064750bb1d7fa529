#pragma once
// ConfigResource: reads the text of a resource such as "Configs/LevelRewardConfig" for the table loaders.
// All table reads go through this one place so that the source can be swapped (the resource store, or a
// test's own folder) without touching the parsers.
#include <functional>
#include <optional>
#include <string>

class ConfigResource {
 public:
  struct Text {
    std::string file;     // the file that was read, relative to the resource root, for error messages
    std::string content;  // the bytes as stored (UTF-8)
  };
  /// Returns the text of resource `path` or nothing when there is no such resource.
  using Reader = std::function<std::optional<Text>(const std::string& path)>;

  /// Text of resource `path` ("Configs/xxx"). Throws ConfigLoadError naming the path when it is missing.
  static Text Read(const std::string& path);

  /// Replaces the reader (tests, another resource root); an empty function restores the default, the
  /// process-wide engine::ResourceStore.
  static void SetReader(Reader reader);
  /// A reader over a resource store rooted at `root` (tests that bring their own tables).
  static Reader FolderReader(std::string root);
};
