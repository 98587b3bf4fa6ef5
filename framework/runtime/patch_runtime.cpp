#include "framework/runtime/patch_runtime.h"

#include <string>

#include "embedded/patchrt.h"

namespace qm {

std::string_view PatchRuntimeSource() {
  // The parts share one private scope; the core comes first, since the object families add
  // their constructors to its class table.
  static const std::string source = [] {
    std::string text = "var RT = (function () {\n'use strict';\n";
    for (std::string_view part : {embedded::patchrt::core_js, embedded::patchrt::host_objects_js,
                                  embedded::patchrt::flow_objects_js, embedded::patchrt::math_objects_js,
                                  embedded::patchrt::script_boxes_js}) {
      text.append(part);
      text.append("\n");
    }
    text.append("return RT;\n})();\n");
    return text;
  }();
  return source;
}

}  // namespace qm
