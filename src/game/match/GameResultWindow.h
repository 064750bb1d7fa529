#pragma once
// GameResultWindow: the window at the end of a round ("Prefab/Ui/GameResultWindow"). Its opener calls
// SetWin or SetFail right after creating it.
//  - Win form ("back/win"): placing, a ranking of ten runners, stars, this round's and the best time, and
//    the level's coins and experience, paid into the profile once, when SetWin runs. An advert offer then
//    doubles the coins (and adds gems and the unscaled experience) once, after a finished video.
//  - Fail form ("back/fail"): level, stars, best time, profile level, replay; an upgrade prompt
//    ("back/fail/Foset") for players who already upgraded once.
// Both forms lead to the next level, a replay (10 strength each) or the main menu. The first frame clears
// the finished level; the podium (shown by the scene root) hides again when the window goes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GameResultWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/GameResultWindow";
  static constexpr int RankRows = 10;
  /// Texts of a practice round's result.
  static constexpr const char* PracticeTitleKey = "练习赛";
  static constexpr const char* PracticeNoteKey = "练习赛不保存星星,也没有奖励";

  /// Opens the window under `parent` (the UI root); nullptr, logged, when the template is missing.
  static GameResultWindow* Open(engine::Node* parent);
  /// Called with the window's node whenever Open made one (the replay layer adds its button).
  static inline std::function<void(engine::Node&)> Opened;

  /// Fills and pays the win form: the level's reward entry (`gem` is shown as 0 and not paid) and the
  /// star count to show (1..3). Pays at most once per window.
  void SetWin(int coin, int exp, int gem, int star);
  /// Fills the fail form.
  void SetFail();

  void OnClickNext();
  void OnClickAgain();
  void OnClickBack();
  /// The back action is the main-menu button: the player is never left without a window.
  bool OnBack() override;

  /// Coins and experience paid when the window opened (0 before SetWin).
  int PaidCoin() const { return _coin; }
  int PaidExp() const { return _exp; }
  /// Whether the doubled reward was paid.
  bool DoublePaid() const { return _claim && _claim->paid; }
  /// Coin and experience factors of a placing (1 for first place).
  static float CoinFactor(int placing);
  static float ExpFactor(int placing);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // What the doubled reward needs; shared with the video's reward action, which must pay even if this
  // window has gone meanwhile, and exactly once.
  struct Claim {
    int coin = 0, exp = 0, gem = 0, paidExp = 0;
    bool up = false;
    bool paid = false;
    bool levelUpShown = false;
  };

  void OpenDoubleOffer();
  void SetPracticeWin(int star);
  void ShowPracticeNote();
  static void PayDouble(const std::shared_ptr<Claim>& claim, engine::Handle<GameResultWindow> window);
  /// The offer is over (declined, video watched, closed early): the level-up window opens once, if the
  /// rewards lifted the player a level.
  static void FollowOffer(const std::shared_ptr<Claim>& claim, engine::Handle<GameResultWindow> window);
  static void OpenLevelUp(engine::Node* parent);
  void FillRanking(int placing, int64_t seconds);
  /// The win panel's line: level, stars, this round's and the best time, the placing (the ghost chase's own).
  void FillWinLine(engine::Node* panel, int star, int64_t seconds, int placing);
  void ShowLevel(engine::Node* under, const char* path);
  void ShowStars(engine::Node* under, int star) const;
  void ShowProfile(engine::Node* under, const char* barPath, const char* levelPath) const;
  void ShowRewards(int coin, int gem, int exp);
  bool SpendForRound();
  void BeginReplay();
  /// The next level's start, after the try-out offer if one was shown.
  void BeginNext(int n);
  void OnLockOpen(const MsgArgs&);
  void Button(engine::Node* under, const char* path, void (GameResultWindow::*click)());

  engine::Handle<engine::Node> _win;
  engine::Handle<engine::Node> _rankPanel;
  engine::Handle<engine::Node> _resultPanel;
  engine::Handle<engine::Node> _fail;
  engine::Handle<engine::Node> _foset;
  engine::Handle<engine::Node> _goon;
  std::array<engine::Handle<engine::Node>, RankRows> _rows{};
  engine::TweenHandle _goonTween;
  std::shared_ptr<Claim> _claim;
  int _coin = 0;
  int _exp = 0;
  bool _filled = false;
};
