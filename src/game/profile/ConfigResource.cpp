/*
 * Reads a resource through the custom reader if one is set, else through the shared store, and
 * reports both a missing and an unreadable resource as ConfigLoadError.
 */
#include "game/profile/ConfigResource.h"

#include <mutex>

#include "engine/resources/ResourceStore.h"
#include "game/profile/ConfigLoadError.h"

namespace {

// A static inside a function is built on first use, so the mutex is ready even for calls made
// during static initialisation.
std::mutex& ReaderMutex() {
  static std::mutex m;
  return m;
}

ConfigResource::Reader& CustomReader() {
  static ConfigResource::Reader reader;
  return reader;
}

std::optional<ConfigResource::Text> ReadFrom(const engine::ResourceStore& store, const std::string& path) {
  const std::optional<engine::ResourceStore::File> file = store.Resolve(path);
  if (!file) return std::nullopt;
  try {
    return ConfigResource::Text{file->relativeName, store.ReadText(path)};
  } catch (const engine::ResourceError& e) {
    throw ConfigLoadError(file->relativeName, 0, "", e.what());
  }
}

}  // namespace

ConfigResource::Reader ConfigResource::FolderReader(std::string root) {
  // Shared because a std::function must be copyable: Read copies the reader, and all copies use
  // this one store.
  auto store = std::make_shared<engine::ResourceStore>(std::move(root));
  return [store](const std::string& path) { return ReadFrom(*store, path); };
}

void ConfigResource::SetReader(Reader reader) {
  const std::lock_guard lock(ReaderMutex());
  CustomReader() = std::move(reader);
}

ConfigResource::Text ConfigResource::Read(const std::string& path) {
  Reader reader;
  {
    const std::lock_guard lock(ReaderMutex());
    // Copied under the lock but called outside it, so a reader may itself call SetReader without
    // deadlock.
    reader = CustomReader();
  }
  std::optional<Text> text = reader ? reader(path) : ReadFrom(engine::ResourceStore::Instance(), path);
  if (!text) throw ConfigLoadError(path, 0, "", "resource not found");
  return std::move(*text);
}
