/*
 * Swaps an image between its template sprite and the sprite for the other languages, and fits the
 * node's size to whichever is shown. Start captures the template sprite and then renders for the
 * first time. After that each language message reads the stored setting again and goes through the
 * same SetLanguage. The size comes from the atlas description through SpriteSize, and any failure
 * there leaves the node at the size it had.
 */
#include "game/ui/menus/GameTextChangeImg.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MSG.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"

void GameTextChangeImg::Start() {
  _text = GetNode()->GetComponent<engine::Image>();
  if (!_text) {
    engine::Log::Error("GameTextChangeImg on '{}': the node has no Image", GetNode()->Name());
    return;
  }
  // Captured before the first SetLanguage, which may overwrite the sprite; captured later, `Other`
  // could be taken for the template picture and the way back to simplified Chinese would be lost.
  _originStr = _text->sprite;
  RegisterMsg(MSG::OnChangeLanguage, &GameTextChangeImg::OnChangeLanguage);
  SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
}

void GameTextChangeImg::OnChangeLanguage(const MsgArgs&) {
  SetLanguage(GameLocalSave::GetLanguage(GameLocalSave::Key::GameLanguage));
}

void GameTextChangeImg::SetLanguage(int val) {
  // Empty until Start has bound the image, so an earlier call changes nothing.
  engine::Image* image = _text.Get();
  if (!image) return;
  // Without a sprite for the other languages the template picture stays: an empty sprite would draw a
  // plain coloured block instead.
  const bool useOther = val != GameLanguageModel::SimplifiedChinese && !Other.empty();
  image->sprite = useOther ? Other : _originStr;
  if (const auto size = SpriteSize(image->sprite)) engine::RectTransform::Of(*GetNode()).sizeDelta = *size;
}

// Splits at the last slash: "Atlas/common/btn" gives the atlas "Atlas/common" and the sprite
// "btn". A path without a slash, or with its only slash in front, names no atlas and gives
// nullopt.
std::optional<engine::Vec2> GameTextChangeImg::SpriteSize(const std::string& spritePath) {
  const size_t slash = spritePath.rfind('/');
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  const std::string atlas = spritePath.substr(0, slash);
  const std::string name = spritePath.substr(slash + 1);
  try {
    const auto doc = engine::ResourceStore::Instance().TryLoadJson(atlas);
    if (!doc) return std::nullopt;
    const auto& sprites = doc->value.at("sprites");
    const auto it = sprites.find(name);
    if (it == sprites.end()) {
      engine::Log::Warn("GameTextChangeImg: no sprite '{}' in atlas '{}'", name, atlas);
      return std::nullopt;
    }
    // Elements 2 and 3 of the rect are the width and height. A missing key, a short rect or a
    // value of the wrong type throws and ends in the handler below, so a bad atlas costs only the
    // resize.
    const auto& rect = it->at("rect");
    return engine::Vec2(rect.at(2).get<float>(), rect.at(3).get<float>());
  } catch (const std::exception& e) {
    engine::Log::Error("GameTextChangeImg: cannot read the size of '{}': {}", spritePath, e.what());
    return std::nullopt;
  }
}

void GameTextChangeImg::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Other", Other);
}
