#pragma once
// GridLayoutGroup: children in cells of cellSize, `spacing` apart, filling rows (startAxis Horizontal) or
// columns first from startCorner. The number of columns (or rows) is fixed by the constraint, or with
// Flexible as many as fit in the group's rect. Children are sized to the cell.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // >= 1

  float MinSize(int axis) const override;
  float PreferredSize(int axis) const override;
  void SetLayout() override;

  void VisitFields(FieldVisitor& v) override;

 private:
  int Columns(bool preferred) const;
};

}  // namespace engine
