#pragma once
// GameTextChangeImg: an image whose picture depends on the language: the template sprite for simplified
// Chinese, `Other` for every other language. The image takes the sprite's pixel size on each change.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/core/MonoBase.h"

class GameTextChangeImg : public MonoBase {
 public:
  /// Sprite for languages 1 and 2 (set in the template).
  std::string Other;

  void SetLanguage(int val);

  const std::string& OriginStr() const { return _originStr; }

  /// Pixel size of `spritePath` ("Atlas/<atlas>/<name>") from the atlas description; nullopt when the
  /// atlas or the sprite is unknown.
  static std::optional<engine::Vec2> SpriteSize(const std::string& spritePath);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnChangeLanguage(const MsgArgs& args);

  engine::Handle<engine::Image> _text;
  std::string _originStr;
};
