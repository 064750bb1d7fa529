/*
 * Keeps two mail pages in step with their tab toggles by polling them each frame; the close button
 * is wired once at start. Unset template handles are logged there and skipped afterwards.
 */
#include "game/ui/menus/MailWindow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

void MailWindow::Start() {
  if (engine::Button* close = ColseBtn.Get())
    close->onClick.AddListener([this] { CloseView(); });
  else
    engine::Log::Error("MailWindow: ColseBtn is not set");
  if (!_systeam || !_friends || !SysDisplay_ || !FriDiplay_)
    engine::Log::Error("MailWindow: a tab or a page is not set in the template");
}

void MailWindow::Update() {
  if (engine::Node* page = SysDisplay_.Get()) {
    // An unset toggle counts as off, so its page is hidden; SetActive runs only when the state
    // really differs.
    const bool on = _systeam && _systeam->IsOn();
    if (page->ActiveSelf() != on) page->SetActive(on);
  }
  if (engine::Node* page = FriDiplay_.Get()) {
    const bool on = _friends && _friends->IsOn();
    if (page->ActiveSelf() != on) page->SetActive(on);
  }
}

void MailWindow::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("_systeam", _systeam);
  v.Visit("_friends", _friends);
  v.Visit("ColseBtn", ColseBtn);
  v.Visit("SysDisplay_", SysDisplay_);
  v.Visit("FriDiplay_", FriDiplay_);
}
