#pragma once
// A device layout's table held row by row against the rows a test writes out: kind, bounds,
// script, argument list, ui index, mouse and the drawing options of every scripted control.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "framework/host/editor_panel.h"

namespace qm::test {

struct ExpectedRow {
  LayoutRow::Kind kind;
  IRECT bounds;
  const char* script = nullptr;  // scripted rows: the embedded text the control must get
  const char* args = "[]";
  int ui = -1;
  bool ignoreMouse = false;
  IRECT visible{};  // empty: the full bounds
  std::vector<IRECT> skipRects{};
  int strip = -1;
  bool drawDirect = false;
  bool keepSmallFills = true;
  BoxStyle box{};  // box rows
};

inline std::string Describe(const IRECT& r) {
  return "{" + std::to_string(r.L) + ", " + std::to_string(r.T) + ", " + std::to_string(r.R) + ", " +
         std::to_string(r.B) + "}";
}

inline void ExpectColour(const IColor& want, const IColor& got) {
  EXPECT_EQ(want.r, got.r);
  EXPECT_EQ(want.g, got.g);
  EXPECT_EQ(want.b, got.b);
  EXPECT_EQ(want.a, got.a);
}

inline void ExpectLayoutRows(std::span<const LayoutRow> rows, std::span<const ExpectedRow> expected) {
  ASSERT_EQ(expected.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const LayoutRow& row = rows[i];
    const ExpectedRow& want = expected[i];
    EXPECT_EQ(want.kind, row.kind);
    EXPECT_EQ(want.bounds, row.spec.bounds) << Describe(row.spec.bounds);
    if (row.kind == LayoutRow::Kind::kBox) {
      ExpectColour(want.box.fill, row.box.fill);
      EXPECT_EQ(want.box.outlineWidth, row.box.outlineWidth);
      ExpectColour(want.box.outline, row.box.outline);
      EXPECT_EQ(want.box.pixelSnap, row.box.pixelSnap);
    }
    if (row.kind != LayoutRow::Kind::kScript) continue;
    EXPECT_EQ(want.script, row.spec.script) << "another script";
    EXPECT_STREQ(want.args, row.spec.args);
    EXPECT_EQ(want.ui, row.spec.ui);
    EXPECT_EQ(want.ignoreMouse, row.spec.ignoreMouse);
    EXPECT_EQ(want.visible, row.spec.visible);
    EXPECT_EQ(want.skipRects, row.spec.skipRects);
    EXPECT_EQ(want.strip, row.spec.strip);
    EXPECT_EQ(want.drawDirect, row.spec.drawDirect);
    EXPECT_EQ(want.keepSmallFills, row.spec.keepSmallFills);
  }
}

}  // namespace qm::test
