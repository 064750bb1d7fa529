/*
 * Replaces each listed label's text with its translation, using the current text as the key; since
 * the key is overwritten, a second run would look up the translated text instead.
 */
#include "game/match/StaticLabels.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/profile/GameLanguageModel.h"

void StaticLabels::Localize(engine::Node& window, std::initializer_list<std::string_view> paths) {
  for (std::string_view path : paths) {
    engine::Node* n = window.Find(path);
    engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
    if (t && !t->GetText().empty()) t->SetText(GameLanguageModel::Ins().GetRealLanguage(t->GetText()));
  }
}
