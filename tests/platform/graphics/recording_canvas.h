#pragma once
// A NanoVG context without GL for drawing tests: paths, transforms, scissors, paints and the font
// stash work as in an editor (with "Arial" and "Arial Bold" registered from the embedded faces),
// and what would go to the GPU is kept as a list of render calls to look at. Edges are not
// anti-aliased, so a fill's points are the path's own, in device coordinates.

#include <vector>

#include "nanovg.h"

namespace qm::test {

struct RenderCall {
  enum Kind { kFill, kStroke, kTriangles } kind;
  NVGpaint paint;
  NVGscissor scissor;
  float strokeWidth = 0;
  // The bounds of every point handed over (x0, y0, x1, y1), and how many there were.
  float bounds[4] = {0, 0, 0, 0};
  int points = 0;
};

class RecordingCanvas {
 public:
  RecordingCanvas();
  ~RecordingCanvas();
  RecordingCanvas(const RecordingCanvas&) = delete;
  RecordingCanvas& operator=(const RecordingCanvas&) = delete;

  NVGcontext* Context() const { return mVG; }
  // Starts a frame of the given size; the calls of the last one are dropped.
  void BeginFrame(float width, float height, float pixelRatio = 1.f);
  // Ends it and returns its render calls in order.
  std::vector<RenderCall> EndFrame();
  // The pixels (RGBA rows from the top) an image was made with, and its size; null for none.
  const std::vector<unsigned char>* TextureData(int image, int& width, int& height) const;

  // What the back end keeps: texture sizes and the frame's calls.
  struct Backend;

 private:
  NVGcontext* mVG = nullptr;
  Backend* mBackend = nullptr;
};

}  // namespace qm::test
