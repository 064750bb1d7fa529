/*
 * Turns ids and names into resource paths, then has the engine instantiate the template or load
 * the clip.
 */
#include "game/core/Utils.h"

#include <algorithm>
#include <array>

#include "engine/resources/Templates.h"

engine::Node* Utils::InstantiateObj(std::string_view templatePath, engine::Node* parent) {
  return engine::Templates::Instantiate(templatePath, parent);
}

engine::Node* Utils::AddChild(std::string_view templatePath, engine::Node* parent) {
  engine::Node* node = InstantiateObj(templatePath, parent);
  // The quaternion is written w first, so 1, 0, 0, 0 is no rotation. This overrides the pose
  // stored in the template.
  node->GetTransform().SetLocalPose(engine::Vec3(0), engine::Quat(1, 0, 0, 0), engine::Vec3(1));
  return node;
}

engine::Node* Utils::LoadMap(int id, engine::Node* parent) {
  return InstantiateObj("Maps/" + std::to_string(id), parent);
}

engine::Node* Utils::LoadRole(engine::Node* parent) {
  return InstantiateObj("Prefab/Roles/Role", parent);
}

engine::Node* Utils::LoadAi(engine::Node* parent) {
  return InstantiateObj("Prefab/Roles/Ai", parent);
}

std::string Utils::AudioPath(std::string_view name, bool music) {
  return std::string("Audios/") + (music ? "Music" : "Audio") + "/" + std::string(name);
}

std::shared_ptr<const engine::AudioClip> Utils::LoadAudio(std::string_view name, bool music) {
  // Sounds play during a race: a clip already loaded is found without building a string on the heap.
  constexpr std::string_view kMusic = "Audios/Music/", kAudio = "Audios/Audio/";
  const std::string_view folder = music ? kMusic : kAudio;
  std::array<char, 128> path;
  // Both folders are 13 characters long, so names of up to 115 characters fit the 128-byte buffer;
  // longer ones take the heap-built path.
  if (folder.size() + name.size() > path.size()) return engine::AudioClip::Load(AudioPath(name, music));
  std::copy(folder.begin(), folder.end(), path.begin());
  std::copy(name.begin(), name.end(), path.begin() + static_cast<std::ptrdiff_t>(folder.size()));
  // The buffer has no terminating zero, so the view has to carry the exact length.
  return engine::AudioClip::Load(std::string_view(path.data(), folder.size() + name.size()));
}

void Utils::ClearChild(engine::Node* node) {
  // Walking forward by index relies on Destroy being deferred: the children stay in the list until
  // the frame ends. Deactivating them first takes them out of use at once.
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Node* child = node->Child(i);
    child->SetActive(false);
    engine::Node::Destroy(child);
  }
}
