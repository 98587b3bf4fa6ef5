// A patch script through the build's patch writer: the document it writes loads whole, plays,
// and holds the second strip's copies wired by the copy rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/strip_patch.h"
#include "tests/framework/host/runtime_test_support.h"

namespace qm {
namespace {

using testing::FakeParam;
using Log = std::vector<std::string>;

// One text serves all the tests below, which search it as a plain string or load it through the
// test host, so none of them may change it.
const std::string kDocument(embedded::strip_patch::patch_json);
// The first entry spans -20 to 20 and starts at 0, the same figures the document must give for
// parameter index 0.
const std::vector<FakeParam> kParams = {{-20, 20, 0}, {0, 2, 0, true}};
const char* const kDspNames[] = {"p_gain", "p_mode", nullptr};

TEST(PatchWriter, WritesADocumentThatLoadsWhole) {
  EXPECT_EQ(testing::PatchLoadErrors(kDocument, kParams, kDspNames), Log{});
}

TEST(PatchWriter, KeepsDecimalPointsAndTheRecordsOfBoxes) {
  // Each fragment is matched as raw text, so key order, spacing and number form all count: -20.0
  // written as -20 would fail. Fragments without a closing brace leave room for further keys in
  // the record.
  for (const char* text : {
           R"({"id": "obj-10", "varname": "Gain", "cls": "param", "param": {"index": 0, "kind": "float", "min": -20.0, "duv": 20.0, "init": 0.0}})",
           R"("cls": "scale", "args": [0.0, 1.0, -20.0, 20.0], "text": "scale 0. 1. -20. 20.", "nout": 1, "floatArg": [true, true, true, true], "floatArgs": true)",
           R"("cls": "js", "args": [3], "text": "js ctl.js 3", "nout": 2, "floatArg": [false, false], "floatArgs": false)",
           R"({"id": "obj-count", "cls": "trigger", "args": ["b", "b", "b"], "text": "t b b b", "nout": 3)",
           R"({"id": "obj-msg", "cls": "message", "content": "label L, $1"})",
           R"({"id": "obj-knob~B", "cls": "jsui", "ui": 2, "varname": "~B:knob"})",
           R"("force": {"tab": 1}, "pre": "tab = __STRIP;", "strip": 1})",
           R"(["obj-scale~B", 0, "obj-10", 0, 0])",
           R"(["obj-dsp", 1, "obj-meter~B", 0, 0])",
           R"({"id": "obj-dsp", "cls": "gen", "args": ["@title", "strip"], "text": "gen~ @title strip", "nout": 3)",
           R"({"id": "obj-out~B", "cls": "none", "args": [], "text": "plugout~", "nout": 2)",
           R"(["obj-dsp", 0, "obj-out~B", 0, 0])",
       }) {
    EXPECT_NE(kDocument.find(text), std::string::npos) << text;
  }
  // Copies for the second strip carry the ~B suffix, but the core obj-dsp and the parameter obj-10
  // serve both strips and so must have no copy.
  for (const char* absent : {R"("obj-dsp~B")", R"("obj-10~B")", R"(["obj-10-dsp~B", 0, "obj-dsp")"}) {
    EXPECT_EQ(kDocument.find(absent), std::string::npos) << absent;
  }
  // The first newline is also the last character, so the whole document is one line.
  EXPECT_EQ(kDocument.find('\n'), kDocument.size() - 1);
}

TEST(PatchWriter, BothStripsPlayThroughTheSharedParameterAndCore) {
  testing::ScriptErrorLog errors;
  auto played = testing::PlayPatch(kDocument, kParams, kDspNames);
  // Drops what loading logged, leaving only the knob's effects to compare.
  played.host->TakeLog();
  played.runtime->JsuiOutlet(2, "[0.75]");  // the second strip's knob
  // Over the range -20 to 20, 0.75 becomes -20 + 0.75 * 40 = 10. The host sees one complete
  // gesture, then the core and the displays of both strips get the value.
  EXPECT_EQ(played.host->TakeLog(), (Log{"begin 0", "value 0 10", "end 0", "dsp 0 10", R"(ui 1 strip [0,10])",
                                         R"(ui 3 strip [1,10])"}));
  EXPECT_EQ(errors.Errors(), Log{});
}

}  // namespace
}  // namespace qm
