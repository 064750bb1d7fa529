#pragma once
// GameMainWatchAdIconItem: the watch-advert activity's main-menu icon: the running stage's time left, and a
// dot while a claim waits. It refreshes on its first frame, when a video is shown or a stage claimed
// ("OnPopUpdateIcon"), when the activity window refreshes ("OnUpdatePopItemState") and when the countdown
// runs out; once the activity is over it hides the countdown.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/MonoBase.h"

class WatchAdActivityConfig;

class GameMainWatchAdIconItem : public MonoBase {
 public:
  void Refresh();
  bool CountTime() const { return _countTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::Node> _pointObj;
  engine::Handle<engine::Text> _timeCount;
  bool _countTime = false;
  double _countSecond = 0.0;
  int64_t _shownSecond = -1;  // the whole second the label shows
  const WatchAdActivityConfig* _currentConfig = nullptr;
};
