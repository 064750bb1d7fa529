#include "game/core/Utils.h"

#include "engine/resources/Templates.h"

engine::Node* Utils::InstantiateObj(std::string_view templatePath, engine::Node* parent) {
  return engine::Templates::Instantiate(templatePath, parent);
}

engine::Node* Utils::AddChild(std::string_view templatePath, engine::Node* parent) {
  engine::Node* node = InstantiateObj(templatePath, parent);
  node->GetTransform().SetLocalPose(engine::Vec3(0), engine::Quat(1, 0, 0, 0), engine::Vec3(1));
  return node;
}

engine::Node* Utils::LoadMap(int id, engine::Node* parent) { return InstantiateObj("Maps/" + std::to_string(id), parent); }

engine::Node* Utils::LoadRole(engine::Node* parent) { return InstantiateObj("Prefab/Roles/Role", parent); }

engine::Node* Utils::LoadAi(engine::Node* parent) { return InstantiateObj("Prefab/Roles/Ai", parent); }

std::string Utils::AudioPath(std::string_view name, bool music) {
  return std::string("Audios/") + (music ? "Music" : "Audio") + "/" + std::string(name);
}

std::shared_ptr<const engine::AudioClip> Utils::LoadAudio(std::string_view name, bool music) {
  return engine::AudioClip::Load(AudioPath(name, music));
}

void Utils::ClearChild(engine::Node* node) {
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Node* child = node->Child(i);
    child->SetActive(false);
    engine::Node::Destroy(child);
  }
}
