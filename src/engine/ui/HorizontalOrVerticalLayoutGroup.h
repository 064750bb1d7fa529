#pragma once
// HorizontalOrVerticalLayoutGroup: children in a row or a column, `spacing` apart. Along an axis the group
// controls, children get sizes between their min and preferred sizes and share the extra space by their
// flexible sizes; childForceExpand makes every child flexible (at least 1). Along an axis it does not
// control, children keep their own size and are only placed (aligned in their cell by childAlignment).
#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

  float MinSize(int axis) const override { return Totals(axis).min; }
  float PreferredSize(int axis) const override { return Totals(axis).preferred; }
  float FlexibleSize(int axis) const override { return Totals(axis).flexible; }
  void SetLayout() override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}

 private:
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  Sizes ChildSizes(const RectTransform& child, int axis, Vec2 own) const;
  Sizes Totals(int axis) const;
  Sizes Totals(int axis, const std::vector<Sizes>& sizes) const;
  void SetChildrenAlongAxis(int axis, Vec2 own);
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool ForceExpands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }

  bool isVertical_;
};

}  // namespace engine
