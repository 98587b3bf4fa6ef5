#pragma once
// Test support: a display to open windows on, and an off-screen editor window whose composed
// frame can be read back pixel by pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/window.h"

namespace qm::test {

// Makes sure an X server is reachable: uses DISPLAY when it works, else starts a private Xvfb
// for the rest of the process. False when neither is possible. Always true on Windows.
bool EnsureDisplay();

struct Rgba {
  int r, g, b, a;
};

// A top-level window with its graphics, for drawing tests.
class TestWindow {
 public:
  TestWindow(int width, int height, float scale = 1.f);
  ~TestWindow();

  bool Open();
  IGraphics& Graphics() { return *mGraphics; }
  PlatformWindow& Window() { return *mWindow; }
  // Draws what is dirty and reads the composed frame back.
  void Render();
  // As Render, and counts the fragments the GL made while drawing (regions, layers, present).
  uint64_t RenderCountingFragments();
  Rgba Pixel(int x, int y) const;
  int FrameWidth() const { return mFrameW; }
  int FrameHeight() const { return mFrameH; }
  // Writes the last frame as a PNG file.
  bool SavePng(const char* path) const;

 private:
  std::unique_ptr<IGraphics> mGraphics;
  std::unique_ptr<PlatformWindow> mWindow;
  std::vector<uint8_t> mPixels;
  int mFrameW = 0, mFrameH = 0;
};

// What reached the screen of a platform window, not its composed frame: rows of RGB bytes from
// the top, read from the X server. False when the window cannot be read, as on Windows: Wine
// keeps a GL child window's picture where neither the screen nor its front buffer shows it.
bool ReadWindowPixels(PlatformWindow& window, int width, int height, std::vector<uint8_t>& rgb);
// Asks the X server to keep a window's contents where other windows cover it (tests share one
// screen), so that ReadWindowPixels sees what was put in it; nothing to do on Windows.
void KeepContentsWhenCovered(PlatformWindow& window);

// A plain window of the host's kind (an X11 window or an HWND) to embed an editor in.
class ParentWindow {
 public:
  ParentWindow(int width, int height);
  ~ParentWindow();
  void* Handle() const;
  void Resize(int width, int height);
  // The platform name a view takes for it.
  static const char* PlatformType();
  // Runs the thread's message loop for about `seconds` (the host's job on Windows); waits on Linux.
  static void PumpMessages(double seconds);

 private:
  void* mDisplay = nullptr;
  uintptr_t mWindow = 0;
};

// Skips the test when no display can be had (no X server binary on this system).
#define QM_REQUIRE_DISPLAY()                                      \
  do {                                                            \
    if (!::qm::test::EnsureDisplay()) GTEST_SKIP() << "no X server"; \
  } while (0)

}  // namespace qm::test
