#pragma once
// Draws long runs of small solid-colour fills in one GL call. NanoVG's GL back end draws every
// fill on its own, with uniforms of its own, so a panel's grain of thousands of one-pixel specks
// costs thousands of draws, which a software renderer pays for dearly. A FillBatch sits between
// a NanoVG context's front end and its back end: convex, solid-colour, source-over fills in a row
// that share a clip are kept back; a run long enough is drawn as one indexed list of the same
// triangles, each vertex carrying its fill's colour, shaded with the back end's own arithmetic,
// so the picture does not change. A short run, and everything else, goes to the back end as it
// came, in order.

#include <memory>
#include <vector>

#include "nanovg.h"
#include "platform/graphics/layer.h"

namespace qm {

class FillBatch {
 public:
  // Installs a batch on `vg`, a context of NanoVG's GL back end made with anti-aliasing, with the
  // context current. Null (and nothing installed) when its shader does not build.
  static std::unique_ptr<FillBatch> Install(NVGcontext* vg);
  // Hands the context back to its back end alone; with the context current, before it goes.
  ~FillBatch();
  FillBatch(const FillBatch&) = delete;
  FillBatch& operator=(const FillBatch&) = delete;

  // Where the GL scissor test lets this frame draw, in the viewport's pixels from its top left;
  // the whole viewport from the start of each frame. Fills wholly outside it are left out.
  void SetVisibleBox(float left, float top, float right, float bottom) {
    mVisible[0] = left, mVisible[1] = top, mVisible[2] = right, mVisible[3] = bottom;
  }

  // Holds every call from now on, until Replay or Discard, noting what each one draws and where.
  void Hold();
  bool Holding() const { return mHolding; }
  // The calls held so far.
  const std::vector<DrawnCall>& HeldCalls() const { return mHeldCalls; }
  // Hands the held calls on, in order, as they would have gone when they came; or drops them.
  void Replay();
  void Discard();

  // Runs of at least this many fills are drawn together.
  static constexpr size_t kMinRun = 8;

  // GL draws made for runs so far, and the fills they held: for tests.
  size_t RunsDrawn() const { return mRunsDrawn; }
  size_t FillsInRuns() const { return mFillsInRuns; }

 private:
  struct Fill {
    NVGpaint paint;
    NVGscissor scissor;
    float fringe, bounds[4];
    NVGpath path;
    size_t firstVertex;  // in mVertices
  };
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };

  // A call kept while holding, with its own copy of the vertices it was given.
  struct HeldCall {
    enum Kind { kFill, kStroke, kTriangles } kind;
    NVGpaint paint;
    NVGcompositeOperationState op;
    NVGscissor scissor;
    float fringe, strokeWidth, bounds[4];
    std::vector<NVGpath> paths;
    std::vector<NVGvertex> vertices;
    std::vector<size_t> fillAt, strokeAt;  // each path's first vertex in `vertices`
  };

  explicit FillBatch(NVGcontext* vg);
  // What a call does when it is not held.
  void TakeFill(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                const float* bounds, const NVGpath* paths, int npaths);
  void TakeStroke(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                  float strokeWidth, const NVGpath* paths, int npaths);
  void TakeTriangles(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, const NVGvertex* verts,
                     int nverts, float fringe);
  HeldCall& NextHeld(HeldCall::Kind kind, const NVGpaint* paint, NVGcompositeOperationState op,
                     const NVGscissor* scissor, float fringe);
  void NoteHeld(const HeldCall& call);
  static void CopyPaths(const NVGpath* paths, int npaths, HeldCall& call);
  static void PointPaths(HeldCall& call);
  bool Build();
  static FillBatch* Of(void* backEnd);
  static bool Takes(const NVGpaint* paint, NVGcompositeOperationState op, const NVGpath* paths, int npaths);
  bool Unseen(const NVGscissor& scissor, float fringe, const float* bounds) const;
  void Keep(const NVGpaint* paint, const NVGscissor* scissor, float fringe, const float* bounds, const NVGpath& path);
  bool SameClip(const NVGscissor* scissor, float fringe) const;
  // Draws or hands on the fills kept back, before anything that must come after them.
  void Release();
  void DrawRun();

  static void OnViewport(void* uptr, float width, float height, float ratio);
  static void OnCancel(void* uptr);
  static void OnFlush(void* uptr);
  static void OnFill(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                     const float* bounds, const NVGpath* paths, int npaths);
  static void OnStroke(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                       float strokeWidth, const NVGpath* paths, int npaths);
  static void OnTriangles(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                          const NVGvertex* verts, int nverts, float fringe);

  NVGcontext* mVG;
  NVGparams mBackEnd;  // the back end's own entries, called with its own user pointer
  unsigned mProgram = 0;
  int mViewLocation = -1, mClipLocation = -1;
  float mView[2] = {1.f, 1.f};
  float mVisible[4] = {0.f, 0.f, 1.f, 1.f};
  bool mBackEndPending = false;  // the back end holds calls not yet drawn
  std::vector<Fill> mFills;
  std::vector<Vertex> mVertices;  // of the fills kept, with their colours
  std::vector<unsigned> mIndices;
  bool mHolding = false;
  std::vector<HeldCall> mHeld;  // reused from hold to hold; the first mHeldCount are this hold's
  size_t mHeldCount = 0;
  std::vector<DrawnCall> mHeldCalls;
  size_t mRunsDrawn = 0, mFillsInRuns = 0;
};

}  // namespace qm
