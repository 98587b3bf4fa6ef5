#pragma once
// Stops a NanoVG context's drawing once, just before a given call reaches the back end, so that
// the calls before it can be dealt with on their own: a layer whose drawing changes only from
// some call on keeps a picture of what the calls before it make, and draws only the rest. It
// sits in front of whatever the context's back end already is, and counts each fill, stroke and
// triangle list as one call, as they come from the front end.

#include <cstddef>
#include <functional>
#include <memory>

#include "nanovg.h"

namespace qm {

class CallSplitter {
 public:
  // With the context current; installed in front of the entries the context has now.
  static std::unique_ptr<CallSplitter> Install(NVGcontext* vg);
  // Hands the context back to the entries behind it; before they go.
  ~CallSplitter();
  CallSplitter(const CallSplitter&) = delete;
  CallSplitter& operator=(const CallSplitter&) = delete;

  // Counts calls from now on and runs `atSplit` once, before call number `at` (from 0) goes on.
  void Arm(size_t at, std::function<void()> atSplit);
  void Disarm() { mAtSplit = nullptr; }
  bool Armed() const { return static_cast<bool>(mAtSplit); }

 private:
  explicit CallSplitter(NVGcontext* vg);
  static CallSplitter* Of(void* backEnd);
  void Count();

  static void OnFill(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                     const float* bounds, const NVGpath* paths, int npaths);
  static void OnStroke(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                       float strokeWidth, const NVGpath* paths, int npaths);
  static void OnTriangles(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                          const NVGvertex* verts, int nverts, float fringe);

  NVGcontext* mVG;
  NVGparams mBehind;  // the entries it hands the calls on to
  size_t mCalls = 0, mSplitAt = 0;
  std::function<void()> mAtSplit;
};

}  // namespace qm
