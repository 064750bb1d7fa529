/*
 * Builds the picture of a running video as a tree of UI nodes and keeps its countdown and bar
 * current. RewardedVideo calls Open, which clears an older tree, has BuildClip make the scenery
 * and adds the controls around it; ShowProgress then writes through the handles set on the way,
 * and CloseOverlay blanks them. Control also runs the other way: Update feeds frame time to
 * RewardedVideo::Tick, and the close button and OnDestroy call CloseNow. The time left is kept by
 * RewardedVideo and only shown here.
 */
#include "engine/platform/RewardedVideoOverlay.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr const char* kAtlas = "Atlas/commonAtlas/";

// With both anchors on one point, size is the node's real size and pos its offset from that point
// of the parent. Anchor (1, 1) with pos (-330, -72), as the countdown uses, lies 330 left of and
// 72 below the top right corner.
Node* Box(Node& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Node* n = parent.CreateChild(name);
  n->SetLayer(5);
  RectTransform& rt = RectTransform::Of(*n);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return n;
}

Image* Sprite(Node& parent, const char* name, Vec2 pos, Vec2 size, const std::string& sprite, Color color,
              Image::Type type = Image::Type::Simple, Vec2 anchor = Vec2(0.5f)) {
  Node* n = Box(parent, name, anchor, pos, size);
  Image* img = n->AddComponent<Image>();
  img->sprite = sprite.empty() ? std::string() : kAtlas + sprite;
  img->color = color;
  img->type = type;
  // Art must not take a touch meant for a control; Open turns this on again for the close button.
  img->raycastTarget = false;
  return img;
}

Text* Label(Node& parent, const char* name, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color color, bool outline, Vec2 anchor = Vec2(0.5f)) {
  Node* n = Box(parent, name, anchor, pos, size);
  Text* t = n->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->fontStyle = Text::FontStyle::Bold;
  // Long localised texts run past the box instead of wrapping.
  t->horizontalOverflow = Text::HorizontalOverflow::Overflow;
  t->raycastTarget = false;
  if (outline) {
    Outline* o = n->AddComponent<Outline>();
    o->effectColor = Color(0.13f, 0.09f, 0.28f, 0.9f);
    o->effectDistance = Vec2(3, -3);
  }
  return t;
}

// Every tween of the clip plays on unscaled time and loops until the overlay is destroyed.
void Forever(TweenHandle t, float delay = 0.0f) {
  // Yoyo plays each pass back again, so a full cycle takes twice the tween's duration: 0.45 s
  // gives 0.9 s. The delay sets like items out of step.
  t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).SetUnscaledTime().SetDelay(delay);
}

}  // namespace

void RewardedVideoOverlay::Open(float secondsLeft, float clipSeconds) {
  // Clears a tree left from before; otherwise the handles would move to the new one and the old
  // would stay with nothing to close it.
  CloseOverlay();
  const RewardedVideo::OverlayTexts& texts = RewardedVideo::GetOverlayTexts();
  Node* root = GetNode()->CreateChild("Overlay");
  root->SetLayer(5);
  RectTransform& rt = RectTransform::Of(*root);
  rt.anchorMin = Vec2(0, 0);
  rt.anchorMax = Vec2(1, 1);
  rt.sizeDelta = Vec2(0, 0);
  // The backdrop is the one raycast target under the whole screen: nothing below gets a touch.
  Image* backdrop = root->AddComponent<Image>();
  backdrop->color = Color(0.055f, 0.075f, 0.19f, 0.97f);
  root_ = root;

  Node* stage = Box(*root, "Stage", Vec2(0.5f), Vec2(0, 10), Vec2(1280, 720));
  Image* screen = stage->AddComponent<Image>();
  screen->sprite = std::string(kAtlas) + "white_round";
  screen->type = Image::Type::Sliced;
  screen->color = Color(0.50f, 0.82f, 1.0f, 1);
  screen->raycastTarget = false;
  // Cuts the scenery at the stage's edge: the track is 1380 wide on a 1280 stage. The tag, badge,
  // button and bar hang from root and are not cut.
  stage->AddComponent<Mask>();
  BuildClip(*stage);

  // Top bar: the advert tag on the left, the countdown and the close button on the right.
  Image* tag =
      Sprite(*root, "AdTag", Vec2(150, -70), Vec2(230, 70), "tag", Color(1), Image::Type::Sliced, Vec2(0, 1));
  Label(*tag->GetNode(), "Text", Vec2(0, 2), Vec2(230, 70), texts.adTag, 34, Color(1), false);

  Image* badge = Sprite(*root, "Countdown", Vec2(-330, -72), Vec2(104, 104), "coin", Color(1),
                        Image::Type::Simple, Vec2(1, 1));
  countdown_ = Label(*badge->GetNode(), "Text", Vec2(0, 2), Vec2(104, 104), "", 54,
                     Color(0.42f, 0.22f, 0.02f, 1), false);

  Image* close = Sprite(*root, "Close", Vec2(-150, -72), Vec2(210, 84), "btn_red", Color(1),
                        Image::Type::Sliced, Vec2(1, 1));
  close->raycastTarget = true;
  Button* button = close->GetNode()->AddComponent<Button>();
  // CloseNow leads through EndShow back to CloseOverlay, which destroys the tree this button sits
  // in.
  button->onClick.AddListener([] { RewardedVideo::CloseNow(); });
  Label(*close->GetNode(), "Text", Vec2(0, 4), Vec2(210, 84), texts.close, 36, Color(1), true);
  closeButton_ = close->GetNode();

  Image* bar = Sprite(*root, "Progress", Vec2(0, 60), Vec2(1280, 30), "bar_bg", Color(1), Image::Type::Sliced,
                      Vec2(0.5f, 0));
  Image* fill =
      Sprite(*bar->GetNode(), "Fill", Vec2(0, 0), Vec2(1272, 22), "bar_fill", Color(1), Image::Type::Filled);
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  progress_ = fill;
  // Has to follow the setting of countdown_ and progress_: the label starts blank and gets its
  // first number here.
  ShowProgress(secondsLeft, clipSeconds);
}

void RewardedVideoOverlay::BuildClip(Node& stage) {
  const RewardedVideo::OverlayTexts& texts = RewardedVideo::GetOverlayTexts();
  // Sky dressing.
  Image* sun = Sprite(stage, "Sun", Vec2(470, 220), Vec2(170, 170), "circle", Color(1.0f, 0.86f, 0.3f, 1));
  Forever(Tweens::Scale(sun->GetNode(), 1.12f, 1.2f));
  const Vec2 clouds[] = {{-430, 250}, {-60, 290}, {250, 215}};
  for (int i = 0; i < 3; ++i) {
    Image* c = Sprite(stage, "Cloud", clouds[i], Vec2(230.0f - 30 * i, 74), "white_round",
                      Color(1, 1, 1, 0.92f), Image::Type::Sliced);
    Forever(Tweens::LocalMoveX(c->GetNode(), clouds[i].x + 70.0f, 2.6f + 0.5f * i), 0.2f * i);
  }
  // Hills and the track.
  const Vec2 hills[] = {{-470, -150}, {-90, -175}, {330, -140}, {610, -185}};
  // A hill at y -150 spans -370 to 70, so its foot falls below the stage edge at -360 and is
  // masked.
  for (int i = 0; i < 4; ++i)
    Sprite(stage, "Hill", hills[i], Vec2(440, 440), "circle",
           i % 2 ? Color(0.35f, 0.69f, 0.36f, 1) : Color(0.42f, 0.76f, 0.40f, 1));
  Image* track = Sprite(stage, "Track", Vec2(0, -268), Vec2(1380, 170), "white_round",
                        Color(0.98f, 0.77f, 0.38f, 1), Image::Type::Sliced);
  // Stripes sit 180 apart from -540 to 540, leaving gaps as wide as the stripes themselves, 90.
  for (int i = 0; i < 7; ++i)
    Sprite(*track->GetNode(), "Stripe", Vec2(-540.0f + 180.0f * i, 0), Vec2(90, 14), "white",
           Color(1, 1, 1, 0.8f));

  // Coins that spin (their width swings) and stars that twinkle.
  for (int i = 0; i < 4; ++i) {
    Image* coin = Sprite(stage, "Coin", Vec2(-300.0f + 200.0f * i, -110), Vec2(76, 76), "coin", Color(1));
    // Both tweens of a coin share one delay, so its spin and bob start together while the row sets
    // off as a wave at 0, 0.12, 0.24 and 0.36 s.
    Forever(Tweens::Scale(coin->GetNode(), Vec3(0.25f, 1, 1), 0.45f), 0.12f * i);
    Forever(Tweens::LocalMoveY(coin->GetNode(), -90.0f, 0.6f), 0.12f * i);
  }
  const Vec2 stars[] = {{-560, 120}, {-250, 180}, {330, 110}, {560, 20}};
  for (int i = 0; i < 4; ++i) {
    Image* star = Sprite(stage, "Star", stars[i], Vec2(64, 64), "star", Color(1));
    Forever(Tweens::Scale(star->GetNode(), 0.6f, 0.5f + 0.15f * i), 0.1f * i);
  }

  // The bean runner: runs along the track and hops.
  Node* runner = Box(stage, "Runner", Vec2(0.5f), Vec2(-520, -190), Vec2(150, 190));
  // The run moves the outer node and the hop the inner one, so the parts on body follow both. A
  // hop up and down takes 0.64 s, nearly four to a crossing of 2.4 s.
  Forever(Tweens::LocalMoveX(runner, 520.0f, 2.4f));
  Node* body = Box(*runner, "Body", Vec2(0.5f), Vec2(0, 0), Vec2(150, 190));
  Forever(Tweens::LocalMoveY(body, 70.0f, 0.32f));
  // A bean: a tall round body, a lighter belly, big eyes and rosy cheeks.
  const Color pink(1.0f, 0.42f, 0.62f, 1);
  Sprite(*body, "Skin", Vec2(0, 0), Vec2(164, 196), "circle", pink);
  Sprite(*body, "Belly", Vec2(0, -38), Vec2(104, 96), "circle", Color(1.0f, 0.74f, 0.84f, 1));
  for (int side = -1; side <= 1; side += 2) {
    Image* eye = Sprite(*body, "Eye", Vec2(side * 30.0f, 46), Vec2(54, 54), "circle", Color(1));
    Sprite(*eye->GetNode(), "Pupil", Vec2(8, -3), Vec2(26, 26), "circle", Color(0.1f, 0.1f, 0.16f, 1));
  }
  Sprite(*body, "Cheek", Vec2(-48, 14), Vec2(28, 18), "circle", Color(1.0f, 0.3f, 0.45f, 0.8f));
  Sprite(*body, "Cheek", Vec2(48, 14), Vec2(28, 18), "circle", Color(1.0f, 0.3f, 0.45f, 0.8f));

  Label(stage, "Title", Vec2(0, 120), Vec2(1000, 140), texts.title, 120, Color(1), true);
  Text* slogan = Label(stage, "Slogan", Vec2(0, 20), Vec2(1000, 80), texts.slogan, 56,
                       Color(1.0f, 0.85f, 0.25f, 1), true);
  Forever(Tweens::Scale(slogan->GetNode(), 1.08f, 0.6f));
}

// Rounding up keeps "0" for the very end: 4.2 s left reads "5", 0.1 reads "1". The bar shows the
// part played, 1 - 4.2 / 5 = 0.16, and is full for a length of 0. A target that is gone is
// skipped.
void RewardedVideoOverlay::ShowProgress(float secondsLeft, float clipSeconds) {
  if (Text* t = countdown_.Get())
    t->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, secondsLeft))));
  if (Image* fill = progress_.Get())
    fill->fillAmount = clipSeconds > 0.0f ? std::clamp(1.0f - secondsLeft / clipSeconds, 0.0f, 1.0f) : 1.0f;
}

void RewardedVideoOverlay::CloseOverlay() {
  if (Node* root = root_.Get()) {
    // Hidden first, so the tree leaves the screen without depending on when the destruction takes
    // place.
    root->SetActive(false);
    Node::Destroy(root);
  }
  root_.Reset();
  closeButton_.Reset();
  countdown_.Reset();
  progress_.Reset();
}

std::string RewardedVideoOverlay::CountdownText() const {
  const Text* t = countdown_.Get();
  return t ? t->text : std::string();
}

// Needed without a video too, since Tick also counts the wait between fill draws.
void RewardedVideoOverlay::Update() {
  RewardedVideo::Tick(Time::UnscaledDeltaTime());
}

// The comparison with Overlay() matters once Init has built a node in another scene: the old
// overlay's destruction must not end a show running on the new one.
void RewardedVideoOverlay::OnDestroy() {
  Behaviour::OnDestroy();
  // The scene is going away with a video on screen: end it like an early close so listeners are told.
  if (RewardedVideo::IsShowing() && RewardedVideo::Overlay() == this) RewardedVideo::CloseNow();
}

}  // namespace engine
