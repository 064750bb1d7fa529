/*
 * Plays a recorded round by restoring its starting state, asking for the round again and feeding
 * it one recorded frame at a time. Begin comes first; after it, each BeforeFrame call injects one
 * frame's events and sets the time that FrameTime hands out, until the round has ended or the
 * frames are used up. The end arrives through a listener on ReplayRecorder, whose own recording is
 * off meanwhile, and the following BeforeFrame compares the two result texts. Stop gives the input
 * and the recorder back but keeps the file, so Report still works afterwards.
 */
#include "game/replay/ReplayPlayer.h"

#include <fmt/format.h>

#include <sstream>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/MatchConsole.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayStartHook.h"
#include "game/runner/GameRoleContorll.h"

ReplayPlayer& ReplayPlayer::Ins() {
  static ReplayPlayer p;
  return p;
}

namespace {
/// Asks for the round the way the recording did.
std::string StartRound(const ReplayFile& f) {
  if (f.start == "loading") return MatchConsole::Level(std::to_string(f.level));
  GameModel& model = GameModel::Ins();
  engine::Node* uiRoot = model.UiRoot.Get();
  model.LevelCurrent = f.level;
  if (f.start == "next") {
    model.SetAiCountAndRandom();
  } else {
    // As the result window's "again" does; the recorder listens for the round's end from here on.
    if (GameModel::RoundStarting) GameModel::RoundStarting("again");
    model.MaxAiLoadCount = f.aiCount;
    // Cleared first so no look of an earlier round survives beyond the recorded ones. An index in
    // looks is the map key BeginRound read it from.
    model.AiRandomSkin.clear();
    for (size_t i = 0; i < f.looks.size(); ++i) model.AiRandomSkin[static_cast<int32_t>(i)] = f.looks[i];
  }
  MatchConsole::CloseMenus(*uiRoot);
  WindowOpener::TryOpen("Prefab/Ui/GameWindowUi", uiRoot);
  if (f.start == "again") MsgManager::Ins().ExecuteMsg(MSG::OnGameReadyReplay, {MsgValue(1)});
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginLevel);
  return fmt::format("level {}: started as by the result window's {}", f.level, f.start);
}
}  // namespace

// Both refusals come before anything is changed, so a throw there leaves the game, the recorder
// and the input sources as they were.
std::string ReplayPlayer::Begin(ReplayFile file, engine::Scene& scene) {
  if (!GameModel::Ins().UiRoot)
    throw std::logic_error("the scene root has not published the window root yet");
  // Checked here: a round started inside a frame cannot refuse from there.
  if (!engine::ResourceStore::Instance().Exists("Maps/" + std::to_string(file.level)))
    throw std::invalid_argument("there is no level template Maps/" + std::to_string(file.level));
  GameMineModel& mine = GameMineModel::Ins();
  // Runs before the recorded ids are assigned below, so nothing it sets up can overwrite them.
  if (!mine.Initialised()) mine.InitData();
  // The profile values the round reads, before the level loads.
  auto& store = engine::KeyValueStore::Default();
  for (const auto& p : file.profile) store.SetInt(p.key, p.value);
  mine.CurrentRoleId = file.roleId;
  mine.CurrentSkinId = file.skinId;
  mine.CurrentColorId = file.colorId;
  GameRoleContorll::SetAutoplay(file.autoplay);
  GameRoleContorll::HoldStick(file.stick);
  // The keys as bound then, and what was held down as the round started (a pushed stick, a held key).
  if (file.keyBindings.empty())
    engine::Input::ResetBindings();
  else
    GamePlayerSettings::DecodeKeys(file.keyBindings);
  engine::Input::RestoreHeld(file.held);
  if (auto* manual = engine::Clock::Manual()) {
    manual->Set(file.clockMs);
    manual->SetOffset(file.clockOffset);
    manual->SetCarryMs(file.clockCarryMs);
  }
  engine::Input::SetScreenSize(file.screenWidth, file.screenHeight);
  scene.SetPhysicsAccumulator(file.physicsAccumulator);
  engine::Time::SetTimesSinceStart(file.timeScaled, file.timeReal);
  engine::Time::SetTimeScale(file.timeScale);
  // Set after the other state, so no draw made while restoring can shift the recorded stream.
  engine::Random::Stream().SetState(file.random);

  ReplayRecorder& rec = ReplayRecorder::Ins();
  // Off before StartRound, since an "again" start calls BeginRound, which would otherwise record
  // the playback. BeginRound registers its end listener even while off, and that is how the result
  // reaches the callback below.
  rec.SetEnabled(false);
  ended_ = false;
  matched_ = false;
  endResult_.clear();
  rec.SetRoundEndListener([this](const std::string& result) {
    if (!playing_ || ended_) return;
    ended_ = true;
    endResult_ = result;
  });
  // Read out before the move below, which leaves `file` without its frames.
  const int level = file.level;
  const size_t frames = file.frames.size();
  file_ = std::move(file);
  next_ = 0;
  playing_ = true;
  engine::Input::SetSourcesClosed(true);
  if (file_->startedInFrame) {
    // The recording's first frame holds the click that asked for the round: the round starts inside it.
    scene.GetOrAddSystem<ReplayStartHook>().RunInNextInput([this] {
      // Checked when the hook runs: a Stop between Begin and that input phase leaves the round
      // unstarted.
      if (playing_) StartRound(*file_);
    });
    return fmt::format("replay: level {}, {} frames\nlevel {}: starts inside the first frame, as by the {}",
                       level, frames, level,
                       file_->start == "loading" ? "level card" : "result window's " + file_->start);
  }
  std::string started;
  try {
    started = StartRound(*file_);
  } catch (...) {
    // Undoes the closed input sources and the disabled recorder; otherwise a failed start would
    // leave the game deaf to live input.
    Stop();
    throw;
  }
  return fmt::format("replay: level {}, {} frames\n{}", level, frames, started);
}

bool ReplayPlayer::BeforeFrame() {
  if (!playing_) return false;
  // Tested before a frame is handed out, so the last one has fully run by then. With 3 frames,
  // calls one to three return true and the fourth compares and stops; an end during frame 2 is
  // noticed on the third call.
  if (ended_ || next_ >= file_->frames.size()) {
    matched_ = ended_ && endResult_ == file_->result;
    Stop();
    return false;
  }
  const ReplayFrame& f = file_->frames[next_++];
  frameTime_ = f.dt;
  for (const auto& e : f.input) engine::Input::InjectRecorded(e);
  for (const auto& c : f.controls) {
    switch (c.kind) {
      case ReplayControl::Kind::Stick:
        GameRoleContorll::HoldStick(c.stick);
        break;
      case ReplayControl::Kind::StickOff:
        // Releases the hold altogether, which is not the same as holding a centred stick at (0,
        // 0).
        GameRoleContorll::HoldStick(std::nullopt);
        break;
      case ReplayControl::Kind::AutoplayOn:
        GameRoleContorll::SetAutoplay(true);
        break;
      case ReplayControl::Kind::AutoplayOff:
        GameRoleContorll::SetAutoplay(false);
        break;
      case ReplayControl::Kind::Jump:
        if (GameRoleContorll* p = GameModel::Ins().GameRoleControl.Get()) p->WantJump();
        break;
    }
  }
  return true;
}

// Call it after BeforeFrame, which loads the value; before that it still gives the previous
// frame's time.
float ReplayPlayer::FrameTime(float live) const {
  return playing_ ? frameTime_ : live;
}

void ReplayPlayer::Stop() {
  playing_ = false;
  engine::Input::SetSourcesClosed(false);
  ReplayRecorder::Ins().SetEnabled(true);
  ReplayRecorder::Ins().SetRoundEndListener(nullptr);
}

std::string ReplayPlayer::Report() const {
  if (!file_) return "replay: nothing played";
  if (!ended_) return fmt::format("replay: the frames ran out ({} played) before the round ended", next_);
  if (matched_) {
    std::string head;
    std::istringstream in(endResult_);
    // Keeps the lines ahead of the first "runner" line, so the report leaves out the bit patterns.
    for (std::string line; std::getline(in, line) && line.rfind("runner", 0) != 0;) head += line + "\n";
    return fmt::format("replay: the round ended as recorded after {} frames\n{}", next_, head);
  }
  std::istringstream want(file_->result), got(endResult_);
  std::string a, b;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(want, a));
    const bool hb = static_cast<bool>(std::getline(got, b));
    if (!ha && !hb) break;
    if (!ha || !hb || a != b)
      return fmt::format(
          "replay: the round ended differently after {} frames; result line {}: recorded \"{}\", played "
          "\"{}\"",
          next_, line, ha ? a : "", hb ? b : "");
  }
  return "replay: the round ended differently";
}
