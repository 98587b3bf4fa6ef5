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

}  // namespace
}  // namespace qm
