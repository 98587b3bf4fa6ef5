// The compressor's panel as written: its panel script against a plain transcription of its
// drawing, call for call, for every control of the layout over the looks that matter; the layout
// table row by row against the written one; and the two panel images loaded, decoded and drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "devices/pellan/ui/image_box.h"
#include "devices/pellan/ui/layout.h"
#include "embedded/pellan_panel.h"
#include "embedded/pellan_plain.h"
#include "framework/controls/panel_box.h"
#include "tests/framework/jsui/panel_recorder.h"
#include "tests/platform/graphics/recording_canvas.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::pellan {
namespace {

using test::PanelRecorder;
using test::SameCalls;

// The looks of each kind of control: messages from the patch, then whether the value plate shows.
struct Look {
  const char* name;
  std::vector<std::pair<const char*, const char*>> messages;
  bool plate = false;
};

std::vector<Look> LooksOf(std::string_view kind) {
  if (kind == "big" || kind == "small" || kind == "screw")
    return {{"default", {}},
            {"lowest", {{"msg_float", "[-1000]"}}},
            {"highest, handled", {{"msg_float", "[1000]"}}, true},
            {"a third", {{"msg_int", "[0]"}, {"val", "[11.76]"}}, true},
            {"near zero, handled", {{"msg_float", "[0.04]"}}, true},
            {"dimmed", {{"msg_float", "[0.3]"}, {"dim", "[1]"}}},
            {"dimmed and handled", {{"msg_float", "[50]"}, {"dim", "[1]"}}, true}};
  if (kind == "needle")
    return {{"rest", {}}, {"upright", {{"needle", "[0.5]"}}}, {"pinned", {{"needle", "[1]"}}},
            {"dark", {{"needle", "[0.7]"}, {"lamp", "[0]"}}}};
  if (kind == "led")
    return {{"off", {}}, {"faint", {{"led", "[0.02]"}}}, {"half", {{"led", "[0.5]"}}}, {"full", {{"led", "[1]"}}},
            {"dark", {{"led", "[1]"}, {"lamp", "[0]"}}}};
  if (kind == "radio")
    return {{"first", {}}, {"second", {{"msg_int", "[1]"}}}, {"third", {{"msg_float", "[2]"}}},
            {"last", {{"msg_int", "[3]"}}}, {"none", {{"msg_int", "[7]"}}}};
  if (kind == "toggle")
    return {{"off", {}}, {"on", {{"msg_int", "[1]"}}}, {"dimmed on", {{"msg_int", "[1]"}, {"dim", "[1]"}}}};
  return {{"clear", {}}, {"veiled", {{"dim", "[1]"}}}, {"clear again", {{"dim", "[1]"}, {"dim", "[0]"}}}};
}

std::string KindOf(const char* args) {
  const std::string a(args);
  const size_t q = a.find('"');
  return a.substr(q + 1, a.find('"', q + 1) - q - 1);
}

TEST(PellanPanelScript, EveryControlDrawsAsWrittenInEveryLook) {
  int compared = 0;
  for (const PanelRow& row : PanelRows()) {
    if (row.kind != PanelRow::Kind::kScript) continue;
    for (const Look& look : LooksOf(KindOf(row.args))) {
      SCOPED_TRACE(::testing::Message() << "ui " << row.ui << " " << row.args << ": " << look.name);
      PanelRecorder script(embedded::pellan_panel::pellan_ui_js, row.args, row.bounds, "panel script");
      PanelRecorder plain(embedded::pellan_plain::pellan_plain_js, row.args, row.bounds, "transcription");
      // The script hands what its paint catches to `post`; here that is an error like any other.
      script.Eval("post = function (text) { throw new Error(String(text)); };");
      for (const auto& [function, args] : look.messages) {
        script.Call(function, args);
        plain.Call(function, args);
      }
      if (look.plate) {
        script.Eval("plate.shown = 1;");
        plain.Eval("plateShown = 1;");
      }
      const std::vector<std::string> made = script.Paint();
      EXPECT_TRUE(SameCalls(plain.Paint(), made));
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// A knob handled with the mouse shows its plate, and the plate goes 900 ms after the last touch.
TEST(PellanPanelScript, AHandledKnobShowsItsPlateUntilItRests) {
  const IRECT bounds{130, 66, 194, 130};
  PanelRecorder script(embedded::pellan_panel::pellan_ui_js, R"(["big", -37.79, 11.76, 0, "thr"])", bounds);
  PanelRecorder plain(embedded::pellan_plain::pellan_plain_js, R"(["big", -37.79, 11.76, 0, "thr"])", bounds);
  script.Drag(162, 98, 58);  // 40 of 200 pixels up
  EXPECT_EQ(script.TakeOutlets().size(), 1u);
  plain.Call("msg_float", "[" + script.Eval("v") + "]");
  plain.Eval("plateShown = 1;");
  EXPECT_TRUE(SameCalls(plain.Paint(), script.Paint()));
  script.Advance(1000);
  plain.Eval("plateShown = 0;");
  EXPECT_TRUE(SameCalls(plain.Paint(), script.Paint()));
}

// The layout as written: every row in order, with its kind, ui index, bounds, argument list and,
// for a slice, its image and placement.
TEST(PellanLayout, EveryRowIsTheWrittenOne) {
  using K = PanelRow::Kind;
  constexpr PanelImage A = PanelImage::kFront, B = PanelImage::kRack;
  const char* G1 = R"(["shade"])";
  const char* G2 = R"(["radio", "INPUT", "OUTPUT", "GAIN CHANGE"])";
  const char* G3 = R"(["screw", -18.0, 18.0, 0, "db"])";
  const char* G4 = R"(["big", -20, 20, 0, "db"])";
  const char* G5 = R"(["big", 0, 100, 50, "ratio"])";
  const char* G6 = R"(["big", -37.79, 11.76, 0, "thr"])";
  const char* G7 = R"(["led", "red", 0])";
  const char* G8 = R"(["led", "amber", 1])";
  const char* G9 = R"(["needle"])";
  const char* G10 = R"(["radio", "LEFT", "MONO", "ST", "RIGHT"])";
  const char* G11 = R"(["radio", "ST", "DUO", "MS"])";
  const char* G12 = R"(["small", 0, 100, 0, "noise"])";
  const char* G13 = R"(["toggle"])";
  const char* G14 = R"(["small", 0, 100, 100, "pct"])";
  const char* G15 = R"(["small", -20, 20, 0, "db"])";
  struct Written {
    K kind;
    int ui;
    IRECT bounds;
    const char* args;
    PanelImage image;
    IRECT placement;
  };
  const auto slice = [](PanelImage image, IRECT bounds, IRECT placement) {
    return Written{K::kSlice, -1, bounds, nullptr, image, placement};
  };
  const auto script = [](int ui, IRECT bounds, const char* args) {
    return Written{K::kScript, ui, bounds, args, A, {}};
  };
  const Written written[] = {
      slice(A, {0, 0, 1345, 169}, {0, 0, 1938, 169}),
      script(0, {844, 10, 1194, 164}, G1),
      script(3, {1202, 84, 1318, 128}, G2),
      script(6, {5, 84, 57, 124}, G3),
      script(10, {1102, 66, 1166, 130}, G4),
      script(11, {990, 66, 1054, 130}, G5),
      script(12, {878, 66, 942, 130}, G6),
      script(16, {354, 66, 418, 130}, G4),
      script(17, {242, 66, 306, 130}, G5),
      script(18, {130, 66, 194, 130}, G6),
      script(20, {22, 37, 40, 55}, G7),
      script(21, {947, 28, 965, 46}, G7),
      script(22, {855, 28, 873, 46}, G8),
      script(23, {652, 30, 812, 126}, G9),
      script(24, {199, 28, 217, 46}, G7),
      script(25, {107, 28, 125, 46}, G8),
      script(26, {460, 30, 620, 126}, G9),
      {K::kMakerName, -1, {1194, 73, 1324, 84}, nullptr, A, {}},
      slice(A, {1345, 0, 1421, 169}, {-517, 0, 1421, 169}),
      script(5, {1364, 84, 1416, 124}, G3),
      script(19, {1381, 37, 1399, 55}, G7),
      slice(A, {0, 169, 17, 338}, {-1345, 169, 593, 338}),
      slice(B, {17, 169, 461, 338}, {17, 169, 905, 338}),
      slice(A, {461, 169, 961, 338}, {-901, 169, 1037, 338}),
      script(1, {821, 263, 953, 301}, G10),
      script(2, {821, 187, 953, 225}, G11),
      script(4, {752, 220, 798, 266}, G12),
      script(7, {607, 302, 643, 320}, G13),
      script(8, {682, 220, 728, 266}, G14),
      script(9, {542, 220, 588, 266}, G15),
      script(13, {479, 302, 515, 320}, G13),
      script(14, {612, 220, 658, 266}, G14),
      script(15, {472, 220, 518, 266}, G15),
      slice(B, {961, 169, 1405, 338}, {517, 169, 1405, 338}),
      slice(A, {1405, 169, 1421, 338}, {-457, 169, 1481, 338}),
  };
  const auto rows = PanelRows();
  ASSERT_EQ(rows.size(), std::size(written));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "row " << i + 1);
    const PanelRow& got = rows[i];
    const Written& want = written[i];
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.bounds, want.bounds);
    if (want.kind == K::kScript) {
      EXPECT_EQ(got.ui, want.ui);
      EXPECT_STREQ(got.args, want.args);
    } else if (want.kind == K::kSlice) {
      EXPECT_EQ(got.image, want.image);
      EXPECT_EQ(got.placement, want.placement);
    }
  }
}

// --- the panel images

struct PanelImageSpec {
  const char* name;
  std::string_view png;
  int width, height;  // pixels; drawn at half
};

const PanelImageSpec kImages[] = {
    {"front", embedded::pellan_panel::panel_a_png, 3876, 338},
    {"rack", embedded::pellan_panel::panel_b_png, 1776, 338},
};

const unsigned char* Bytes(std::string_view v) { return reinterpret_cast<const unsigned char*>(v.data()); }

// The PNG header: the signature, then IHDR with the size, 8 bits and colour type 2 (RGB).
TEST(PellanImages, AreEightBitRgbPngsOfTheWrittenSize) {
  for (const PanelImageSpec& image : kImages) {
    SCOPED_TRACE(image.name);
    ASSERT_GT(image.png.size(), 33u);
    const unsigned char* b = Bytes(image.png);
    EXPECT_EQ(0, std::memcmp(b, "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(0, std::memcmp(b + 12, "IHDR", 4));
    const auto be32 = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    EXPECT_EQ(be32(16), image.width);
    EXPECT_EQ(be32(20), image.height);
    EXPECT_EQ(b[24], 8);
    EXPECT_EQ(b[25], 2);
  }
}

// Decoded by the drawing library into an image of the written size, then drawn by a slice in a
// real window: the window shows the image's own pixels, at half size, where the slice lies.
TEST(PellanImages, DecodeAndDrawThroughTheirSlices) {
  QM_REQUIRE_DISPLAY();
  for (const PanelImageSpec& image : kImages) {
    SCOPED_TRACE(image.name);
    test::RecordingCanvas canvas;
    const int handle = nvgCreateImageMem(canvas.Context(), 0, Bytes(image.png), static_cast<int>(image.png.size()));
    ASSERT_GT(handle, 0) << "the image does not decode";
    int w = 0, h = 0;
    const std::vector<unsigned char>* pixels = canvas.TextureData(handle, w, h);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, image.width);
    EXPECT_EQ(h, image.height);

    // A slice 300 x 169 showing the drawn image from x 100, over a magenta ground.
    test::TestWindow window(300, 169);
    ASSERT_TRUE(window.Open());
    window.Graphics().AttachControl(new PanelBox({0, 0, 300, 169}, {1, 0, 1, 1}, 0, 0, {}, false));
    window.Graphics().AttachControl(new ImageBox({0, 0, 300, 169}, {-100, 0, w / 2.f - 100, 169}, Bytes(image.png),
                                                 static_cast<int>(image.png.size())));
    window.Render();
    int matched = 0, samples = 0;
    for (int y = 10; y < 169; y += 23)
      for (int x = 7; x < 300; x += 31) {
        // The drawn pixel (x, y) covers image pixels (2 (x + 100), 2 y) and their neighbours.
        int want[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            for (int c = 0; c < 3; ++c)
              want[c] += (*pixels)[4 * ((2 * y + dy) * w + 2 * (x + 100) + dx) + c];
        const test::Rgba got = window.Pixel(x, y);
        const int got3[3] = {got.r, got.g, got.b};
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(got3[c] - want[c] / 4) <= 24;
        matched += near;
        ++samples;
      }
    EXPECT_GE(matched, samples * 9 / 10) << matched << " of " << samples << " samples show the image";
  }
}

}  // namespace
}  // namespace qm::pellan
