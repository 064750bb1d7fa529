/*
 * Sets up a scene in which the settings windows can run by frames and taps, and gives tests the
 * means to read back what they did. SetUp extends the dialog fixture, registers the components
 * before a test loads a template, and starts the message recorder last. Two records result: posted
 * holds the bus messages as text, and a JSON-lines file in the scratch directory holds the
 * analytics events, which Events parses afresh on each call. TearDown stops both writers before
 * the directory is deleted.
 */
#pragma once
// The dialogs' fixture plus what the title screen and the settings windows talk to: their components, a
// manual wall clock, the scene's audio player on silent sources, a recorder of every bus message and the
// analytics events written to a scratch file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/PostedMessages.h"
#include "game/match/GameModel.h"
#include "game/services/AnalyticsSink.h"
#include "game/services/SocialSdk.h"
#include "game/ui/common/DialogFixture.h"
#include "game/ui/daily/RegisterDailyComponents.h"
#include "game/ui/menus/RegisterMenuComponents.h"

// One line of the analytics file. The values are plain strings, since Events reads each with
// get<std::string>, which throws on a number.
struct AnalyticsEvent {
  std::string source;
  std::string event;
  std::map<std::string, std::string> values;
};

class SettingsWindowsFixture : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    RegisterLoginAndSettingsComponents();
    RegisterDailyComponents();
    // The time is set before the clock becomes the source, so nothing can read it unset.
    clock->Set(engine::DateTime::FromLocal(2031, 3, 5, 10, 0, 0, 0).unixMillis);
    engine::Clock::SetSource(clock);
    GameModel::Ins().UiRoot = uiRoot;
    SocialSdk::Initialise();
    // Named after the running test, so tests with different names do not share files.
    scratch = std::filesystem::temp_directory_path() /
              ("qv-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that broke off before TearDown may have left a file here, whose events would be
    // counted as new.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    AnalyticsSink::OpenFile(scratch / "analytics.jsonl");
    scene.GetOrAddSystem<engine::TweenSystem>();
    scene.AddSystem(engine::AudioSystem::Create(engine::AudioSystem::Mode::Silent));
    AddAudioPlayer();
    // Comes last, so messages posted by the steps above do not reach posted.
    testsupport::RecordPostedMessages(posted);
  }
  void TearDown() override {
    // The recorder writes into a member of this fixture, so it has to stop before the fixture goes
    // away.
    testsupport::StopRecording();
    // Closed before the directory is removed, as some platforms refuse to delete an open file.
    AnalyticsSink::Close();
    engine::Clock::SetSource(nullptr);
    DialogFixture::TearDown();
    std::filesystem::remove_all(scratch);
  }

  void AddAudioPlayer() {
    engine::Node* n = scene.CreateNode("AudioPlayer");
    auto* audio = n->CreateChild("Audio")->AddComponent<engine::AudioSource>();
    auto* music = n->CreateChild("Music")->AddComponent<engine::AudioSource>();
    auto* ui = n->CreateChild("UiAudio")->AddComponent<engine::AudioSource>();
    // The node is off while the player is added and given its three sources, so whatever the
    // player does on becoming active finds them all set.
    n->SetActive(false);
    audioPlayer = n->AddComponent<GameAudioPlayer>();
    audioPlayer->Audio = audio;
    audioPlayer->Music = music;
    audioPlayer->UiAudio = ui;
    n->SetActive(true);
  }

  /// Every analytics event delivered since the fixture started, in order.
  std::vector<AnalyticsEvent> Events() const {
    std::vector<AnalyticsEvent> out;
    std::ifstream in(scratch / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      // A missing field throws here, so a malformed line fails the test instead of being skipped.
      AnalyticsEvent e{j.at("source"), j.at("event"), {}};
      for (const auto& [k, v] : j.at("values").items()) e.values[k] = v.get<std::string>();
      out.push_back(std::move(e));
    }
    return out;
  }
  int EventCount(const std::string& event) const {
    int n = 0;
    for (const AnalyticsEvent& e : Events()) n += e.event == event;
    return n;
  }
  // Compares the whole entry, arguments included: "OnGameReadyReplay 1" is not counted for
  // "OnGameReadyReplay". PostedAmong matches by name instead.
  int Posts(const std::string& entry) const {
    return static_cast<int>(std::count(posted.begin(), posted.end(), entry));
  }
  /// The posted messages among `names`, in posting order.
  std::vector<std::string> PostedAmong(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    // Walking posted on the outside keeps the posting order, whatever the order of names. The
    // space in the prefix test lets "OnBeginLevel 1" match "OnBeginLevel" but not a longer name
    // that merely starts the same.
    for (const std::string& p : posted)
      for (const std::string& n : names)
        if (p == n || p.rfind(n + " ", 0) == 0) out.push_back(p);
    return out;
  }
  static std::string TextAt(engine::Node* under, const std::string& path) {
    engine::Node* n = under ? under->Find(path) : nullptr;
    const engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
    // A missing node or label yields a text with its path, so a comparison fails readably instead
    // of crashing.
    return t ? t->text : "<no label " + path + ">";
  }
  void TapNode(engine::Node* from, const char* path) { Tap(CentreOf(from, path)); }
  /// Windows (direct children of the UI root) that are still open and carry a component T.
  template <class T>
  std::vector<T*> OpenWindows() {
    std::vector<T*> out;
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) {
      engine::Node* c = uiRoot->Child(i);
      // A closed window stays in the tree until its frame ends, so the destroying ones are left
      // out by hand. That lets a test check for closing without running a frame.
      if (!c->IsDestroying() && c->ActiveInHierarchy())
        if (T* w = c->GetComponent<T>()) out.push_back(w);
    }
    return out;
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::filesystem::path scratch;
  GameAudioPlayer* audioPlayer = nullptr;
  // One entry for each message: the name, then any arguments after a space. Tests that loop over
  // several rounds clear it themselves.
  std::vector<std::string> posted;
};
