#pragma once
// LevelPopupParts: the level map's one level popup ("background/mask/content"), which every level card and
// mode card fills with its own round when tapped. A card finds the parts once, from its own node: the
// popup is the child "mask" of the nearest "background" above the card that has one.
#include <array>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"

struct LevelPopupParts {
  engine::Handle<engine::Node> mask;      // the dimming backdrop, shown while the popup is open
  engine::Handle<engine::Node> content;   // the panel that scales in
  engine::Handle<engine::Text> level;     // "level": the round's title
  engine::Handle<engine::Text> time;      // "tip1/time": best time
  engine::Handle<engine::Text> num;       // "tip2/num": best placing
  engine::Handle<engine::Text> strength;  // "strength": what a start costs
  engine::Handle<UiButton> startBtn;
  engine::Handle<UiButton> practiceBtn;
  engine::Handle<engine::Node> starsN, starsS;               // the star rows of normal and big levels
  std::array<engine::Handle<engine::Node>, 4> starN, starS;  // "starsN/star0".."star3": 0 to 3 stars

  /// The popup above `card`; throws std::runtime_error naming `what` ("level card") and the missing part.
  static LevelPopupParts Find(const engine::Node& card, const char* what);

  /// Brings the popup over the map and scales its panel in (0.1 s). False when it is gone.
  bool Open() const;
  /// Shows `stars` (clamped to 0-3) in the big levels' row when `big`, else in the normal row.
  void ShowStars(int stars, bool big) const;
};
