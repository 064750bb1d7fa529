/*
 * Keeps one program-wide opener and asks it before a round; startRound is only passed on, never
 * run here.
 */
#include "game/match/TryUseOffer.h"

#include <utility>

namespace {

// Created on first use, so setting the opener does not depend on the initialisation order of other
// statics.
TryUseOffer::Opener& Current() {
  static TryUseOffer::Opener opener;
  return opener;
}

}  // namespace

void TryUseOffer::SetOpener(Opener opener) {
  Current() = std::move(opener);
}

bool TryUseOffer::OfferBeforeRound(engine::Node* uiRoot, const CallBack& startRound) {
  const Opener& opener = Current();
  return opener && uiRoot && opener(uiRoot, startRound);
}
