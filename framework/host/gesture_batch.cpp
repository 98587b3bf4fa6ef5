#include "framework/host/gesture_batch.h"

#include <algorithm>

namespace qm {

void GestureBatch::BeginParamBatch() {
  // A press whose release never came would otherwise leave the host's lanes in touch mode.
  if (mParamBatch) EndParamBatch();
  mParamBatch = true;
  mBatchParams.clear();
}

void GestureBatch::EndParamBatch() {
  // Copied first: an end-edit may lead the host to call back into the plug-in.
  const std::vector<int> touched = std::move(mBatchParams);
  mBatchParams.clear();
  mParamBatch = false;
  for (int index : touched) mSink.EndParamEdit(index);
}

bool GestureBatch::Touch(int index) {
  if (!mParamBatch) return false;
  if (std::find(mBatchParams.begin(), mBatchParams.end(), index) != mBatchParams.end()) return false;
  mBatchParams.push_back(index);
  return true;
}

}  // namespace qm
