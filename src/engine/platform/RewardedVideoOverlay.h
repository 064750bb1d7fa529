#pragma once
// RewardedVideoOverlay: the behaviour on the rewarded-video stand-in's own node (see RewardedVideo). Its
// node carries a root Canvas with RewardedVideo::kSortingOrder; while a video shows it holds the overlay
// tree: a full-screen backdrop that takes every touch, the clip (a bean runner hopping along a track past
// spinning coins and twinkling stars, all on unscaled tweens), the countdown badge, a progress bar and the
// close button. Its per-frame hook drives RewardedVideo::Tick with the unscaled frame time, so the video
// runs while the game's time scale is 0.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Image;
class Node;
class Text;

class RewardedVideoOverlay final : public Behaviour {
 public:
  /// Builds the overlay tree (texts from RewardedVideo::GetOverlayTexts) and shows `secondsLeft`.
  void Open(float secondsLeft, float clipSeconds);
  /// Writes the countdown (whole seconds, rounded up) and the progress bar.
  void ShowProgress(float secondsLeft, float clipSeconds);
  /// Destroys the overlay tree (its tweens die with it).
  void CloseOverlay();
  bool IsOpen() const { return static_cast<bool>(root_); }
  Node* Root() const { return root_.Get(); }
  /// The countdown label's text ("" when closed).
  std::string CountdownText() const;
  /// The close button's node (taps on it close the video early), nullptr when closed.
  Node* CloseButton() const { return closeButton_.Get(); }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildClip(Node& stage);
  Handle<Node> root_;
  Handle<Node> closeButton_;
  Handle<Text> countdown_;
  Handle<Image> progress_;
};

}  // namespace engine
