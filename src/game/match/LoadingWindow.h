#pragma once
// LoadingWindow: the screen between the menus and a round ("Prefab/Ui/LoadingWindow"). It fills a progress
// bar (2 per frame, independent of real loading) and lights one runner tile after another (one every 0.1 s)
// as if players were joining; once the bar is past 90 and all but five runners have joined it lights every
// tile, closes itself and runs the action it was handed (open the HUD and post "OnLoadNewMap").
//
// Child paths: "Slider", "3000/Slider" (ghost style), "mask", "background", "anima" (dots), "Text" (joined
// counter), "player" (tile template), "left" / "right" (tile columns: even runners left, odd right).
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "game/core/CallBack.h"
#include "game/core/ViewBase.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

class LoadingWindow : public ViewBase {
 public:
  /// The back action is ignored: the round's strength is spent and the round must load.
  bool OnBack() override { return true; }
  /// Stores the action; `ghost` shows the node "3000"; the joined counter shows exactly when `showCount`.
  void SetCall(CallBack call, bool ghost, bool showCount);
  /// Shows the joined counter.
  void HideNum();
  /// The closing sequence (started by the window itself).
  void EndWindow();

  /// Resource path of the tile template that the "player" node is an instance of (set in the window).
  std::string PlayerTemplate;
  float PoepleLoginTime = 0.1f;  // seconds to the next joining runner
  int PoepleLogin = 0;           // runners joined so far

  void VisitFields(engine::FieldVisitor& v) override;

  // Read by tests and the console.
  int Progress() const { return _val; }
  bool Filling() const { return _change; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowProgress(float value);
  void SetCounter(int joined);

  engine::Handle<engine::Slider> _slider;
  engine::Handle<engine::Slider> _ghostSlider;
  engine::Handle<engine::Image> _mask;
  engine::Handle<engine::Image> _background;
  engine::Handle<engine::Text> _anima;
  engine::Handle<engine::Text> _countText;
  engine::Handle<engine::Node> _player;
  engine::Handle<engine::Node> _left;
  engine::Handle<engine::Node> _right;
  engine::Handle<engine::Node> _ghostStyle;

  int _val = 0;
  float _interval = 0.2f;
  int _count = 1;
  bool _change = true;
  std::optional<CallBack> _call;
};
