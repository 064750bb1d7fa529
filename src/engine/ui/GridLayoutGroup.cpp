/*
 * Measures and places children in a grid of equal cells. MinSize and PreferredSize report the
 * space wanted from the child count and the constraint, and SetLayout works out columns and rows
 * again from the actual rect. With Flexible, the preferred height depends on the current width, so
 * the width has to be settled before the height is asked for. Sizes count one gap fewer than
 * cells, hence the single spacing subtracted at the end.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Rounds up, so 7 children in lines of 3 need 3 lines.
int CeilDiv(int n, int d) {
  return d <= 0 ? n : (n + d - 1) / d;
}
}  // namespace

// Column count used for width requests. Five children in 2 fixed rows give 3 columns. Flexible
// asks for 1 column at least and prefers a near-square grid: 10 children give ceil(sqrt(10)) = 4.
int GridLayoutGroup::Columns(bool preferred) const {
  const int n = static_cast<int>(LayoutChildren().size());
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return count;
    case Constraint::FixedRowCount:
      return std::max(1, CeilDiv(n, count));
    case Constraint::Flexible:
      break;
  }
  return preferred ? std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))) : 1;
}

float GridLayoutGroup::MinSize(int axis) const {
  if (axis == 0)
    return PaddingAlong(0) + (cellSize.x + spacing.x) * static_cast<float>(Columns(false)) - spacing.x;
  return PreferredSize(1);
}

float GridLayoutGroup::PreferredSize(int axis) const {
  if (axis == 0)
    return PaddingAlong(0) + (cellSize.x + spacing.x) * static_cast<float>(Columns(true)) - spacing.x;
  const int n = static_cast<int>(LayoutChildren().size());
  int rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, std::max(1, constraintCount));
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
  } else {
    // As many columns as fit in the current width decide the rows.
    const float width = OwnSize().x;
    // The added gap makes up for the last column having none: width 320 without padding, cells of
    // 100 and spacing 10 give 330 / 110 = 3. The small tolerance keeps rounding from losing a
    // column that fits exactly.
    const int columns =
        std::max(1, static_cast<int>(std::floor((width - PaddingAlong(0) + spacing.x + 0.001f) /
                                                (cellSize.x + spacing.x))));
    rows = CeilDiv(n, columns);
  }
  rows = std::max(rows, 1);
  return PaddingAlong(1) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout() {
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  // Besides saving work, this keeps the upper bounds of the clamps below at 1 or more.
  if (n == 0) return;
  const Vec2 size = OwnSize();
  int columns = 1, rows = 1;
  const int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    columns = count;
    rows = CeilDiv(n, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = count;
    columns = CeilDiv(n, rows);
  } else {
    auto fit = [](float space, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    columns = fit(size.x - PaddingAlong(0), cellSize.x, spacing.x);
    rows = fit(size.y - PaddingAlong(1), cellSize.y, spacing.y);
  }
  const bool byRows = startAxis == Axis::Horizontal;
  const int perLine = std::max(1, byRows ? columns : rows);
  int usedColumns, usedRows;
  // Counts the lines really occupied, so that alignment moves the filled block and not empty
  // cells. Four children in 3 fixed columns filled by rows occupy 3 columns and 2 rows.
  if (byRows) {
    usedColumns = std::clamp(columns, 1, n);
    usedRows = std::clamp(rows, 1, CeilDiv(n, perLine));
  } else {
    usedRows = std::clamp(rows, 1, n);
    usedColumns = std::clamp(columns, 1, CeilDiv(n, perLine));
  }
  const Vec2 required(
      static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
      static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
  const Vec2 start(StartOffset(0, required.x, size), StartOffset(1, required.y, size));
  const int corner = static_cast<int>(startCorner);
  for (int i = 0; i < n; ++i) {
    int x = byRows ? i % perLine : i / perLine;
    int y = byRows ? i / perLine : i % perLine;
    // Odd corner values are the right-hand ones and values from 2 up the lower ones, so the enum's
    // numbering matters here. Mirroring uses the occupied counts: with 3 used columns, column 0
    // becomes column 2.
    if (corner % 2 == 1) x = usedColumns - 1 - x;
    if (corner / 2 == 1) y = usedRows - 1 - y;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                      start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                      start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Visit("cellSize", cellSize);
  v.Visit("spacing", spacing);
  v.Visit("startCorner", startCorner);
  v.Visit("startAxis", startAxis);
  v.Visit("constraint", constraint);
  v.Visit("constraintCount", constraintCount);
}

}  // namespace engine
