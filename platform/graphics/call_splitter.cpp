/*
 * Swaps three static functions into the context's table of render entries and keeps a copy of the
 * table as it was. A call carries only the back end's user pointer, so the function finds its
 * splitter by that pointer in a mutex-guarded list, counts the call, then forwards it unchanged to
 * the copied entry. Counting comes before forwarding, so the armed callback runs while the back
 * end has not yet seen the call it stops at.
 */
#include "platform/graphics/call_splitter.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace qm {
namespace {

std::mutex gRegistryMutex;
// Never destroyed, as the batches' list, for editors closed from the window layer's teardown.
std::vector<CallSplitter*>& Registry() {
  static auto* splitters = new std::vector<CallSplitter*>;
  return *splitters;
}

}  // namespace

CallSplitter::CallSplitter(NVGcontext* vg) : mVG(vg), mBehind(*nvgInternalParams(vg)) {}

std::unique_ptr<CallSplitter> CallSplitter::Install(NVGcontext* vg) {
  if (!vg) return nullptr;
  std::unique_ptr<CallSplitter> splitter(new CallSplitter(vg));
  NVGparams* params = nvgInternalParams(vg);
  params->renderFill = OnFill;
  params->renderStroke = OnStroke;
  params->renderTriangles = OnTriangles;
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  Registry().push_back(splitter.get());
  return splitter;
}

CallSplitter::~CallSplitter() {
  {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  NVGparams* params = nvgInternalParams(mVG);
  // Install sets the three entries together, so renderFill answers for all of them.
  if (params->renderFill == OnFill) {
    params->renderFill = mBehind.renderFill;
    params->renderStroke = mBehind.renderStroke;
    params->renderTriangles = mBehind.renderTriangles;
  }
}

CallSplitter* CallSplitter::Of(void* backEnd) {
  // Held for the lookup only: draws made by the split callback come back through here, and a
  // std::mutex cannot be locked twice by one thread.
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  for (CallSplitter* s : Registry())
    if (s->mBehind.userPtr == backEnd) return s;
  return nullptr;
}

void CallSplitter::Arm(size_t at, std::function<void()> atSplit) {
  mCalls = 0;
  mSplitAt = at;
  mAtSplit = std::move(atSplit);
}

void CallSplitter::Count() {
  // After Arm(2, f) the first two calls find mCalls at 0 and 1 and pass; the third finds 2 and
  // runs f. While disarmed, mCalls stands still.
  if (mAtSplit && mCalls++ == mSplitAt) {
    // Disarmed first: what runs at the split may draw.
    const std::function<void()> atSplit = std::move(mAtSplit);
    // A moved-from std::function may still hold something; emptying it makes Armed() false and
    // lets the callback arm the next split.
    mAtSplit = nullptr;
    atSplit();
  }
}

void CallSplitter::OnFill(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                          float fringe, const float* bounds, const NVGpath* paths, int npaths) {
  CallSplitter* s = Of(uptr);
  s->Count();
  s->mBehind.renderFill(uptr, paint, op, scissor, fringe, bounds, paths, npaths);
}

void CallSplitter::OnStroke(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                            float fringe, float strokeWidth, const NVGpath* paths, int npaths) {
  CallSplitter* s = Of(uptr);
  s->Count();
  s->mBehind.renderStroke(uptr, paint, op, scissor, fringe, strokeWidth, paths, npaths);
}

void CallSplitter::OnTriangles(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                               const NVGvertex* verts, int nverts, float fringe) {
  CallSplitter* s = Of(uptr);
  s->Count();
  s->mBehind.renderTriangles(uptr, paint, op, scissor, verts, nverts, fringe);
}

}  // namespace qm
