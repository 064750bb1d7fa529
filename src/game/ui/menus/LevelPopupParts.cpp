/*
 * Binds and drives the popup that the cards of the level map share. Find climbs from a card to the
 * popup and collects its parts as handles; the card then fills in the texts, picks the stars with
 * ShowStars and calls Open. A missing part fails in Find, so a returned set is complete, while
 * Open checks again because nodes may go later.
 */
#include "game/ui/menus/LevelPopupParts.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/tween/Tweens.h"
#include "game/core/WindowParts.h"

LevelPopupParts LevelPopupParts::Find(const engine::Node& card, const char* what) {
  engine::Node* background = card.Parent();
  // A "background" without a "mask" child is passed over, so a card may have a background of its
  // own nested inside the map's.
  while (background && !(background->Name() == "background" && background->Find("mask")))
    background = background->Parent();
  if (!background)
    throw std::runtime_error(card.Path() + ": a " + what + " must sit inside the level map's background");
  LevelPopupParts p;
  p.mask = background->Find("mask");
  engine::Node* content = WindowParts::RequireNode(p.mask.Get(), "content");
  p.content = content;
  p.level = WindowParts::Require<engine::Text>(content, "level");
  p.time = WindowParts::Require<engine::Text>(content, "tip1/time");
  p.num = WindowParts::Require<engine::Text>(content, "tip2/num");
  p.strength = WindowParts::Require<engine::Text>(content, "strength");
  p.startBtn = WindowParts::Require<UiButton>(content, "startBtn");
  p.practiceBtn = WindowParts::Require<UiButton>(content, "practiceBtn");
  p.starsN = WindowParts::RequireNode(content, "starsN");
  p.starsS = WindowParts::RequireNode(content, "starsS");
  for (int i = 0; i < 4; ++i) {
    p.starN[i] = WindowParts::RequireNode(content, "starsN/star" + std::to_string(i));
    p.starS[i] = WindowParts::RequireNode(content, "starsS/star" + std::to_string(i));
  }
  return p;
}

bool LevelPopupParts::Open() const {
  engine::Node* m = mask.Get();
  engine::Node* c = content.Get();
  if (!m || !c) return false;
  m->SetActive(true);
  // The last sibling is drawn on top, which puts the popup over the map.
  m->SetAsLastSibling();
  // Ends a scale-in still running from an earlier tap; otherwise two tweens would set the panel's
  // scale at once.
  engine::Tweens::Kill(c);
  c->GetTransform().SetLocalScale(engine::Vec3(0));
  engine::Tweens::Scale(c, 1.0f, 0.1f);
  return true;
}

void LevelPopupParts::ShowStars(int stars, bool big) const {
  WindowParts::Show(starsS, big);
  WindowParts::Show(starsN, !big);
  // Exactly one node per row stays active, the one whose index is the star count: 2 shows star2, 5
  // is clamped to star3 and -1 to star0. Both rows are set, though only one of them is visible.
  const int shown = std::clamp(stars, 0, 3);
  for (int i = 0; i < 4; ++i) {
    WindowParts::Show(starN[i], i == shown);
    WindowParts::Show(starS[i], i == shown);
  }
}
