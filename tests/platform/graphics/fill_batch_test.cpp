#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nanovg.h"
#include "platform/graphics/png_writer.h"
#include "tests/platform/graphics/test_display.h"

namespace qm {
namespace {

using test::TestWindow;

// A panel's worth of small solid fills of many colours and alphas, under a rotated clip, with a
// gradient and a stroke in the middle of them. `apart` puts an empty stroke after every fill,
// which keeps each fill a draw of its own: the picture NanoVG alone makes.
class Speckle : public IControl {
 public:
  Speckle(const IRECT& r, bool apart) : IControl(r), mApart(apart) {}
  void Draw(IGraphics& g) override {
    NVGcontext* vg = g.GetNVG();
    nvgSave(vg);
    nvgTranslate(vg, 60.f, 50.f);
    nvgRotate(vg, 0.3f);
    nvgScissor(vg, -50.f, -35.f, 100.f, 70.f);
    nvgRotate(vg, -0.3f);
    nvgTranslate(vg, -60.f, -50.f);
    for (int i = 0; i < 600; ++i) {
      if (i == 300) {
        nvgBeginPath(vg);
        nvgRect(vg, 20.f, 20.f, 60.f, 40.f);
        nvgFillPaint(vg, nvgLinearGradient(vg, 20.f, 0.f, 80.f, 0.f, nvgRGBA(200, 40, 0, 120), nvgRGBA(0, 90, 255, 200)));
        nvgFill(vg);
        nvgBeginPath(vg);
        nvgMoveTo(vg, 10.f, 90.f);
        nvgLineTo(vg, 110.f, 12.f);
        nvgStrokeColor(vg, nvgRGBA(255, 255, 255, 160));
        nvgStroke(vg);
      }
      const float x = std::fmod(i * 37.3f, 118.f), y = std::fmod(i * 17.9f, 98.f);
      nvgBeginPath(vg);
      if (i % 5 == 0) nvgEllipse(vg, x, y, 2.5f, 1.5f);
      else nvgRect(vg, x, y, i % 3 ? 1.f : 2.6f, 1.f + float(i % 4) * 0.4f);
      nvgFillColor(vg, nvgRGBA(static_cast<unsigned char>(i * 7), static_cast<unsigned char>(255 - i % 256),
                               static_cast<unsigned char>(i * 13), static_cast<unsigned char>(20 + i % 200)));
      nvgFill(vg);
      if (mApart) {
        nvgBeginPath(vg);
        nvgStroke(vg);
      }
    }
    nvgRestore(vg);
  }

 private:
  bool mApart;
};

struct Picture {
  std::vector<test::Rgba> pixels;
  size_t together = 0;
};

Picture Paint(bool apart, float scale) {
  TestWindow w(120, 100, scale);
  EXPECT_TRUE(w.Open());
  w.Graphics().AttachControl(new Speckle({0, 0, 120, 100}, apart));
  w.Render();
  Picture p;
  for (int y = 0; y < w.FrameHeight(); ++y)
    for (int x = 0; x < w.FrameWidth(); ++x) p.pixels.push_back(w.Pixel(x, y));
  p.together = w.Graphics().FillsDrawnInRuns();
  return p;
}

TEST(FillBatch, RunsOfFillsDrawTheSamePictureAsSeparateDraws) {
  QM_REQUIRE_DISPLAY();
  for (float scale : {1.f, 1.5f}) {
    const Picture alone = Paint(true, scale), together = Paint(false, scale);
    EXPECT_EQ(alone.together, 0u);  // runs of one are handed on as they came
    // Fills wholly outside the clip are left out of the run; the rest are drawn in it.
    EXPECT_GT(together.together, 300u);
    EXPECT_LT(together.together, 600u);
    ASSERT_EQ(alone.pixels.size(), together.pixels.size());
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < alone.pixels.size(); ++i) {
      const test::Rgba a = alone.pixels[i], b = together.pixels[i];
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
      lit += a.r + a.g + a.b > 0;
    }
    EXPECT_EQ(differing, 0u) << "at scale " << scale;
    EXPECT_GT(lit, alone.pixels.size() / 10);  // the picture is not empty
  }
}

// An image made again from the same data is the texture already made, until its last user
// deletes it.
TEST(ImageCache, OnePictureIsOneTexturePerContext) {
  QM_REQUIRE_DISPLAY();
  const std::string path = ::testing::TempDir() + "image_cache_test.png";
  std::vector<uint8_t> rgba(16 * 8 * 4, 200);
  ASSERT_TRUE(WritePng(path, rgba, 16, 8));
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  const std::vector<unsigned char> copy = png;

  TestWindow w(40, 40);
  ASSERT_TRUE(w.Open());
  w.Window().WithContext([&] {
    NVGcontext* vg = w.Graphics().GetNVG();
    const int size = static_cast<int>(png.size());
    const int first = nvgCreateImageMem(vg, 0, png.data(), size);
    ASSERT_GT(first, 0);
    EXPECT_EQ(nvgCreateImageMem(vg, 0, png.data(), size), first);
    EXPECT_NE(nvgCreateImageMem(vg, NVG_IMAGE_GENERATE_MIPMAPS, png.data(), size), first);
    EXPECT_NE(nvgCreateImageMem(vg, 0, copy.data(), size), first);
    const auto width = [&] {
      int iw = 0, ih = 0;
      nvgImageSize(vg, first, &iw, &ih);
      return iw;
    };
    nvgDeleteImage(vg, first);
    EXPECT_EQ(width(), 16);
    nvgDeleteImage(vg, first);
    EXPECT_EQ(width(), 0);
  });
}

}  // namespace
}  // namespace qm
