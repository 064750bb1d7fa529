/*
 * Plays a timed loading screen that ends by running a stored action. Start builds the runner
 * tiles, then Update advances the bar, the dots and the joined count until both end conditions
 * hold. It then stops itself through _change and hands over to the EndWindow sequence, which
 * lights the remaining tiles, closes the window and runs the action from SetCall. Tiles are
 * reached only through the OnLoadingPlayerLight message.
 */
#include "game/match/LoadingWindow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateWriter.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/match/StaticLabels.h"

namespace {
template <class T>
T* Part(engine::Node& window, std::string_view path) {
  engine::Node* n = window.Find(path);
  return n ? n->GetComponent<T>() : nullptr;
}
}  // namespace

void LoadingWindow::Awake() {
  engine::Node& w = *GetNode();
  _slider = Part<engine::Slider>(w, "Slider");
  _ghostSlider = Part<engine::Slider>(w, "3000/Slider");
  _mask = Part<engine::Image>(w, "mask");
  _background = Part<engine::Image>(w, "background");
  _anima = Part<engine::Text>(w, "anima");
  _countText = Part<engine::Text>(w, "Text");
  _player = w.Find("player");
  _left = w.Find("left");
  _right = w.Find("right");
  _ghostStyle = w.Find("3000");
  StaticLabels::Localize(w, {"title", "barCaption"});
}

void LoadingWindow::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("PlayerTemplate", PlayerTemplate);
}

// Call this before the closing sequence ends: without a stored action the window just closes and
// nothing follows. `ghost` only ever switches the ghost style on; passing false leaves the node as
// the template has it.
void LoadingWindow::SetCall(CallBack call, bool ghost, bool showCount) {
  _call = std::move(call);
  if (ghost && _ghostStyle) _ghostStyle->SetActive(true);
  if (_countText) _countText->GetNode()->SetActive(showCount);
}

void LoadingWindow::HideNum() {
  if (_countText) _countText->GetNode()->SetActive(true);
}

void LoadingWindow::Start() {
  // Progress is given as 0 to 100, so both sliders need that maximum before the first
  // ShowProgress.
  for (engine::Slider* s : {_slider.Get(), _ghostSlider.Get()})
    if (s) s->SetMaxValue(100.0f);
  if (_mask) {
    _mask->color = engine::Color(1, 1, 1, 0);
    engine::Tweens::Fade(_mask.Get(), 1.0f, 0.2f);
  }
  if (_background) {
    _background->color = engine::Color(1, 1, 1, 0);
    engine::Tweens::Fade(_background.Get(), 1.0f, 1.0f);
  }
  if (_anima) _anima->SetText(".");

  const int runners = GameModel::Ins().MaxAiLoadCount;
  if (runners > 0 && _player) {
    // Tiles are fresh instances of the tile template, so each wakes like a newly loaded one. A window that
    // names no template file clones its "player" node through the template writer.
    const nlohmann::json clone =
        PlayerTemplate.empty() ? engine::TemplateWriter::Write(*_player) : nlohmann::json();
    // The template is serialised once above and reused for every tile. A missing column skips its
    // runners without shifting the others' numbers.
    for (int n = 0; n < runners; ++n) {
      engine::Node* column = (n % 2 == 0 ? _left : _right).Get();
      if (!column) continue;
      engine::Node* item = PlayerTemplate.empty()
                               ? engine::Templates::InstantiateValue(clone, column, "LoadingWindow/player")
                               : engine::Templates::Instantiate(PlayerTemplate, column);
      item->SetActive(true);
      // LoadingPlayerItem reads its runner index from this name in its Start.
      item->SetName(std::to_string(n));
    }
  }
}

// Both bars are fed, so nothing here depends on which style is showing.
void LoadingWindow::ShowProgress(float value) {
  for (engine::Slider* s : {_slider.Get(), _ghostSlider.Get()})
    if (s) s->SetValue(value);
}

void LoadingWindow::SetCounter(int joined) {
  if (_countText)
    _countText->SetText(std::to_string(joined) + "/" + std::to_string(GameModel::Ins().MaxAiLoadCount));
}

void LoadingWindow::Update() {
  if (!_change) return;
  const int runners = GameModel::Ins().MaxAiLoadCount;
  // Counted per frame, so 90 is reached on the 45th update, whatever the frame rate. The joins
  // below run on scaled or real seconds as DeltaTime gives them.
  _val += 2;
  ShowProgress(static_cast<float>(_val));
  const float dt = engine::Time::DeltaTime();
  _interval -= dt;
  PoepleLoginTime -= dt;
  SetCounter(PoepleLogin);
  if (_interval <= 0.0f) {
    ++_count;
    // The dots grow from one to five, one more each 0.2 s; the sixth step starts again at a single
    // dot.
    if (_count > 5) {
      if (_anima) _anima->SetText(".");
      _count = 1;
    } else if (_anima) {
      _anima->SetText(_anima->GetText() + ".");
    }
    _interval = 0.2f;
  }
  if (PoepleLoginTime <= 0.0f) {
    // The message carries the index before it is raised, so the first tile lit is 0. At most one
    // runner joins per frame, even when a frame lasts longer than 0.1 s.
    ExecuteMsg(MSG::OnLoadingPlayerLight, {PoepleLogin});
    PoepleLoginTime = 0.1f;
    ++PoepleLogin;
  }
  // With 20 runners the end comes once 15 have joined, after about 1.5 s, when tiles 0 to 14 are
  // lit. With five or fewer, the bar alone decides.
  if (_val >= 90 && PoepleLogin >= runners - 5) {
    _change = false;
    EndWindow();
  }
}

void LoadingWindow::EndWindow() {
  // The window is passed as a parameter because parameters are copied into the coroutine, while
  // captures would die with this temporary lambda at the first wait.
  StartSequence([](LoadingWindow* self) -> engine::Sequence {
    co_await engine::WaitSeconds(0.5);
    self->ExecuteMsg(MSG::OnLoadingPlayerLight, {-1});
    const int runners = GameModel::Ins().MaxAiLoadCount;
    self->SetCounter(runners);
    self->ShowProgress(100.0f);
    co_await engine::WaitSeconds(0.2);
    self->CloseView();
    if (self->_call) {
      // Forget the action before running it: it opens the round, which may outlive this window.
      const CallBack call = std::move(*self->_call);
      self->_call.reset();
      call(MsgArgs{});
    }
  }(this));
}

void LoadingWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // The background fade lasts a second and may still be running, so both tweens are stopped before
  // their images go.
  if (_mask) engine::Tweens::Kill(_mask.Get());
  if (_background) engine::Tweens::Kill(_background.Get());
}
