#include "game/ui/menus/OpenGhost.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Skybox.h"
#include "game/core/MSG.h"

void OpenGhost::Awake() {
  ModeCard::Awake();
  // No first-frame hook: the card's button is bound as soon as the card exists.
  WireButtons();
}

void OpenGhost::BeforePopup() {
  ExecuteMsg(MSG::OnSkyBoxChange);
}

void OpenGhost::BeforeClose() {
  engine::Node* camera = GetScene().FindWithTag("MainCamera");
  if (!camera) return;
  SkyBox = camera;
  if (auto* sky = camera->GetComponent<engine::Skybox>()) sky->SetEnabled(true);
}
