/*
 * Adds a save button to the result window and writes the last finished round to disk when it is
 * clicked. Attach runs when the window opens and handles the win and fail forms in turn, making
 * room by moving and resizing the existing menu button. The click handler calls SaveLast, which
 * takes the round from ReplayRecorder, and shows a tip for success or for a ReplayError.
 */
#include "game/replay/ReplaySaveButton.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiButton.h"
#include "game/match/GameModel.h"
#include "game/match/ResultText.h"
#include "game/replay/ReplayRecorder.h"
#include "game/ui/common/CommonWindows.h"

std::filesystem::path ReplaySaveButton::SaveLast(const std::filesystem::path& folder) {
  const ReplayFile* last = ReplayRecorder::Ins().LastRound();
  if (!last) throw ReplayError("no round has ended yet: nothing to save");
  std::error_code ec;
  // A folder that already exists is not an error here. The error_code form lets a real failure be
  // rethrown as ReplayError, the type the click handler catches.
  std::filesystem::create_directories(folder, ec);
  if (ec) throw ReplayError("cannot create the replay folder " + folder.string() + ": " + ec.message());
  const engine::DateTime t = engine::Clock::Now();
  // Zero-padded from year to second, so the names for one level sort by time.
  const auto file = folder / fmt::format("level-{}-{:04}{:02}{:02}-{:02}{:02}{:02}.qvreplay", last->level,
                                         t.year, t.month, t.day, t.hour, t.minute, t.second);
  last->Save(file);
  return file;
}

void ReplaySaveButton::Attach(engine::Node& window) {
  for (const char* menu : {"back/win/1/left/backBtn", "back/fail/left/backBtn"}) {
    const bool sideBySide = std::string_view(menu).starts_with("back/fail");
    engine::Node* back = window.Find(menu);
    engine::Node* parent = back ? back->Parent() : nullptr;
    // Skips a form that is missing or already has the button, so attaching twice to one window
    // adds nothing.
    if (!parent || parent->Find("saveReplay")) continue;
    engine::Node* button = engine::Templates::Instantiate("Prefab/Widgets/ButtonSecondary", parent);
    if (!button) continue;
    button->SetName("saveReplay");
    // The menu button moves up a little and the two share its place, each a bit lower.
    const engine::Vec3 p = back->GetTransform().LocalPosition();
    // Read before either button is moved or resized, as both layouts are worked out from the
    // original size.
    const engine::Vec2 size = back->GetComponent<engine::RectTransform>()
                                  ? back->GetComponent<engine::RectTransform>()->sizeDelta
                                  : engine::Vec2(340, 110);
    // The fail form's wide panel has room beside the menu button; the win form's column only below it.
    if (sideBySide) {
      // At a width of 340 each button shifts 190 from the old centre, leaving a gap of 40 between
      // them if their pivots are centred.
      back->GetTransform().SetLocalPosition(p + engine::Vec3(-size.x * 0.5f - 20, 0, 0));
      button->GetTransform().SetLocalPosition(p + engine::Vec3(size.x * 0.5f + 20, 0, 0));
    } else {
      // The centres end up 118 apart, so the height of 100 set below leaves a gap of 18 with
      // centred pivots.
      back->GetTransform().SetLocalPosition(p + engine::Vec3(0, 60, 0));
      button->GetTransform().SetLocalPosition(p + engine::Vec3(0, -58, 0));
    }
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = "Atlas/commonAtlas/btn_blue";
    const engine::Vec2 half(size.x, sideBySide ? size.y : 100);
    if (auto* rt = back->GetComponent<engine::RectTransform>()) rt->sizeDelta = half;
    if (auto* rt = button->GetComponent<engine::RectTransform>()) rt->sizeDelta = half;
    if (auto* rt =
            button->Find("Text") ? button->Find("Text")->GetComponent<engine::RectTransform>() : nullptr)
      rt->sizeDelta = half - engine::Vec2(30, 20);
    ResultText::Localise(button, "Text", "保存回放");
    const engine::Handle<engine::Node> owner(&window);
    if (auto* b = button->GetComponent<UiButton>())
      b->onClick.AddListener([owner] {
        // Looked up at the click, so the tip goes to the window root current at that moment.
        engine::Node* tipParent = GameModel::Ins().UiRoot.Get();
        try {
          const auto folder = engine::KeyValueStore::Default().File().parent_path() / "replays";
          const auto file = SaveLast(folder);
          engine::Log::Info("replay saved to {}", file.string());
          CommonWindows::ShowTip(tipParent, "回放已保存", 1.0f);
        } catch (const ReplayError& e) {
          engine::Log::Error("replay not saved: {}", e.what());
          CommonWindows::ShowTip(tipParent, "回放保存失败", 1.0f);
        }
      });
  }
}
