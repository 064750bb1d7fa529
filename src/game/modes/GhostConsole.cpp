/*
 * Builds a text snapshot of a ghost-chase round by reading GameModel, the current Ghostslevel and
 * the GhostsAi instances. Outside a ghost level Round() returns an empty string before it looks at
 * any of them. Otherwise the lines run from the player's outcome through the runner counts and the
 * clock to the ghosts, and the closing count carries no newline.
 */
#include "game/modes/GhostConsole.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostRound.h"
#include "game/modes/GhostsAi.h"
#include "game/modes/Ghostslevel.h"

namespace {

const char* StateName(GhostsAi::GhostsAi_ s) {
  switch (s) {
    case GhostsAi::GhostsAi_::initialization:
      return "initialization";
    case GhostsAi::GhostsAi_::pursuit:
      return "pursuit";
    case GhostsAi::GhostsAi_::Rest:
      return "Rest";
  }
  return "?";
}

}  // namespace

std::string GhostConsole::Round() {
  const GameModel& m = GameModel::Ins();
  if (!GhostRound::IsGhostLevel(m.LevelCurrent)) return "";
  std::string out;
  out += "GhostOutcome: " + GhostRound::Outcome() + "\n";
  // Placings count from 1, so a value of 0 or less prints as "-".
  out +=
      "GhostPlacing: " + (m.CurrentSelfWinNum > 0 ? std::to_string(m.CurrentSelfWinNum) : std::string("-")) +
      "\n";
  int computers = 0;
  // An empty handle is skipped like a deactivated node. NowPeople is printed next to this count
  // but is not derived from it.
  for (const auto& h : m.AllAiTrans)
    if (h && h->ActiveInHierarchy()) ++computers;
  const GhostContorll* player = m.GhostContorll.Get();
  const bool playerIn = player && player->GetNode()->ActiveInHierarchy();
  out += fmt::format("RunnersIn: {} (computer runners {}, player {})\n", m.NowPeople, computers,
                     playerIn ? "in" : "out");
  if (const Ghostslevel* level = Ghostslevel::Current())
    out += fmt::format("SurvivalClock: {}{}\n",
                       level->Start_ ? std::to_string(static_cast<int>(level->GameTime)) : "not started",
                       level->_timeout ? " (0:00 reached)" : "");
  int shown = 0;
  const auto ghosts = GhostsAi::All();
  for (const GhostsAi* g : ghosts) {
    // Disabled ghosts are skipped before numbering, so the printed indexes have no gaps but may
    // differ from positions in All().
    if (!g->Enabled()) continue;
    const engine::Node* q = g->Agent.Get();
    const engine::NavMeshAgent* a = g->agent.Get();
    const auto p = g->GetTransform().Position();
    out += fmt::format("Ghost{}: {} {} speed {:.0f} catches {} at ({:.1f}, {:.1f}) quarry {}\n", shown,
                       g->GetNode()->ActiveInHierarchy() ? "out" : "waiting", StateName(g->_ghostsAi),
                       a ? a->speed : 0.0f, g->catches, p.x, p.z,
                       q ? q->Name() + (q->CompareTag("Main") ? " (player)" : "") : std::string("-"));
    ++shown;
  }
  // This line does not raise `shown`, so the total below still reads "Ghosts: 0" while the first
  // ghost waits.
  if (shown == 0)
    if (const Ghostslevel* level = Ghostslevel::Current();
        level && level->Ghost && !level->Ghost->ActiveInHierarchy())
      out += "Ghost0: waiting (out 3 s after the round opens)\n";
  out += fmt::format("Ghosts: {}", shown);
  return out;
}
