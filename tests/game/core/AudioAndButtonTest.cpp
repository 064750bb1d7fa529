// The sound player and the button press effect.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/ResourceStore.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/UiButton.h"

namespace {

// The audio tests play clips through a GameAudioPlayer whose three sources sit on child nodes,
// with the audio system in silent mode, and read the result back from the sources. SetUp builds
// that node anew for each test, while GameAudioPlayer::Ins is static and has to follow the
// player's life. The button tests need no audio: they build a scene of their own, call
// OnPointerClick directly and move the bounce on with RunFrame. Time passes only in those RunFrame
// calls, so scales can be checked at chosen moments.
struct AudioFixture : ::testing::Test {
  engine::Scene scene;
  GameAudioPlayer* player = nullptr;
  void SetUp() override {
    // Clips are looked up under the root named by the environment; when the variable is unset, the
    // store keeps the root it has.
    if (const char* assets = std::getenv("QV_ASSETS")) engine::ResourceStore::Instance().SetRoot(assets);
    scene.AddSystem(engine::AudioSystem::Create(engine::AudioSystem::Mode::Silent));
    engine::Node* n = scene.CreateNode("AudioPlayer");
    auto* audio = n->CreateChild("Audio")->AddComponent<engine::AudioSource>();
    auto* music = n->CreateChild("Music")->AddComponent<engine::AudioSource>();
    auto* ui = n->CreateChild("UiAudio")->AddComponent<engine::AudioSource>();
    // The node stays inactive until all three sources are assigned, so the player never becomes
    // active with a null source.
    n->SetActive(false);
    player = n->AddComponent<GameAudioPlayer>();
    player->Audio = audio;
    player->Music = music;
    player->UiAudio = ui;
    n->SetActive(true);
  }
};

TEST_F(AudioFixture, PublishesItselfAndPlaysEachKindOnItsOwnSource) {
  ASSERT_EQ(GameAudioPlayer::Ins, player);
  player->PlayAudio("GameJump");
  player->PlayUi("uiButton");
  player->PlayMusic("GameMain");
  ASSERT_TRUE(player->Audio->Clip());
  EXPECT_TRUE(player->Audio->IsPlaying());
  EXPECT_TRUE(player->UiAudio->IsPlaying());
  EXPECT_TRUE(player->Music->IsPlaying());
  EXPECT_TRUE(player->Music->loop);
  EXPECT_FALSE(player->Audio->loop);
  // One volume covers two sources: setting the audio value to 0 silences both Audio and UiAudio,
  // while Music follows its own setter.
  player->SetAudioVal(0);
  player->SetMusicVal(1);
  EXPECT_FLOAT_EQ(player->Audio->Volume(), 0);
  EXPECT_FLOAT_EQ(player->UiAudio->Volume(), 0);
  EXPECT_FLOAT_EQ(player->Music->Volume(), 1);
  engine::Node::Destroy(player->GetNode());
  scene.FlushDestroyed();
  // Ins outlives the scene, so a pointer left in it after the node is gone would dangle in
  // whatever runs next.
  EXPECT_EQ(GameAudioPlayer::Ins, nullptr);
}

TEST_F(AudioFixture, PlayingTheSameMusicAgainRestartsIt) {
  player->PlayMusic("GameMain");
  // IsPlaying is true for a restarted track and for one that simply played on, so the voice number
  // is what tells them apart.
  int firstVoice = player->Music->Voice();
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.1f);
  player->PlayMusic("GameMain");
  EXPECT_TRUE(player->Music->IsPlaying());
  EXPECT_NE(player->Music->Voice(), firstVoice) << "a restart starts a new voice from the beginning";
}

TEST(UiButtonTest, ASecondPressRestartsTheBounceFromTheRestingScale) {
  engine::Scene scene;
  engine::Node* n = scene.CreateNode("btn");
  auto* button = n->AddComponent<UiButton>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  engine::PointerEventData e;
  button->OnPointerClick(e);
  scene.RunFrame(0.01f);
  scene.RunFrame(0.05f);  // half way up
  float half = n->GetTransform().LocalScale().x;
  EXPECT_GT(half, 1.0f);
  button->OnPointerClick(e);  // within 0.1 s: restart, not compound
  EXPECT_FLOAT_EQ(n->GetTransform().LocalScale().x, 1.0f);
  float peak = 1.0f;
  // These 30 frames cover 0.3 s, enough for the whole bounce. The peak is taken in each frame
  // because the end value alone would not show an overshoot.
  for (int i = 0; i < 30; ++i) {
    scene.RunFrame(0.01f);
    peak = std::max(peak, n->GetTransform().LocalScale().x);
  }
  EXPECT_LE(peak, 1.1f + 1e-4f) << "the bounce never goes past ScaleTarget";
  EXPECT_NEAR(n->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "yo-yo returns to the resting scale";
  EXPECT_EQ(clicks, 2);
}

TEST(UiButtonTest, RemovalDuringTheBounceRestoresTheScale) {
  engine::Scene scene;
  engine::Node* n = scene.CreateNode("btn");
  auto* button = n->AddComponent<UiButton>();
  // A resting scale other than 1 shows that removal goes back to OriginScale and not to a fixed 1.
  button->OriginScale = 0.9f;
  engine::PointerEventData e;
  button->OnPointerClick(e);
  scene.RunFrame(0.01f);
  scene.RunFrame(0.05f);
  // Only the component is destroyed; the node lives on, so its scale can still be read after the
  // flush.
  engine::Component::Destroy(button);
  scene.FlushDestroyed();
  EXPECT_FLOAT_EQ(n->GetTransform().LocalScale().x, 0.9f);
}

}  // namespace
