// UI components are registered by class name and expose their template fields by the usual names.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>

#include "UiTestScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// Sets fields by name the way the template loader does, and records every name it is shown.
class Setter : public FieldVisitor {
 public:
  using Value = std::variant<bool, int, float, std::string, Vec2, Vec4, Node*>;
  // Values to write, keyed by field name. The stored alternative has to be the field's exact type,
  // since it is read back with std::get, which throws on a mismatch: 10.0f fits a float field, 10
  // does not.
  std::map<std::string, Value> values;
  // Gains a name whether or not there is a value for it, so a Setter without values serves as a
  // probe of what a component exposes.
  std::set<std::string> seen;

  void Visit(std::string_view n, bool& v) override { Set(n, v); }
  void Visit(std::string_view n, int& v) override { Set(n, v); }
  void Visit(std::string_view n, float& v) override { Set(n, v); }
  void Visit(std::string_view n, std::string& v) override { Set(n, v); }
  void Visit(std::string_view n, Vec2& v) override { Set(n, v); }
  // Value has no alternative for Vec3 or the number lists, so those fields are noted and keep what
  // they had.
  void Visit(std::string_view n, Vec3&) override { seen.emplace(n); }
  void Visit(std::string_view n, Vec4& v) override { Set(n, v); }
  void Visit(std::string_view n, std::vector<int>&) override { seen.emplace(n); }
  void Visit(std::string_view n, std::vector<float>&) override { seen.emplace(n); }
  void Visit(std::string_view n, std::vector<std::string>& v) override {
    seen.emplace(n);
    // Filled without looking at values: a list called options gets two entries, other string lists
    // stay as they were.
    if (n == "options") v = {"one", "two"};
  }
  void Visit(std::string_view n, std::vector<Vec3>&) override { seen.emplace(n); }
  // References are given as a node; the slot turns it into the target it wants, such as the
  // ToggleGroup on that node, and assign reports whether that worked.
  void VisitRef(std::string_view n, RefSlot& slot) override {
    seen.emplace(n);
    auto it = values.find(std::string(n));
    if (it != values.end()) {
      EXPECT_TRUE(slot.assign(std::get<Node*>(it->second))) << n;
    }
  }

 private:
  // Notes the name, then overwrites v only if a value was prepared; without one the component's
  // own default stays.
  template <class T>
  void Set(std::string_view n, T& v) {
    seen.emplace(n);
    auto it = values.find(std::string(n));
    if (it != values.end()) v = std::get<T>(it->second);
  }
};

TEST(UiRegistry, EveryWidgetTypeIsRegisteredByItsClassName) {
  RegisterUiComponents();
  RegisterUiComponents();  // harmless twice
  const char* names[] = {"RectTransform",
                         "Canvas",
                         "CanvasGroup",
                         "Image",
                         "Text",
                         "Shadow",
                         "Outline",
                         "Button",
                         "Toggle",
                         "ToggleGroup",
                         "Slider",
                         "Dropdown",
                         "InputField",
                         "ScrollRect",
                         "Mask",
                         "RectMask2D",
                         "HorizontalLayoutGroup",
                         "VerticalLayoutGroup",
                         "GridLayoutGroup",
                         "ContentSizeFitter",
                         "LayoutElement"};
  Scene scene;
  Node* node = scene.CreateNode("n");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto* info = ComponentRegistry::Find(name);
    ASSERT_NE(info, nullptr);
    Component* c = node->AddComponentObject(info->create());
    // Closes the circle: the name that found the factory must be the name the created object gives
    // for itself.
    EXPECT_EQ(c->TypeName(), name);
  }
}

// The fields are a required minimum: further names a component exposes do not fail the test.
struct FieldsCase {
  const char* type;
  std::set<std::string> fields;
};

TEST(UiRegistry, TemplateFieldsUseTheUsualNames) {
  RegisterUiComponents();
  const FieldsCase cases[] = {
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Image",
       {"sprite", "color", "type", "fillMethod", "fillOrigin", "fillAmount", "preserveAspect",
        "raycastTarget"}},
      {"Text",
       {"text", "fontSize", "color", "alignment", "lineSpacing", "resizeTextForBestFit", "resizeTextMinSize",
        "resizeTextMaxSize", "horizontalOverflow", "verticalOverflow", "supportRichText", "raycastTarget"}},
      {"Button",
       {"interactable", "transition", "targetGraphic", "normalColor", "pressedColor", "disabledColor"}},
      {"Toggle", {"interactable", "isOn", "group", "graphic"}},
      {"ToggleGroup", {"allowSwitchOff"}},
      {"Slider",
       {"interactable", "minValue", "maxValue", "value", "wholeNumbers", "direction", "fillRect",
        "handleRect"}},
      {"Dropdown", {"interactable", "options", "value", "captionText"}},
      {"InputField", {"text", "characterLimit", "textComponent", "placeholder"}},
      {"ScrollRect", {"content", "viewport", "horizontal", "vertical", "movementType", "inertia"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
      {"Canvas", {"sortingOrder", "referenceResolution", "matchWidthOrHeight", "renderMode"}},
      {"Outline", {"effectColor", "effectDistance", "useGraphicAlpha"}},
      {"GridLayoutGroup",
       {"padding", "cellSize", "spacing", "startCorner", "startAxis", "childAlignment", "constraint",
        "constraintCount"}},
      {"VerticalLayoutGroup",
       {"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
        "childForceExpandWidth", "childForceExpandHeight"}},
      {"ContentSizeFitter", {"horizontalFit", "verticalFit"}},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Created without a node or scene, so VisitFields is exercised on a component that has not
    // woken.
    auto component = ComponentRegistry::Find(c.type)->create();
    // A fresh Setter for each type, or a name seen on an earlier one, such as interactable, would
    // hide its absence on this one.
    Setter s;
    component->VisitFields(s);
    for (const std::string& f : c.fields) EXPECT_TRUE(s.seen.count(f)) << f;
  }
}

TEST(UiRegistry, FieldsSetLikeATemplateTakeEffectWhenTheTreeWakes) {
  RegisterUiComponents();
  // Input is shared by the whole process and this plain TEST has no fixture, so it sets up and
  // resets that state itself.
  Input::Reset();
  Input::SetScreenSize(1920, 1080);
  Scene scene;
  // Components added from here wait to wake until EndAwakeBatch, which lets fields be written
  // after attaching but before the component acts on them.
  scene.BeginAwakeBatch();
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponentObject(ComponentRegistry::Find("Canvas")->create());
  Node* tabs = scene.CreateNode("tabs", canvas);
  tabs->AddComponentObject(ComponentRegistry::Find("ToggleGroup")->create());
  Node* tab = scene.CreateNode("tab", tabs);
  Node* bar = scene.CreateNode("bar", canvas);
  // Attaches a component and writes one field. Components that need several fields together get
  // their own Setter below.
  auto build = [](Node* n, const char* type, const std::string& field, Setter::Value value) {
    Component* c = n->AddComponentObject(ComponentRegistry::Find(type)->create());
    Setter s;
    s.values[field] = value;
    c->VisitFields(s);
    return c;
  };
  build(tab, "RectTransform", "anchoredPosition", Vec2(30, 40));
  // Spelled as std::string so that the variant holds the type Set asks for.
  build(tab, "Image", "sprite", std::string("Atlas/commonAtlas/btn_green"));
  Component* toggle = tab->AddComponentObject(ComponentRegistry::Find("Toggle")->create());
  Setter ts;
  ts.values["isOn"] = true;
  ts.values["group"] = tabs;
  toggle->VisitFields(ts);
  Component* slider = bar->AddComponentObject(ComponentRegistry::Find("Slider")->create());
  Setter ss;
  ss.values["maxValue"] = 10.0f;
  ss.values["wholeNumbers"] = true;
  // Rounding to a whole number alone would give 12, so the final 10 shows that the maximum is
  // applied as well.
  ss.values["value"] = 12.4f;
  slider->VisitFields(ss);
  scene.EndAwakeBatch();

  EXPECT_EQ(Vec2(tab->GetTransform().LocalPosition()), Vec2(30, 40));
  auto* t = dynamic_cast<Toggle*>(toggle);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsOn());
  EXPECT_EQ(t->Group(), tabs->GetComponent<ToggleGroup>());
  // The toggle was switched on by its field, without a SetIsOn call, yet the group must list it
  // after waking.
  EXPECT_EQ(tabs->GetComponent<ToggleGroup>()->ActiveToggles(), (std::vector<Toggle*>{t}));
  EXPECT_FLOAT_EQ(dynamic_cast<Slider*>(slider)->Value(), 10.0f);  // clamped once awake
  Input::Reset();
}

}  // namespace
