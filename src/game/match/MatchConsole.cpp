/*
 * Runs and inspects rounds from the console. Level checks its argument, prepares GameModel, closes
 * the menus and opens the loading screen with an action that later opens the HUD and posts
 * OnLoadNewMap; it returns before the round has loaded. Round prints the model as text, with extra
 * lines from callbacks registered through AddRoundLines. RaceStats and RaceEnded work on the
 * current recorder. Bad arguments throw std::invalid_argument, and a scene that is not ready
 * throws std::logic_error.
 */
#include "game/match/MatchConsole.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ViewBase.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/GameWindowCountTimeItem.h"
#include "game/match/LoadingWindow.h"
#include "game/match/RaceStats.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameMineModel.h"

namespace {

// A time of 0 ms stands for "not set" and is printed as a word, so it can't be mistaken for a date
// in 1970.
std::string Stamp(const engine::DateTime& t) {
  return t.unixMillis == 0 ? "zero" : t.ToIso8601();
}

// {3, 1, 4} becomes "3,1,4"; an empty list becomes "-", so the line in the report still has a
// value.
std::string Join(const std::vector<int32_t>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out.empty() ? "-" : out;
}

// Tag used to identify the console's start action on the bus's callback type.
const int kConsoleStartKey = 0;

// A static inside the function is built on first use, so lines can be registered even during
// static initialisation.
std::vector<MatchConsole::RoundLines>& ModeLines() {
  static std::vector<MatchConsole::RoundLines> lines;
  return lines;
}

// A script may start a round straight from the splash or the title screen, which a player always leaves
// before reaching a card: they go too, so nothing of the menus is drawn over the round.
void CloseTitleScreens(engine::Node& uiRoot) {
  for (size_t i = 0; i < uiRoot.ChildCount(); ++i) {
    engine::Node* child = uiRoot.Child(i);
    const ViewBase* view = child->GetComponent<ViewBase>();
    // A node on its way out can still be listed as a child, so it is skipped and not destroyed
    // twice.
    if (child->IsDestroying() || !view || !view->IsTitleScreen()) continue;
    // Hides the screen at once, whenever the destruction itself takes effect.
    child->SetActive(false);
    engine::Node::Destroy(child);
  }
}

}  // namespace

std::string MatchConsole::Level(const std::string& arg) {
  int level = 0;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), level);
  // The end check rejects "12a", where parsing stops early, and the sign check rejects "-1", which
  // from_chars accepts.
  if (arg.empty() || error != std::errc() || end != arg.data() + arg.size() || level < 0)
    throw std::invalid_argument("expected a level id (0, 1-65, 1000-1002, 2000-2002, 3000-3002), got \"" +
                                arg + "\"");
  // Only the template decides whether a level exists: 100 passes the parsing above and fails here
  // if Maps/100 is absent. All argument checks come before the model is touched.
  if (!engine::ResourceStore::Instance().Exists("Maps/" + std::to_string(level)))
    throw std::invalid_argument("there is no level template Maps/" + std::to_string(level));
  GameModel& model = GameModel::Ins();
  engine::Node* uiRoot = model.UiRoot.Get();
  if (!uiRoot) throw std::logic_error("the scene root has not published the window root yet");

  // The model is set up before the loading screen opens, because that window's Start reads
  // MaxAiLoadCount and its tiles look up AiRandomSkin.
  model.LevelCurrent = level;
  model.PracticeRound = false;
  model.SetAiCountAndRandom();
  CloseMenus(*uiRoot);
  engine::Node* window = WindowOpener::TryOpen("Prefab/Ui/LoadingWindow", uiRoot);
  LoadingWindow* loading = window ? window->GetComponent<LoadingWindow>() : nullptr;
  if (!loading) throw std::logic_error("the loading screen Prefab/Ui/LoadingWindow did not open");
  // The action runs only after the loading screen has finished, so it keeps a handle to the window
  // root and not a raw pointer.
  const engine::Handle<engine::Node> root(uiRoot);
  loading->SetCall(CallBack(&kConsoleStartKey, 0,
                            [root, level](const MsgArgs&) {
                              // The HUD opens before OnLoadNewMap is posted, so it is already
                              // there when the map starts loading.
                              WindowOpener::TryOpen("Prefab/Ui/GameWindowUi", root.Get());
                              if (LevelRules::IsSpecial(level))
                                MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap, {2});
                              else
                                MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap);
                            }),
                   false, true);
  return fmt::format(
      "level {}: menus closed, loading screen open, {} runners (strength check skipped, no strength spent)",
      level, model.MaxAiLoadCount);
}

void MatchConsole::CloseMenus(engine::Node& uiRoot) {
  // The menus close as they do for a card's start (main menu, tab bar, level map).
  MsgManager::Ins().ExecuteMsg(MSG::OnCloseMainUi);
  MsgManager::Ins().ExecuteMsg(MSG::OnCloseMapUi);
  CloseTitleScreens(uiRoot);
}

std::string MatchConsole::Round() {
  const GameModel& m = GameModel::Ins();
  std::ostringstream out;
  out << "LevelCurrent: " << m.LevelCurrent << "\n"
      << "MaxAiLoadCount: " << m.MaxAiLoadCount << "\n"
      << "AllAiTrans: " << m.AllAiTrans.size() << "\n"
      << "RolePosIndex: " << GameMineModel::Ins().RolePosIndex << "\n"
      << "RoleControl: " << (m.RoleControl ? "true" : "false") << "\n"
      << "AiRoleControl: " << (m.AiRoleControl ? "true" : "false") << "\n"
      << "CurrentWinCount: " << m.CurrentWinCount << "\n"
      << "GameMaxWinCount: " << m.GameMaxWinCount << "\n"
      << "WinIds: " << Join(m.WinIds) << "\n"
      << "CurrentSelfWinNum: " << m.CurrentSelfWinNum << "\n"
      << "EveryGameStartTime: " << Stamp(m.EveryGameStartTime) << "\n"
      << "CurrentSelfWinTime: " << Stamp(m.CurrentSelfWinTime) << "\n"
      << "CurrentHaveRoleCount: " << m.CurrentHaveRoleCount << "\n"
      << "IsSpecialLevel: " << (m.IsSpecialLevel ? "true" : "false") << "\n"
      << "IsBeeLevel: " << (m.IsBeeLevel ? "true" : "false") << "\n"
      << "SpecialCurrentRound: " << m.SpecialCurrentRound << "\n"
      << "NowPeople: " << m.NowPeople << "\n"
      << "PracticeRound: " << (m.PracticeRound ? "true" : "false") << "\n";
  // A callback gets the current level and returns an empty string when it has nothing to add. A
  // missing final newline is supplied, so the next entry starts on its own line.
  for (const auto& lines : ModeLines())
    if (std::string text = lines(m.LevelCurrent); !text.empty())
      out << text << (text.back() == '\n' ? "" : "\n");
  // A time needs both a win by the player and a recorded start; otherwise the line shows "-" and
  // no difference is taken from an unset stamp.
  if (m.CurrentSelfWinNum > 0 && m.EveryGameStartTime.unixMillis != 0)
    out << "Time: " << GameModel::WholeSeconds(m.EveryGameStartTime, m.CurrentSelfWinTime) << " s\n";
  else
    out << "Time: -\n";
  // The clock line appears only while a clock component is found under the window root, so scripts
  // can't count on it.
  if (engine::Node* ui = m.UiRoot.Get())
    if (auto* clock = ui->GetComponentInChildren<GameWindowCountTimeItem>())
      out << "RoundClock: " << GameWindowCountTimeItem::Format(clock->SecondsLeft()) << "\n";
  out << "Outcome: " << GameRoot::LastOutcome();
  return out.str();
}

void MatchConsole::AddRoundLines(RoundLines lines) {
  ModeLines().push_back(std::move(lines));
}
// Inside this class the plain name means this method, so the recorder type is written with a
// leading "::".
std::string MatchConsole::RaceStats(const std::string& arg) {
  if (arg == "on") {
    engine::Node* ui = GameModel::Ins().UiRoot.Get();
    if (!ui) throw std::logic_error("the scene root has not published the window root yet");
    engine::Node* host = nullptr;
    // The search begins at the window root itself and climbs to the nearest node that holds
    // GameRoot, which becomes the recorder's host.
    for (engine::Node* n = ui; n && !host; n = n->Parent())
      if (n->GetComponent<GameRoot>()) host = n;
    if (!host) throw std::logic_error("no node above the window root holds the scene root (GameRoot)");
    ::RaceStats::On(*host);
    return "race-stats: recording every round from its go";
  }
  if (!arg.empty())
    throw std::invalid_argument("expected 'race-stats', 'race-stats on' or 'race-stats wait SECONDS'");
  const ::RaceStats* stats = ::RaceStats::Current();
  if (!stats) throw std::logic_error("nothing records: give 'race-stats on' before the level starts");
  return stats->Report();
}

// Gives false both while a race is running and when nothing records, so a caller that waits on it
// needs a recorder switched on first.
bool MatchConsole::RaceEnded() {
  const ::RaceStats* stats = ::RaceStats::Current();
  return stats && stats->Ended();
}
