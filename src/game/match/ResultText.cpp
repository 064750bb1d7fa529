/*
 * Fills labels found by child path, formats a clock text and reads a vector out of a component by
 * field name. Both label setters go through one lookup, which logs a miss and returns null, so a
 * missing label leaves the window otherwise untouched. The vector read hands the component a
 * visitor that ignores the other field types and keeps a match.
 */
#include "game/match/ResultText.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/profile/GameLanguageModel.h"

namespace {

// Looks at every field a component describes and keeps the value of one 3-vector.
class Vec3Reader final : public engine::FieldVisitor {
 public:
  // Only a view of the name is stored, so the text behind it must outlive the reader; ReadVec3
  // meets this by using the reader within a single call.
  explicit Vec3Reader(std::string_view wanted) : wanted_(wanted) {}
  void Visit(std::string_view, bool&) override {}
  void Visit(std::string_view, int&) override {}
  void Visit(std::string_view, float&) override {}
  void Visit(std::string_view, std::string&) override {}
  void Visit(std::string_view, engine::Vec2&) override {}
  // The value arrives as a writable reference but is only copied out, so the component stays
  // unchanged. Should two vectors carry the wanted name, the later one visited wins.
  void Visit(std::string_view name, engine::Vec3& value) override {
    if (name == wanted_) found = value;
  }
  void Visit(std::string_view, engine::Vec4&) override {}
  void Visit(std::string_view, std::vector<int>&) override {}
  void Visit(std::string_view, std::vector<float>&) override {}
  void Visit(std::string_view, std::vector<std::string>&) override {}
  void Visit(std::string_view, std::vector<engine::Vec3>&) override {}
  void VisitRef(std::string_view, engine::RefSlot&) override {}
  using engine::FieldVisitor::Visit;

  std::optional<engine::Vec3> found;

 private:
  std::string_view wanted_;
};

// A null parent takes the same path as an absent child or a child without a Text: one warning,
// then null.
engine::Text* Label(engine::Node* under, std::string_view path) {
  engine::Node* n = under ? under->Find(path) : nullptr;
  engine::Text* t = n ? n->GetComponent<engine::Text>() : nullptr;
  if (!t)
    engine::Log::Warn("result windows: no label at \"{}\" under {}", path, under ? under->Name() : "<none>");
  return t;
}

}  // namespace

void ResultText::Localise(engine::Node* under, std::string_view path, const std::string& key) {
  if (engine::Text* t = Label(under, path)) t->text = GameLanguageModel::Ins().GetRealLanguage(key);
}

void ResultText::Set(engine::Node* under, std::string_view path, const std::string& text) {
  if (engine::Text* t = Label(under, path)) t->text = text;
}

std::string ResultText::Clock(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Minutes are not wrapped into hours and the width is only a minimum: 125 gives "02:05" and 6000
  // gives "100:00".
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// A field of this name with another type counts as absent, because only the 3-vector overload
// stores anything.
std::optional<engine::Vec3> ResultText::ReadVec3(engine::Component& component, std::string_view field) {
  Vec3Reader reader(field);
  component.VisitFields(reader);
  return reader.found;
}
