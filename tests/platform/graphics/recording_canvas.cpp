/*
 * Gives NanoVG a renderer that draws nothing: a set of free functions takes the textures and
 * shapes meant for the GPU and keeps them in one Backend, which reaches them as the user pointer.
 * A frame opens with an empty call list, drawing through the context makes NanoVG call Fill,
 * Stroke and Triangles, and closing the frame hands the list to the test. Textures live outside
 * the frame, so they stay readable after it ends. The context uses the Backend until it is
 * deleted, so the Backend is freed last.
 */
#include "tests/platform/graphics/recording_canvas.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "embedded/fonts.h"
#include "platform/graphics/fonts.h"

namespace qm::test {

// An id has an entry in sizes while its texture lives; pixels has one only if the texture is RGBA
// and came with data. Ids start at 1 because NanoVG reads 0 as no image, and they are not used
// again after a delete.
struct RecordingCanvas::Backend {
  std::map<int, std::pair<int, int>> sizes;  // texture sizes, which the font stash asks for
  std::map<int, std::vector<unsigned char>> pixels;  // what RGBA textures were made with
  int next = 1;
  std::vector<RenderCall> calls;

  // Grows the call's box over n vertices and may run several times per call, once per path. The
  // first point sets both corners, or the zeros in bounds would pull the origin into the box: (10,
  // 20) then (30, 5) gives 10, 5, 30, 20.
  static void Extend(RenderCall& c, const NVGvertex* verts, int n) {
    for (int i = 0; i < n; ++i) {
      const float x = verts[i].x, y = verts[i].y;
      if (c.points == 0) {
        c.bounds[0] = c.bounds[2] = x;
        c.bounds[1] = c.bounds[3] = y;
      } else {
        c.bounds[0] = std::min(c.bounds[0], x), c.bounds[1] = std::min(c.bounds[1], y);
        c.bounds[2] = std::max(c.bounds[2], x), c.bounds[3] = std::max(c.bounds[3], y);
      }
      ++c.points;
    }
  }
};

namespace {

using Backend = RecordingCanvas::Backend;
Backend& Of(void* u) { return *static_cast<Backend*>(u); }

int Create(void*, void*) { return 1; }
int CreateTexture(void* u, int type, int w, int h, int, const unsigned char* data) {
  Backend& b = Of(u);
  b.sizes[b.next] = {w, h};
  // Copied because the buffer is the caller's; widening before the product keeps a large w * h
  // from overflowing an int. A 2 by 3 image takes 24 bytes.
  if (data && type == NVG_TEXTURE_RGBA) b.pixels[b.next].assign(data, data + size_t(w) * size_t(h) * 4);
  return b.next++;
}
int DeleteTexture(void* u, int image) {
  Of(u).pixels.erase(image);
  return Of(u).sizes.erase(image) ? 1 : 0;
}
int UpdateTexture(void*, int, int, int, int, int, const unsigned char*) { return 1; }
int TextureSize(void* u, int image, int* w, int* h) {
  const auto it = Of(u).sizes.find(image);
  if (it == Of(u).sizes.end()) return 0;
  *w = it->second.first;
  *h = it->second.second;
  return 1;
}
void Viewport(void*, float, float, float) {}
void Cancel(void* u) { Of(u).calls.clear(); }
void Flush(void*) {}
void Fill(void* u, NVGpaint* paint, NVGcompositeOperationState, NVGscissor* scissor, float, const float*,
          const NVGpath* paths, int npaths) {
  RenderCall c{RenderCall::kFill, *paint, *scissor};
  for (int i = 0; i < npaths; ++i) Backend::Extend(c, paths[i].fill, paths[i].nfill);
  Of(u).calls.push_back(c);
}
void Stroke(void* u, NVGpaint* paint, NVGcompositeOperationState, NVGscissor* scissor, float, float width,
            const NVGpath* paths, int npaths) {
  RenderCall c{RenderCall::kStroke, *paint, *scissor, width};
  for (int i = 0; i < npaths; ++i) Backend::Extend(c, paths[i].stroke, paths[i].nstroke);
  Of(u).calls.push_back(c);
}
void Triangles(void* u, NVGpaint* paint, NVGcompositeOperationState, NVGscissor* scissor, const NVGvertex* verts,
               int nverts, float) {
  RenderCall c{RenderCall::kTriangles, *paint, *scissor};
  Backend::Extend(c, verts, nverts);
  Of(u).calls.push_back(c);
}
void Delete(void*) {}

}  // namespace

RecordingCanvas::RecordingCanvas() : mBackend(new Backend) {
  NVGparams params{};
  params.userPtr = mBackend;
  params.edgeAntiAlias = 0;
  params.renderCreate = Create;
  params.renderCreateTexture = CreateTexture;
  params.renderDeleteTexture = DeleteTexture;
  params.renderUpdateTexture = UpdateTexture;
  params.renderGetTextureSize = TextureSize;
  params.renderViewport = Viewport;
  params.renderCancel = Cancel;
  params.renderFlush = Flush;
  params.renderFill = Fill;
  params.renderStroke = Stroke;
  params.renderTriangles = Triangles;
  params.renderDelete = Delete;
  mVG = nvgCreateInternal(&params, nullptr);
  if (!mVG) return;
  const auto font = [&](const char* name, std::string_view bytes) {
    // The final 0 tells NanoVG not to free the bytes, which are constant embedded data; the
    // const_cast only satisfies its signature.
    nvgCreateFontMem(mVG, name, reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                     static_cast<int>(bytes.size()), 0);
  };
  font(kFontRegular, embedded::fonts::LiberationSans_Regular_ttf);
  font(kFontBold, embedded::fonts::LiberationSans_Bold_ttf);
}

RecordingCanvas::~RecordingCanvas() {
  // Deleting the context can still call DeleteTexture, so the Backend must outlive it.
  if (mVG) nvgDeleteInternal(mVG);
  delete mBackend;
}

void RecordingCanvas::BeginFrame(float width, float height, float pixelRatio) {
  mBackend->calls.clear();
  if (mVG) nvgBeginFrame(mVG, width, height, pixelRatio);
}

const std::vector<unsigned char>* RecordingCanvas::TextureData(int image, int& width, int& height) const {
  const auto size = mBackend->sizes.find(image);
  const auto data = mBackend->pixels.find(image);
  if (size == mBackend->sizes.end() || data == mBackend->pixels.end()) return nullptr;
  width = size->second.first;
  height = size->second.second;
  return &data->second;
}

std::vector<RenderCall> RecordingCanvas::EndFrame() {
  if (mVG) nvgEndFrame(mVG);
  std::vector<RenderCall> calls;
  calls.swap(mBackend->calls);
  return calls;
}

}  // namespace qm::test
