/*
 * Switches a node between its role models and dresses the one shown. The profile, a message or a
 * random draw supplies role, skin and colour, and these paths all end in ShowRole, which activates
 * the matching child and then sets its animator and texture. Separately, Update counts down and
 * lets StepIdle play the next animation through GameAnimation, so the cycle acts on whichever
 * model ShowRole attached last.
 */
#include "game/runner/GameRoleShowCamera.h"

#include "engine/animation/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleAnimation.h"

namespace {

// Pads with zeros to three digits: 7 gives "007", 42 gives "042" and 123 stays as it is.
std::string Pad3(int n) {
  return n < 10 ? "00" + std::to_string(n) : n < 100 ? "0" + std::to_string(n) : std::to_string(n);
}

/// The model's skin material carrier: "mat" below the model (the procedural models keep it under "body").
engine::MeshRenderer* SkinRenderer(engine::Node& model) {
  engine::Node* mat = model.Find("mat");
  if (!mat) mat = model.FindDeep("mat");
  return mat ? mat->GetComponent<engine::MeshRenderer>() : nullptr;
}

bool InLaunchWindow() {
  const GameMineModel& mine = GameMineModel::Ins();
  return GameMineModel::InLaunchWindow(engine::Clock::Now(), mine.IPhonePlatform);
}

}  // namespace

std::string GameRoleShowCamera::TexturePath(int id, const std::string& skin, const std::string& color) {
  const std::string role = std::to_string(id);
  const std::string base = "Texture/Skins/" + role + "/" + role + skin;
  // An empty colour also ends the path after the skin: role 1000 with skin "003" gives
  // "Texture/Skins/1000/1000003". RandomSkin relies on this.
  return color == "000" ? base : base + color;
}

void GameRoleShowCamera::Awake() {
  RegisterMsg(MSG::OnChangeRole, &GameRoleShowCamera::OnChangeRole);
  RegisterMsg(MSG::OnChangeRoleCache, &GameRoleShowCamera::OnChangeRoleCache);
  // With Random set, no look is applied here and the node waits for a later call to choose one.
  if (!Random) {
    const GameMineModel& mine = GameMineModel::Ins();
    ShowRole(mine.CurrentRoleId, mine.CurrentSkinId, mine.CurrentColorId);
  }
}

void GameRoleShowCamera::ShowRole(int id, const std::string& skin, const std::string& color) {
  RoleId = id;
  SkinId = skin;
  ColorId = color;
  if (auto* anim = GameAnimation.Get()) anim->PlayStart();
  const std::string wanted = std::to_string(id);
  engine::Node* node = GetNode();
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Node* child = node->Child(i);
    // Names are compared as text, so an id without a matching child leaves the children all
    // inactive.
    const bool shown = child->Name() == wanted;
    child->SetActive(shown);
    if (!shown) continue;
    // Activation woke the model (built on its first wake), so its animator and material exist now.
    if (auto* anim = GameAnimation.Get()) anim->RoleAnimator = child->GetComponent<engine::Animator>();
    if (engine::MeshRenderer* r = SkinRenderer(*child))
      r->GetMaterial().mainTexture = TexturePath(id, skin, color);
  }
  _currentRole = id;
  // Returns the stage to its starting angle, undoing a turn made on the previous model.
  GetTransform().SetLocalEulerAngles(engine::Vec3(0, 190, 0));
}

void GameRoleShowCamera::ShowDefault(bool autoCycle) {
  // Restarts the cycle at its first step, but Interval keeps counting from where it was.
  _index = 0;
  if (auto* anim = GameAnimation.Get()) anim->PlayStart();
  const GameMineModel& mine = GameMineModel::Ins();
  ShowRole(mine.CurrentRoleId, mine.CurrentSkinId, mine.CurrentColorId);
  GetTransform().SetLocalEulerAngles(engine::Vec3(0, 190, 0));
  _auto = autoCycle;
}

void GameRoleShowCamera::RandomSkin() {
  const int level = GameModel::Ins().LevelCurrent;
  const bool launch = InLaunchWindow();
  // A smaller n makes b more likely to be 0, which is what opens the wider draw below level 20.
  // From level 20 on b no longer matters.
  const int n = level <= 4 ? 5 : level <= 9 ? 4 : 2;
  const int b = engine::Random::Range(0, n);
  if (level < 20 && b != 0) {
    ShowRole(launch ? 2000 : 1000, "001", "001");
    return;
  }
  // During the launch window the draw starts at 2, which keeps the 1000 family out, just as the
  // plain look above switches to 2000.
  int role = 1000 * engine::Random::Range(launch ? 2 : 1, 4);
  std::string skin = "001";
  std::string color = Pad3(engine::Random::Range(1, 4));
  if (role == 1000) {
    const int d = engine::Random::Range(0, 3);
    role = 1000 + d;
    if (d == 0) {
      skin = Pad3(engine::Random::Range(1, 6));
      // Skins of role 1000 other than "001" have no colour part, so the colour drawn above is
      // discarded.
      if (skin != "001") color.clear();
    }
  }
  ShowRole(role, skin, color);
}

void GameRoleShowCamera::OnChangeRole(const MsgArgs&) {
  if (NoMsg) return;
  const GameMineModel& mine = GameMineModel::Ins();
  ShowRole(mine.CurrentRoleId, mine.CurrentSkinId, mine.CurrentColorId);
}

void GameRoleShowCamera::OnChangeRoleCache(const MsgArgs& args) {
  if (NoMsg) return;
  // The look comes from the message and not from the profile. The arguments must be role id, skin
  // and colour, in this order.
  ShowRole(args.at(0).AsInt(), args.at(1).AsText(), args.at(2).AsText());
}

void GameRoleShowCamera::Update() {
  if (!_auto) return;
  Interval -= engine::Time::DeltaTime();
  if (Interval > 0) return;
  // Interval is itself the countdown, so a value set from outside governs one wait and the
  // following ones last 4 seconds.
  Interval = 4;
  StepIdle();
}

void GameRoleShowCamera::StepIdle() {
  GameRoleAnimation* anim = GameAnimation.Get();
  switch (_index) {
    case 0:
      if (anim) anim->PlayStart();
      break;
    case 1:
      if (anim) anim->SetSpeed(5);
      break;
    case 2:
      if (anim) {
        // Ends the run set by the previous step before the jump starts.
        anim->SetSpeed(0);
        anim->Jump();
      }
      break;
    case 3:
      if (anim) anim->Win();
      break;
    case 4:
      if (anim) anim->Fail();
      break;
    default:
      if (anim) anim->PlayStart();
      _index = 0;  // advanced to 1 below: the cycle resumes at the run step
      break;
  }
  // Advances even without an animation object. The steps go 0 to 5 and then repeat from 1 to 5.
  ++_index;
}

void GameRoleShowCamera::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Interval", Interval);
  v.Visit("NoMsg", NoMsg);
  v.Visit("RoleId", RoleId);
  v.Visit("SkinId", SkinId);
  v.Visit("ColorId", ColorId);
  v.Visit("GameAnimation", GameAnimation);
  v.Visit("Random", Random);
}
