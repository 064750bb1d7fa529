#pragma once
// A 1920x1080 UI root with pointer events, the dialogs' templates registered, the localisation table
// loaded and an empty save store; taps go through the event system like a player's finger.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/common/CommonWindows.h"

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterGameCoreComponents();
    RegisterCommonWindowComponents();
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    GameLanguageModel::Ins().LoadTxtToDic();
    engine::Input::SetScreenSize(1920, 1080);
    scene.GetOrAddSystem<engine::EventSystem>();
    uiRoot = scene.CreateNode("UiRoot");
    uiRoot->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*uiRoot);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    engine::KeyValueStore::SetDefault(nullptr);
  }

  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  void Tap(engine::Vec2 screen) {
    engine::Input::InjectTouchDown(0, screen);
    Frames(1, 0.01f);
    engine::Input::InjectTouchUp(0, screen);
    Frames(1, 0.01f);
  }
  /// Screen centre of the node at `path` under `from`.
  static engine::Vec2 CentreOf(engine::Node* from, const char* path) {
    engine::Node* n = from->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<engine::RectTransform>()->ScreenRect().Center() : engine::Vec2(0);
  }
  /// A callback that counts its runs.
  CallBack Counter(int& count, int key) {
    return CallBack(this, key, [&count](const MsgArgs& a) {
      EXPECT_TRUE(a.empty());
      ++count;
    });
  }

  engine::Scene scene;
  engine::Node* uiRoot = nullptr;
};
