#pragma once
// PopWindos ("Prefab/Ui/PopWindos"): the watch-advert activity (WatchAdActivity). It shows the running
// stage, the time it has left, how many more videos win its look, and the watch or the claim button; its
// PopWindowItem rows show every stage's progress. Once the activity is over both labels say so.
//
// Unlike the first design, the window does not refresh on every frame after the activity ended: nothing
// can change then, so it refreshes when a stage's time runs out, on a claim and on a shown video.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class WatchAdActivityConfig;

class PopWindos : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/PopWindos";

  void RefreshThis();
  void OnClickWatch();
  void OnClickGetIt();
  void OnClickClose();

  const WatchAdActivityConfig* CurrentConfig() const { return _currentConfig; }
  bool CountTime() const { return _countTime; }
  double CountSecond() const { return _countSecond; }
  /// How many refreshes ran (tests: the window must not refresh every frame once the activity ended).
  int RefreshCount() const { return _refreshes; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Node* TipParent() const;

  engine::Handle<engine::Node> _popWindow;
  engine::Handle<engine::Text> _watchTip;
  engine::Handle<engine::Text> _timeCount;
  engine::Handle<UiButton> _popClose;
  engine::Handle<UiButton> _watchAd;
  engine::Handle<UiButton> _getItBtn;
  bool _countTime = false;
  double _countSecond = 0.0;
  int64_t _shownSecond = -1;  // the whole second the label shows
  const WatchAdActivityConfig* _currentConfig = nullptr;
  engine::TweenHandle _scale;
  int _refreshes = 0;
};
