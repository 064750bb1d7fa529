/*
 * Builds a ReplayFile while a round runs and keeps the last finished one. Install sets the hook
 * through which a round start reaches BeginRound, which takes a snapshot of the starting state and
 * sets the frame tap; OnFrame then appends one frame per tap call, and OnRoundEnd adds the result
 * and moves the recording to last_. The presence of current_ is what marks a recording in
 * progress. Round-end listeners are told even when nothing is being recorded, which playback
 * depends on.
 */
#include "game/replay/ReplayRecorder.h"

#include <fmt/format.h>

#include <bit>
#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/CallBack.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/GameResultWindow.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/profile/RolePropEnum.h"
#include "game/replay/BestTimeRounds.h"
#include "game/replay/ReplaySaveButton.h"
#include "game/runner/GameRoleContorll.h"

namespace {
const int kRoundEndKey = 0;
const int kBeginLevelKey = 1;

// Eight hex digits of the float's bits, so 1.0f gives 3f800000. Comparing these is stricter than
// ==: 0.0f and -0.0f come out different.
std::string Bits(float f) {
  return fmt::format("{:08x}", std::bit_cast<uint32_t>(f));
}

void RunnerLine(std::string& out, const std::string& name, engine::Node* node) {
  if (!node) return;
  const engine::Vec3 p = node->GetTransform().Position();
  const engine::Quat q = node->GetTransform().Rotation();
  out += fmt::format("runner {} {} {} {} {} {} {} {}\n", name, Bits(p.x), Bits(p.y), Bits(p.z), Bits(q.x),
                     Bits(q.y), Bits(q.z), Bits(q.w));
}
}  // namespace

ReplayRecorder& ReplayRecorder::Ins() {
  static ReplayRecorder r;
  return r;
}

void ReplayRecorder::Install(engine::Scene& scene) {
  scene_ = &scene;
  GameModel::RoundStarting = [this](const char* how) { BeginRound(how); };
  GameResultWindow::Opened = [](engine::Node& window) { ReplaySaveButton::Attach(window); };
  BestTimeRounds::Ins().Install(scene);
}

// Waits in pendingControls_ until the next OnFrame takes it. Outside a recording it is dropped; a
// stick or autoplay setting still in force is picked up by BeginRound instead.
void ReplayRecorder::NoteControl(const ReplayControl& control) {
  if (current_) pendingControls_.push_back(control);
}

// BeginRound cannot tell "next" from "loading", so the difference is settled here by counting
// frames. A start inside a frame already holds one placeholder, so one frame there, or none
// otherwise, means no tapped frame has passed since.
void ReplayRecorder::OnBeginLevel() {
  // A start that goes straight to the level (the result window's next) rather than through the loading
  // screen.
  if (current_ && current_->frames.size() <= (startedInFrame_ ? 1u : 0u) && current_->start == "loading")
    current_->start = "next";
}

void ReplayRecorder::BeginRound(const char* how) {
  // Re-registered at every round start (not while the message is being dispatched), so it is there once.
  MsgManager& msgs = MsgManager::Ins();
  const CallBack end(this, kRoundEndKey, [this](const MsgArgs& a) { OnRoundEnd(a); });
  msgs.RemoveMsgListen(MSG::OnGameWin, end);
  msgs.AddMsgListen(MSG::OnGameWin, end);
  const CallBack begin(this, kBeginLevelKey, [this](const MsgArgs&) { OnBeginLevel(); });
  msgs.RemoveMsgListen(MSG::OnBeginLevel, begin);
  msgs.AddMsgListen(MSG::OnBeginLevel, begin);
  engine::Input::SetFrameTap(nullptr);
  // Drops a recording whose round never reached its end; last_ keeps the previous finished round.
  current_.reset();
  // Comes after the listeners are registered, so a round played back with recording off still
  // reports its end.
  if (!enabled_ || !scene_) return;
  ReplayFile f;
  const GameModel& model = GameModel::Ins();
  f.level = model.LevelCurrent;
  f.start = std::string(how) == "again" ? "again" : "loading";
  f.aiCount = model.MaxAiLoadCount;
  for (int i = 0; i < model.MaxAiLoadCount; ++i) {
    auto it = model.AiRandomSkin.find(i);
    // A missing entry is stored as a default look, so the positions in looks keep matching the
    // runner indices.
    f.looks.push_back(it != model.AiRandomSkin.end() ? it->second : RandomSkinData{});
  }
  f.random = engine::Random::Stream().GetState();
  if (auto* manual = engine::Clock::Manual()) {
    f.clockMs = manual->NowUnixMillis();
    f.clockOffset = manual->OffsetSecondsAt(f.clockMs);
    f.clockCarryMs = manual->CarryMs();
  } else {
    f.clockMs = engine::Clock::NowUnixMillis();
    f.clockOffset = engine::Clock::Now().offsetSeconds;
  }
  f.physicsAccumulator = scene_->PhysicsAccumulator();
  f.screenWidth = engine::Input::ScreenWidth();
  f.screenHeight = engine::Input::ScreenHeight();
  const GameMineModel& mine = GameMineModel::Ins();
  f.roleId = mine.CurrentRoleId;
  f.skinId = mine.CurrentSkinId;
  f.colorId = mine.CurrentColorId;
  // Integer division: role 1000 and role 1003 both give family "1".
  const std::string family = std::to_string(mine.CurrentRoleId / 1000);
  // ControlGroundTime is the upper bound, so a property placed after it in the enum would not be
  // recorded.
  for (int p = 0; p <= static_cast<int>(RolePropEnum::ControlGroundTime); ++p) {
    const auto name = RolePropName(static_cast<RolePropEnum>(p));
    f.profile.push_back({fmt::format("{}_{}_{}", GameLocalSave::Key::RoleProp, name, family),
                         GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, name, family)});
  }
  f.autoplay = GameRoleContorll::Autoplay();
  f.stick = GameRoleContorll::HeldStick();
  f.held = engine::Input::Held();
  f.keyBindings = GamePlayerSettings::EncodeKeys();
  current_ = std::move(f);
  // Controls noted during an abandoned round must not leak into this one's first frame.
  pendingControls_.clear();
  // Started by a click inside a frame: the rest of that frame belongs to the round too (playback runs it
  // as its first frame).
  startedInFrame_ = scene_->InFrame();
  current_->startedInFrame = startedInFrame_;
  current_->timeScaled = engine::Time::TimeSinceStart();
  current_->timeReal = engine::Time::RealtimeSinceStartup();
  current_->timeScale = engine::Time::TimeScale();
  if (startedInFrame_) {
    // Playback runs this frame whole, so it starts from the times before it.
    current_->frames.push_back({engine::Time::UnscaledDeltaTime(), {}, {}});
    // At a scaled time of 10.02 s with a 0.02 s frame, 10.00 is stored, and playing the first
    // frame brings the time back to 10.02.
    current_->timeScaled -= engine::Time::DeltaTime();
    current_->timeReal -= engine::Time::UnscaledDeltaTime();
  }
  engine::Input::SetFrameTap([this](const std::vector<engine::InputEvent>& events) { OnFrame(events); });
}

void ReplayRecorder::OnFrame(const std::vector<engine::InputEvent>& events) {
  if (!current_) return;
  const auto t0 = std::chrono::steady_clock::now();
  ReplayFrame& f = current_->frames.emplace_back();
  f.dt = engine::Time::UnscaledDeltaTime();
  f.input = events;
  // The new frame's list is empty, so the swap hands over the waiting controls and leaves none
  // behind.
  f.controls.swap(pendingControls_);
  pendingControls_.clear();
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++framesSeen_;
}

// Playback compares this text line by line, so a change to its format makes older recordings
// mismatch. Times are milliseconds from the round's start: a start at 1000 and a finish at 46000
// give 45000, and -1 stands for no time.
std::string ReplayRecorder::ResultText(int outcomeId) {
  const GameModel& m = GameModel::Ins();
  const int64_t start = m.EveryGameStartTime.unixMillis;
  std::string out =
      fmt::format("level {}\noutcome {}\nplacing {}\n", m.LevelCurrent, outcomeId, m.CurrentSelfWinNum);
  out += fmt::format("time-ms {}\n", m.CurrentSelfWinNum > 0 ? m.CurrentSelfWinTime.unixMillis - start : -1);
  out += "arrivals";
  for (size_t i = 0; i < m.WinIds.size(); ++i)
    out += fmt::format(" {}@{}", m.WinIds[i], i < m.WinTimes.size() ? m.WinTimes[i].unixMillis - start : -1);
  out += "\n";
  RunnerLine(out, "player", GameMineModel::Ins().MineTrans.Get());
  for (const auto& h : m.AllAiTrans)
    if (engine::Node* n = h.Get()) RunnerLine(out, n->Name(), n);
  return out;
}

// An outcome that is missing or not an integer counts as 0.
void ReplayRecorder::OnRoundEnd(const MsgArgs& args) {
  const int id = !args.empty() && args[0].IsInt() ? args[0].AsInt() : 0;
  const std::string result = ResultText(id);
  if (current_) {
    current_->result = result;
    last_ = std::move(current_);
    // A moved-from optional still holds a value, so without the reset Recording() would stay true.
    current_.reset();
    engine::Input::SetFrameTap(nullptr);
  }
  if (onEnd_) onEnd_(result);
}
