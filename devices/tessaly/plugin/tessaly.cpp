#include "devices/tessaly/plugin/tessaly.h"

#include "framework/host/runtime_bridge.h"

namespace qm::tessaly {

void Tessaly::OnIdle() {
  RuntimeBridge* runtime = Runtime();
  if (runtime && runtime->Ready()) {
    const double link = GetParam(kLink)->Value();
    if (link != runtime->LastKnownValue(kLink)) {
      // Link alone, with every parameter held: opening or closing the gates writes nothing. The
      // pass that follows sees Link as known and delivers the rest under the new state.
      runtime->HoldAllParams();
      runtime->SetLastKnownValue(kLink, link);
      runtime->ParamFromHost(kLink, link);
      runtime->ReleaseParams();
    }
  }
  Device<Core>::OnIdle();
}

}  // namespace qm::tessaly
