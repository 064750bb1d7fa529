#pragma once
// Ghostslevel: the root component of a ghost-chase arena (levels 3000-3002). It opens the round
// ("OnBeeLevelStart": both control flags on), releases the first ghost 3 s later, starts the survival
// countdown (it only informs: reaching 0:00 ends nothing), clears the elimination notice every 6 s and
// makes further ghosts on "OnGenerateGhost" / "OnHightGhost". At creation it also fills GhostList with the
// arena's spawn points and sets GameModel.NowPeople to 24.
//
// Level data: "Ghost" (the first ghost, inactive in the template: it carries a GhostsAi, may carry a
// disabled GhostsAi2, its third child is a particle effect) and `GhostPrefab`, the template every ghost is
// made from (copies come from it, placed at the first ghost's pose, with the first ghost's hunting values).
// On the first arena the opening camera shows `RevealGhost`, which hands its place to the first ghost.
// Labels: "Canvas/Text" (notices) and "Canvas/QT" (survival countdown) under the level root.
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/core/MonoBase.h"

class Ghostslevel : public MonoBase {
 public:
  engine::Handle<engine::Node> Ghost;
  /// The ghost the first arena's opening shows (a look only; the inactive hunter cannot be seen): hidden
  /// when the first ghost is released, which takes its pose.
  engine::Handle<engine::Node> RevealGhost;
  std::string GhostPrefab = "Prefab/Ghost/Ghost";
  engine::Handle<engine::Text> HUD;    // "Canvas/Text"
  engine::Handle<engine::Text> qTime;  // "Canvas/QT"
  float CountDownTime = 30.0f;
  float GameTime = 0.0f;
  float timer = 0.0f;
  float _time = 6.0f;    // notice period
  float dittime = 0.0f;  // notice timer
  float Dittime = 3.0f;  // delay from the round opening to the first ghost's release
  bool isstart = false;
  bool Start_ = false;  // the first ghost is out
  bool _timeout = false;

  /// The arena being played (nullptr between rounds).
  static Ghostslevel* Current();
  /// The survival countdown's text for `seconds` left: "<幸存倒计时> M ：mm".
  static std::string CountdownText(float seconds);
  /// Makes a ghost copy (the "OnGenerateGhost" / "OnHightGhost" step); returns its node.
  engine::Node* MakeGhost(bool high);

  void VisitFields(engine::FieldVisitor& v) override;

  void OnBeeLevelStart(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnGenerateGhost(const MsgArgs& args);
  void OnHightGhost(const MsgArgs& args);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
