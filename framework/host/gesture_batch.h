#pragma once
// Brackets the host parameter changes of one mouse gesture on a panel control into one edit per
// parameter: begin-edit at its first change, end-edit at mouse-up. Every begin-edit gets its
// end-edit: a gesture that starts while another is still open, or an editor that closes during
// one, ends the open edits first.

#include <vector>

namespace qm {

// The host side of an edit (the plug-in base's end-inform-host call).
class ParamEditSink {
 public:
  virtual ~ParamEditSink() = default;
  virtual void EndParamEdit(int index) = 0;
};

class GestureBatch {
 public:
  explicit GestureBatch(ParamEditSink& sink) : mSink(sink) {}

  // Mouse-down hook of every panel control.
  void BeginParamBatch();
  // Mouse-up hook: end-edit for every touched parameter in order of first touch.
  void EndParamBatch();
  // The editor is closing: the same as a mouse-up, without any script running.
  void OnUIClose() { EndParamBatch(); }

  bool Active() const { return mParamBatch; }
  // Records a change of `index` during the gesture; true on its first touch, when the caller
  // sends the begin-edit before the value.
  bool Touch(int index);
  const std::vector<int>& Touched() const { return mBatchParams; }

 private:
  ParamEditSink& mSink;
  bool mParamBatch = false;
  std::vector<int> mBatchParams;
};

}  // namespace qm
