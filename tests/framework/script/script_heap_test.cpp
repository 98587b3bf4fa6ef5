#include "framework/script/script_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

std::vector<std::string> gErrors;
void Collect(std::string_view, std::string_view error) { gErrors.emplace_back(error); }

class ScriptHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gErrors.clear();
    ScriptHeap::SetErrorObserver(Collect);
  }
  void TearDown() override { ScriptHeap::SetErrorObserver(nullptr); }
  ScriptHeap heap{"test"};
};

TEST_F(ScriptHeapTest, EvaluatesAndCallsDottedPathsWithThisBound) {
  ASSERT_TRUE(heap.Valid());
  ASSERT_TRUE(heap.Eval("var RT = {k: 3, f: function(a, b) { return this.k * a + b.x; }};"));
  std::string result;
  ASSERT_TRUE(heap.CallWithResult("RT.f", &result, 2.5, JsonArg{R"({"x": 0.25})"}));
  EXPECT_EQ(result, "7.75");
  EXPECT_TRUE(gErrors.empty());
}

TEST_F(ScriptHeapTest, NumbersPassExactlyWhateverTheirSize) {
  ASSERT_TRUE(heap.Eval("function id(v) { return v === 0.1 + 0.2 ? 'same' : 'differs'; }"));
  std::string result;
  ASSERT_TRUE(heap.CallWithResult("id", &result, 0.1 + 0.2));
  EXPECT_EQ(result, "same");
}

TEST_F(ScriptHeapTest, ErrorsAreCaughtKeptAndObserved) {
  EXPECT_FALSE(heap.Eval("this is not script"));
  EXPECT_FALSE(heap.Eval("throw new Error('boom')"));
  EXPECT_NE(heap.LastError().find("boom"), std::string::npos);
  EXPECT_FALSE(heap.Call("missing.fn"));
  ASSERT_TRUE(heap.Eval("function bad() { null.x; }"));
  EXPECT_FALSE(heap.Call("bad"));
  EXPECT_EQ(gErrors.size(), 3u);  // the missing function is not a script error
  // The heap stays usable and its value stack balanced.
  EXPECT_EQ(duk_get_top(heap.Context()), 0);
  EXPECT_TRUE(heap.Eval("1 + 1"));
}

// A native that throws while holding a C++ object must unwind it.
int gAlive = 0;
struct Guard {
  Guard() { ++gAlive; }
  ~Guard() { --gAlive; }
};
duk_ret_t ThrowingNative(duk_context* ctx) {
  Guard guard;
  return duk_error(ctx, DUK_ERR_TYPE_ERROR, "refused");
}

TEST_F(ScriptHeapTest, ErrorsThrownFromNativesRunDestructors) {
  heap.BindNative("__refuse", ThrowingNative, 0);
  EXPECT_FALSE(heap.Eval("__refuse()"));
  EXPECT_EQ(gAlive, 0);
  EXPECT_NE(heap.LastError().find("refused"), std::string::npos);
}

TEST_F(ScriptHeapTest, StashPointersAreHiddenFromScripts) {
  int owner = 0;
  heap.SetStashPointer("plug", &owner);
  EXPECT_EQ(ScriptHeap::StashPointer(heap.Context(), "plug"), &owner);
  std::string result;
  ASSERT_TRUE(heap.EvalToString("typeof plug + ',' + Object.keys(this).indexOf('plug')", result));
  EXPECT_EQ(result, "undefined,-1");
}

// A kept text is compiled once and runs as global code at every call; one that does not compile
// is not kept and fails, reported, every time.
TEST_F(ScriptHeapTest, KeptTextsRunAgainAtEveryCall) {
  ASSERT_TRUE(heap.Eval("var runs = 0;"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(heap.EvalKept("runs += 1; var seen = runs;", "strip"));
  EXPECT_TRUE(heap.EvalKept("runs += 10;", "other"));
  std::string result;
  ASSERT_TRUE(heap.EvalToString("runs + ',' + seen", result));
  EXPECT_EQ(result, "13,3");
  EXPECT_TRUE(gErrors.empty());
  EXPECT_FALSE(heap.EvalKept("runs = ;", "strip"));
  EXPECT_FALSE(heap.EvalKept("runs = ;", "strip"));
  EXPECT_FALSE(heap.EvalKept("null.x;", "strip"));
  EXPECT_EQ(gErrors.size(), 3u);
  EXPECT_EQ(duk_get_top(heap.Context()), 0);
}

TEST_F(ScriptHeapTest, GlobalFunctionsAreAppliedToJsonArgumentArrays) {
  ASSERT_TRUE(heap.Eval("var got = ''; function set(a, b) { got = (this === Function('return this')()) + ':' + a + ':' +"
                        " JSON.stringify(b) + ':' + arguments.length; }"
                        "function fail() { throw new Error('inside'); }"));
  std::string result;
  ASSERT_TRUE(heap.ApplyGlobal("set", R"([0.25, ["x", 2], 3])"));
  ASSERT_TRUE(heap.EvalToString("got", result));
  EXPECT_EQ(result, R"(true:0.25:["x",2]:3)");
  ASSERT_TRUE(heap.ApplyGlobal("set", "[]"));
  ASSERT_TRUE(heap.EvalToString("got", result));
  EXPECT_EQ(result, "true:undefined:undefined:0");
  // No function of that name: nothing is called and nothing is wrong, whatever the name holds.
  EXPECT_TRUE(heap.ApplyGlobal("missing", "[1]"));
  EXPECT_TRUE(heap.ApplyGlobal("set']; got = 'injected'; this['", "[1]"));
  ASSERT_TRUE(heap.EvalToString("got", result));
  EXPECT_EQ(result, "true:undefined:undefined:0");
  EXPECT_TRUE(gErrors.empty());

  EXPECT_FALSE(heap.ApplyGlobal("set", "[1,"));
  EXPECT_FALSE(heap.ApplyGlobal("set", "{\"a\": 1}"));
  EXPECT_FALSE(heap.ApplyGlobal("fail", "[]"));
  EXPECT_NE(heap.LastError().find("inside"), std::string::npos);
  EXPECT_EQ(gErrors.size(), 3u);
  EXPECT_EQ(duk_get_top(heap.Context()), 0);
}

// A text many heaps share is compiled once; each heap still runs it for itself and reports its
// errors as Eval does, with the text's name in the trace.
TEST_F(ScriptHeapTest, SharedTextsRunInEveryHeapAsTheyWouldAlone) {
  const std::string text = "var count = 0; function bump(n) { count += n; return count; }\n"
                           "var shared = typeof shared === 'undefined' ? 1 : shared + 1;";
  ScriptHeap other{"other"};
  for (ScriptHeap* h : {&heap, &other, &heap}) ASSERT_TRUE(h->EvalShared(text, "counter.js"));
  std::string result;
  ASSERT_TRUE(heap.CallWithResult("bump", &result, 5));
  EXPECT_EQ(result, "5");  // the second run in this heap set count to 0 again
  ASSERT_TRUE(other.CallWithResult("bump", &result, 2));
  EXPECT_EQ(result, "2");
  ASSERT_TRUE(heap.EvalToString("shared", result));
  EXPECT_EQ(result, "2");
  EXPECT_TRUE(gErrors.empty());

  const std::string throwing = "var before = 1;\nnull.x;";
  for (ScriptHeap* h : {&heap, &other}) {
    EXPECT_FALSE(h->EvalShared(throwing, "throws.js"));
    EXPECT_NE(h->LastError().find("throws.js:2"), std::string::npos) << h->LastError();
    EXPECT_EQ(duk_get_top(h->Context()), 0);
  }
  for (ScriptHeap* h : {&heap, &other}) EXPECT_FALSE(h->EvalShared("this is not script", "broken.js"));
  EXPECT_EQ(gErrors.size(), 4u);
  ASSERT_TRUE(other.EvalToString("before", result));
  EXPECT_EQ(result, "1");
}

}  // namespace
}  // namespace qm
