#pragma once
// TryUseOffer: the try-out offer before a round. Every way into a round (a level card, a mode card, the
// result window's next and again) asks it first; when an offer is chosen it opens the offer window, which
// runs `startRound` exactly once whatever the player does, and the caller must not start the round itself.
//
// The offer window lives in the shop, above this layer, so the shop hands in how to open it at start-up
// (SetOpener); without an opener nothing is ever offered.
#include <functional>

#include "game/core/CallBack.h"

namespace engine {
class Node;
}

class TryUseOffer {
 public:
  /// Opens an offer under `uiRoot` when one is available; true when it did.
  using Opener = std::function<bool(engine::Node* uiRoot, const CallBack& startRound)>;

  static void SetOpener(Opener opener);
  /// True when the offer window opened (it will run `startRound`); false when nothing is offered and the
  /// caller starts the round at once.
  static bool OfferBeforeRound(engine::Node* uiRoot, const CallBack& startRound);
};
