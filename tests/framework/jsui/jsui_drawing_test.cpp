#include <cmath>
#include <string>

#include "platform/graphics/graphics.h"
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {
namespace {

class JsuiDrawing : public JsuiTest {
 protected:
  void SetUp() override {
    JsuiTest::SetUp();
    QM_REQUIRE_DISPLAY();
  }
  // A window of the given size holding the given controls, drawn once.
  JsuiControl* Add(TestWindow& w, const IRECT& r, const std::string& script) {
    return static_cast<JsuiControl*>(w.Graphics().AttachControl(new JsuiControl(r, script.c_str(), "[]")));
  }
  static void Expect(TestWindow& w, int x, int y, Rgba want, int tolerance = 3) {
    const Rgba got = w.Pixel(x, y);
    EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                std::abs(got.b - want.b) <= tolerance)
        << "at " << x << "," << y << ": got " << got.r << "," << got.g << "," << got.b << " want " << want.r << ","
        << want.g << "," << want.b;
  }
};

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

TEST_F(JsuiDrawing, PaintsInControlCoordinatesClippedToTheControl) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  // The fill overshoots the control on every side; only the control's own area shows it.
  JsuiControl* c = Add(w, {50, 20, 150, 80}, "function paint() { mgraphics.set_source_rgb(1, 0, 0); "
                                             "mgraphics.rectangle(-20, -20, 200, 200); mgraphics.fill(); }");
  w.Render();
  Expect(w, 52, 22, kRed);
  Expect(w, 147, 77, kRed);
  Expect(w, 48, 50, kBlack);
  Expect(w, 152, 50, kBlack);
  Expect(w, 100, 18, kBlack);
  // The default source is opaque black and a paint without drawing leaves the layer empty.
  EXPECT_TRUE(c->LastError().empty());
}

TEST_F(JsuiDrawing, LinearGradientBandsAndOtherSources) {
  TestWindow w(300, 40);
  ASSERT_TRUE(w.Open());
  // Three opaque stops, given out of order: red to green over 0..50, green to blue over 50..100,
  // the ends extended without end beyond the axis.
  Add(w, {0, 0, 300, 20},
      "function paint() { var p = mgraphics.pattern_create_linear(100, 0, 200, 0);"
      " p.add_color_stop_rgb(1, 0, 0, 1); p.add_color_stop_rgb(0, 1, 0, 0); p.add_color_stop_rgb(0.5, 0, 1, 0);"
      " mgraphics.set_source(p); mgraphics.rectangle(0, 0, 300, 20); mgraphics.fill(); }");
  // One stop draws its colour; a zero-length axis draws the last stop; set_source_rgb clears it.
  Add(w, {0, 20, 100, 40},
      "function paint() { var p = mgraphics.pattern_create_linear(0, 0, 10, 0); p.add_color_stop_rgb(0, 0, 0, 1);"
      " mgraphics.set_source(p); mgraphics.rectangle(0, 0, 100, 20); mgraphics.fill(); }");
  Add(w, {100, 20, 200, 40},
      "function paint() { var p = mgraphics.pattern_create_linear(5, 5, 5, 5); p.add_color_stop_rgb(0, 1, 0, 0);"
      " p.add_color_stop_rgb(1, 0, 1, 0); mgraphics.set_source(p); mgraphics.rectangle(0, 0, 100, 20); mgraphics.fill(); }");
  Add(w, {200, 20, 300, 40},
      "function paint() { var p = mgraphics.pattern_create_linear(0, 0, 10, 0); p.add_color_stop_rgb(0, 1, 0, 0);"
      " p.add_color_stop_rgb(1, 0, 1, 0); mgraphics.set_source(p); mgraphics.set_source_rgb(1, 1, 1);"
      " mgraphics.rectangle(0, 0, 100, 20); mgraphics.fill(); }");
  w.Render();
  Expect(w, 10, 10, kRed);     // before the axis
  Expect(w, 100, 10, kRed);    // its start
  Expect(w, 150, 10, kGreen);  // the middle stop
  Expect(w, 125, 10, {128, 128, 0, 255}, 6);
  Expect(w, 175, 10, {0, 128, 128, 255}, 6);
  Expect(w, 290, 10, kBlue);  // beyond its end
  Expect(w, 50, 30, kBlue);
  Expect(w, 150, 30, kGreen);
  Expect(w, 250, 30, kWhite);
}

TEST_F(JsuiDrawing, SkipRectanglesLeaveWholePathsOut) {
  TestWindow w(200, 200);
  ASSERT_TRUE(w.Open());
  const std::string shapes =
      "function paint() { mgraphics.set_source_rgb(1, 1, 1);"
      " mgraphics.rectangle(10, 10, 50, 50); mgraphics.fill();"        // inside: left out
      " mgraphics.rectangle(70, 70, 1, 1); mgraphics.fill();"          // tiny fill: kept
      " mgraphics.rectangle(80, 20, 1, 1); mgraphics.stroke();"        // stroke: left out
      " mgraphics.rectangle(90, 90, 20, 20); mgraphics.fill();"        // crosses the edge: drawn
      " mgraphics.save(); mgraphics.translate(120, 0); mgraphics.rectangle(-110, 70, 20, 20); mgraphics.fill();"
      " mgraphics.restore(); }";                                       // inside once transformed: left out
  JsuiControl* keep = Add(w, {0, 0, 200, 200}, shapes);
  keep->AddSkipRect({0, 0, 100, 100});
  w.Render();
  Expect(w, 30, 30, kBlack);
  Expect(w, 70, 70, kWhite);
  Expect(w, 80, 20, kBlack);
  Expect(w, 100, 100, kWhite);
  Expect(w, 95, 95, kWhite);
  Expect(w, 20, 80, kBlack);
  // Without the small-fill exception the tiny fill goes too.
  keep->mKeepSmallFills = false;
  keep->mDirty = true;
  keep->SetDirty(false);
  w.Render();
  Expect(w, 70, 70, kBlack);
}

TEST_F(JsuiDrawing, ShapesFollowTheirDefinitions) {
  TestWindow w(300, 100);
  ASSERT_TRUE(w.Open());
  // arc 0..pi is the lower half; an ellipse with negative width is centred left of x.
  Add(w, {0, 0, 100, 100}, "function paint() { mgraphics.set_source_rgb(1, 1, 1); mgraphics.move_to(0, 0);"
                           " mgraphics.line_to(90, 0); mgraphics.arc(50, 50, 20, 0, Math.PI); mgraphics.fill(); }");
  Add(w, {100, 0, 200, 100}, "function paint() { mgraphics.set_source_rgb(0, 1, 0);"
                             " mgraphics.ellipse(50, 50, -40, 16); mgraphics.fill(); }");
  // radius min(rx, w/2, h/2): 10 x 40 with rx 8 rounds with 5
  Add(w, {200, 0, 300, 100}, "function paint() { mgraphics.set_source_rgb(0, 0, 1);"
                             " mgraphics.rectangle_rounded(10, 10, 10, 40, 8, 0); mgraphics.fill(); }");
  w.Render();
  Expect(w, 50, 60, kWhite);
  Expect(w, 50, 40, kBlack);
  Expect(w, 45, 2, kBlack);  // the move/line run went with the new shape
  Expect(w, 130, 58, kGreen);
  Expect(w, 160, 58, kBlack);
  Expect(w, 215, 30, kBlue);
  Expect(w, 210, 11, kBlack);  // the corner is cut by a radius of 5
  Expect(w, 211, 15, kBlue);
}

TEST_F(JsuiDrawing, TextUsesTheTwoFacesAndMeasuresOnlyWhilePainting) {
  TestWindow w(200, 60);
  ASSERT_TRUE(w.Open());
  JsuiControl* c = Add(w, {0, 0, 200, 60},
                       "var m = []; function paint() { mgraphics.set_font_size(10); m.push(mgraphics.text_measure('Gain'));"
                       "mgraphics.set_font_size(100); m.push(mgraphics.text_measure('Gain'));"
                       "mgraphics.select_font_face('Arial Bold Italic'); m.push(mgraphics.text_measure('Gain'));"
                       "mgraphics.select_font_face('Arial Italic'); m.push(mgraphics.text_measure('Gain'));"
                       "mgraphics.set_source_rgb(1, 1, 1); mgraphics.set_font_size(30); mgraphics.move_to(10, 40);"
                       "mgraphics.show_text('W'); }"
                       "function outside() { return mgraphics.text_measure('Gain').join(); }");
  w.Render();
  EXPECT_EQ(Eval(*c, "m[0][1]"), "7.199999999999999");
  const double regular = std::stod(Eval(*c, "m[1][0]")), bold = std::stod(Eval(*c, "m[2][0]"));
  EXPECT_GT(regular, 150.0);
  EXPECT_GT(bold, regular);
  EXPECT_EQ(Eval(*c, "m[3][0]"), Eval(*c, "m[1][0]"));
  // Outside a paint the width is 0; the size stays as the last paint left it.
  EXPECT_EQ(Eval(*c, "outside()"), "0,21.599999999999998");
  // Some of the glyph is white near the middle of its left stroke.
  int lit = 0;
  for (int x = 10; x < 40; ++x)
    for (int y = 20; y < 40; ++y) lit += w.Pixel(x, y).r > 200;
  EXPECT_GT(lit, 30);
}

TEST_F(JsuiDrawing, DisabledControlsAreDimmedWithoutRepainting) {
  TestWindow w(100, 50);
  ASSERT_TRUE(w.Open());
  JsuiControl* c = Add(w, {0, 0, 100, 50}, "var paints = 0; function paint() { paints++; mgraphics.set_source_rgb(1, 1, 1);"
                                           " mgraphics.rectangle(0, 0, 100, 50); mgraphics.fill(); }");
  w.Render();
  c->SetDisabled(true);
  w.Render();
  Expect(w, 50, 25, {89, 89, 89, 255});
  c->SetDisabled(false);
  w.Render();
  Expect(w, 50, 25, kWhite);
  EXPECT_EQ(Eval(*c, "paints"), "1");
}

TEST_F(JsuiDrawing, RepaintsOnlyOnRequestAndOnlyWhatIsDirty) {
  TestWindow w(300, 50);
  ASSERT_TRUE(w.Open());
  JsuiControl* meter = Add(w, {0, 0, 50, 50}, "var paints = 0; function paint() { paints++; mgraphics.redraw(); }"
                                              "function poke() { mgraphics.redraw(); mgraphics.redraw(); }");
  JsuiControl* plate = Add(w, {200, 0, 300, 50}, "var paints = 0; function paint() { paints++; }");
  plate->mDrawDirect = true;
  w.Render();
  meter->CallFunction("poke", "[]");
  w.Render();
  w.Render();
  // Two redraws, one paint; the redraw inside paint asks for none; the direct plate far away
  // does not run again.
  EXPECT_EQ(Eval(*meter, "paints"), "2");
  EXPECT_EQ(Eval(*plate, "paints"), "1");
}

TEST_F(JsuiDrawing, AThrowingPaintLeaksNoTransformOrClip) {
  TestWindow w(200, 100);
  ASSERT_TRUE(w.Open());
  JsuiControl* bad = Add(w, {0, 0, 50, 50}, "function paint() { mgraphics.save(); mgraphics.translate(100, 40);"
                                            " mgraphics.scale(0.1, 0.1); mgraphics.save(); throw new Error('in paint'); }");
  // Unbalanced restores do not undo the frame of the paint either.
  Add(w, {50, 0, 100, 50}, "function paint() { mgraphics.restore(); mgraphics.restore(); }");
  Add(w, {100, 50, 200, 100}, "function paint() { mgraphics.set_source_rgb(0, 1, 0); mgraphics.rectangle(0, 0, 100, 50);"
                              " mgraphics.fill(); }");
  w.Render();
  Expect(w, 105, 55, kGreen);
  Expect(w, 195, 95, kGreen);
  Expect(w, 150, 20, kBlack);
  EXPECT_EQ(bad->LastError(), "Error: in paint");
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(JsuiDrawing, PartlyVisibleControlsClipOnWholeDevicePixels) {
  TestWindow w(100, 40, 1.25f);
  ASSERT_TRUE(w.Open());
  JsuiControl* c = Add(w, {0, 0, 100, 40}, "function paint() { mgraphics.set_source_rgb(1, 1, 1);"
                                           " mgraphics.rectangle(0, 0, 100, 40); mgraphics.fill(); }");
  c->SetVisibleRect({10.3f, 0, 50.5f, 40});  // device edges 12.875 and 63.125 snap to 13 and 63
  w.Render();
  Expect(w, 12, 20, kBlack, 0);
  Expect(w, 13, 20, kWhite, 0);
  Expect(w, 62, 20, kWhite, 0);
  Expect(w, 63, 20, kBlack, 0);
}

}  // namespace
}  // namespace qm::test
