// The panel-image control: the part of a laid-out image inside the bounds, nothing outside, and
// nothing at all from bytes that are not an image.

#include "devices/pellan/ui/image_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/controls/panel_box.h"
#include "platform/graphics/png_writer.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::pellan {
namespace {

// An 8 x 4 image, red on its left half and blue on its right, as PNG bytes.
std::vector<unsigned char> TwoColourPng() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      rgba.insert(rgba.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
  const std::string path = ::testing::TempDir() + "pellan_two_colours.png";
  EXPECT_TRUE(WritePng(path, rgba, 8, 4));
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

bool Near(test::Rgba got, int r, int g, int b) {
  return std::abs(got.r - r) <= 8 && std::abs(got.g - g) <= 8 && std::abs(got.b - b) <= 8;
}

TEST(ImageBox, ShowsTheLaidOutImageOnlyInsideItsBounds) {
  QM_REQUIRE_DISPLAY();
  const std::vector<unsigned char> png = TwoColourPng();
  test::TestWindow w(40, 20);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new PanelBox({0, 0, 40, 20}, {0, 1, 0, 1}, 0, 0, {}, true));
  // The image is laid from x -10 to 30 (its red half left of the bounds) and shows in x 0 to 20.
  w.Graphics().AttachControl(
      new ImageBox({0, 0, 20, 20}, {-10, 0, 30, 20}, png.data(), static_cast<int>(png.size())));
  w.Render();
  EXPECT_TRUE(Near(w.Pixel(3, 10), 255, 0, 0));   // x -10 to 10 of the image is red
  EXPECT_TRUE(Near(w.Pixel(16, 10), 0, 0, 255));  // x 10 to 30 is blue
  EXPECT_TRUE(Near(w.Pixel(25, 10), 0, 255, 0));  // outside the bounds: untouched
}

TEST(ImageBox, BytesThatAreNoImageLeaveItBlank) {
  QM_REQUIRE_DISPLAY();
  const unsigned char junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
  test::TestWindow w(20, 20);
  ASSERT_TRUE(w.Open());
  w.Graphics().AttachControl(new PanelBox({0, 0, 20, 20}, {0, 1, 0, 1}, 0, 0, {}, true));
  auto* box = new ImageBox({0, 0, 20, 20}, {0, 0, 20, 20}, junk, sizeof junk);
  w.Graphics().AttachControl(box);
  w.Render();
  box->SetDirty();
  w.Render();
  EXPECT_TRUE(Near(w.Pixel(10, 10), 0, 255, 0));
  EXPECT_TRUE(box->GetIgnoreMouse());
}

}  // namespace
}  // namespace qm::pellan
