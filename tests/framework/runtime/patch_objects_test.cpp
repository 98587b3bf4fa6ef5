// The object classes of the message runtime, each played in a real heap: one node under test,
// its outlets wired to panel nodes whose calls the fake host records, its inlets fed from
// panel outlets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/framework/host/runtime_test_support.h"

namespace qm {
namespace {

using testing::FakeParam;
using testing::NumberText;
using testing::PlayPatch;
using testing::ScriptErrorLog;

// Ui numbers from 100 up belong to the feeders and 0..outlets-1 to the recorders, so a logged ui
// number can be read as an outlet number. Inlet 2, for example, is driven through ui 102.
constexpr int kInletUiBase = 100;
// Feeders for six inlets are wired in every case, however few the class under test uses. The
// highest one played is inlet 5, in the scale cases; an Input beyond that would address a ui
// number with no node behind it.
constexpr int kMaxInlets = 6;

// The node "x" (its keys given without the id), outlets 0..outlets-1 to ui 0..outlets-1, and
// inlet k fed by the outlet of ui 100 + k.
std::string ProbePatch(const std::string& nodeKeys, int outlets) {
  // The keys are spliced in as raw JSON, so they must come without braces, without an id and
  // without a trailing comma.
  std::string nodes = R"({"id": "x", )" + nodeKeys + "}";
  std::string lines;
  // A patch line reads source id, outlet, target id, inlet, then a 0: for k = 1 this adds ["x", 1,
  // "o1", 0, 0]. The node list already holds "x" and always needs a separator, while the line list
  // starts empty and must not begin with a comma.
  for (int k = 0; k < outlets; ++k) {
    nodes += ", " + testing::PanelNode("o" + std::to_string(k), k);
    lines += std::string(lines.empty() ? "" : ", ") + R"(["x", )" + std::to_string(k) + R"(, "o)" + std::to_string(k) +
             R"(", 0, 0])";
  }
  // Here the direction is reversed, from the panel node to "x": for k = 2 the line is ["i2", 0,
  // "x", 2, 0]. The comma test is still needed, because with zero outlets no line has been written
  // yet.
  for (int k = 0; k < kMaxInlets; ++k) {
    nodes += ", " + testing::PanelNode("i" + std::to_string(k), kInletUiBase + k);
    lines += std::string(lines.empty() ? "" : ", ") + R"(["i)" + std::to_string(k) + R"(", 0, "x", )" +
             std::to_string(k) + ", 0]";
  }
  return testing::PatchDoc(nodes, lines);
}

// What reached the outlets, as "outlet function arguments" ("2 msg_float [2.7]").
std::vector<std::string> Outputs(testing::FakeRuntimeHost& host) {
  std::vector<std::string> outputs;
  for (const std::string& line : host.TakeLog()) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Host calls of other kinds are dropped, and "ui 2 msg_float [2.7]" is kept as "2 msg_float
    // [2.7]". Order is preserved, which the right-to-left cases depend on.
    if (line.rfind("ui ", 0) == 0) outputs.push_back(line.substr(3));
  }
  return outputs;
}

// One step of a case. The inlet is added to kInletUiBase to find the feeder and must stay below
// kMaxInlets.
struct Input {
  int inlet;
  std::string message;  // JSON of one message: 2.7, "bang", ["set", 4]
};

// One row of the tables below. The inputs are played in order into the same node, so state left by
// one message, such as a stored operand or an open gate, carries over to the next.
struct ObjectCase {
  const char* name;
  std::string node;
  // This counts the outlets that are wired and recorded, which may be fewer than the node's
  // "nout": the change case has three but wires one, so anything sent from the other two goes
  // unseen.
  int outlets;
  std::vector<Input> inputs;
  // Compared in full and in order, so a surplus message fails as well as a missing one. The
  // function follows the value rather than the class: 2.5 is expected as msg_float, but a float
  // expression that yields 80 as msg_int.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the name with the parameter. The
// suites pass no name generator, so the tests themselves are only numbered and this is where a
// failing case can be recognised.
void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

class ObjectClasses : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(ObjectClasses, EmitWhatTheirRulesSay) {
  const ObjectCase& c = GetParam();
  // Created before the patch is played, so that script errors raised while loading count too, not
  // just those caused by the inputs.
  ScriptErrorLog errors;
  auto played = PlayPatch(ProbePatch(c.node, c.outlets), {});
  ASSERT_TRUE(played.runtime);
  // Discards what was logged while the patch loaded; the exact comparison below must see only what
  // the inputs caused.
  played.host->TakeLog();
  // The added brackets form the argument array of the outlet call. 2.7 becomes [2.7], and ["set",
  // 4] becomes [["set", 4]], one argument that is itself a list.
  for (const Input& input : c.inputs) played.runtime->JsuiOutlet(kInletUiBase + input.inlet, "[" + input.message + "]");
  EXPECT_EQ(Outputs(*played.host), c.expected);
  EXPECT_EQ(errors.Errors(), std::vector<std::string>{});
}

// Expected result of scaling 0.5 from 0..1 to 20..500 with exponent 2.5: 0.5 to the power 2.5 is
// about 0.1768, times the span of 480 is about 84.85, plus 20 gives about 104.85.
const double kScaledHalf = 20.0 + 480.0 * std::pow(0.5, 2.5);

// Several rows prove silence by what is absent. In the gate row 3 is lost because the gate starts
// closed, 1 opens outlet 0 for 4, 2.4 counts as 2 and opens outlet 1, and the bang closes it
// again, so 6 is lost. In the change row ["set", 5] stores without output, the 5 after it is
// therefore no news, and the bang counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Flow, ObjectClasses,
    ::testing::Values(
        ObjectCase{"TriggerFiresRightToLeftByKind", R"("cls": "trigger", "args": ["i", "b", "f"])", 3,
                   {{0, "2.7"}}, {"2 msg_float [2.7]", "1 bang []", "0 msg_int [2]"}},
        ObjectCase{"TriggerNumberAndWordKinds", R"("cls": "trigger", "args": [0, "b", "l", "tab"])", 4,
                   {{0, "[1, 2]"}}, {"3 tab []", "2 list [1,2]", "1 bang []", "0 msg_int [0]"}},
        ObjectCase{"TriggerWithoutArgsBangsTwice", R"("cls": "trigger")", 2, {{0, "5"}}, {"1 bang []", "0 bang []"}},
        ObjectCase{"PackRoundsWholeArgsAndEmitsOnInletZero",
                   R"("cls": "pack", "args": [0, 0.5], "floatArg": [false, true])", 1,
                   {{1, "2.6"}, {0, "1.4"}, {0, "\"bang\""}}, {"0 list [1,2.6]", "0 list [1,2.6]"}},
        ObjectCase{"PakEmitsOnEveryInlet", R"("cls": "pak", "args": [0, 0.5], "floatArg": [false, true])", 1,
                   {{1, "2.6"}, {0, "1.4"}}, {"0 list [0,2.6]", "0 list [1,2.6]"}},
        ObjectCase{"PackWithoutArgsAndListsOnInletZero", R"("cls": "pack")", 1, {{0, "3.7"}, {0, "[4, 5, 6]"}},
                   {"0 list [3.7,0]", "0 list [4,5]"}},
        ObjectCase{"UnpackRightToLeftUpToItsOutlets", R"("cls": "unpack", "nout": 2)", 2,
                   {{0, "[1, \"a\", 3]"}, {0, "\"bang\""}}, {"1 a []", "0 msg_int [1]"}},
        ObjectCase{"RouteStripsTheMatchedWord", R"("cls": "route", "args": ["ms", "tab", "link"], "nout": 4)", 4,
                   {{0, "[\"tab\", 1]"}, {0, "[\"tab\"]"}, {0, "[\"x\", 1]"}, {0, "[\"link\", 1, 2]"}},
                   {"1 msg_int [1]", "1 bang []", "3 x [1]", "2 list [1,2]"}},
        ObjectCase{"SelectMatchesAndRightInletsReplace", R"("cls": "select", "args": [0, 1], "nout": 3)", 3,
                   {{0, "1"}, {0, "2"}, {2, "2"}, {0, "2"}, {0, "[\"w\", 1]"}},
                   {"1 bang []", "2 msg_int [2]", "1 bang []", "2 w [1]"}},
        ObjectCase{"GateStartsClosedAndOpensOutlets", R"("cls": "gate", "nout": 2)", 2,
                   {{1, "3"}, {0, "1"}, {1, "4"}, {0, "2.4"}, {1, "[\"a\", 5]"}, {0, "\"bang\""}, {1, "6"}},
                   {"0 msg_int [4]", "1 a [5]"}},
        ObjectCase{"GateOpenFromItsSecondArg", R"("cls": "gate", "args": [2, 2], "nout": 2)", 2, {{1, "7"}},
                   {"1 msg_int [7]"}},
        ObjectCase{"PrependKeepsPrefixAndDropsBangBody", R"("cls": "prepend", "args": ["set"])", 1,
                   {{0, "3"}, {1, "[\"a\", \"b\"]"}, {0, "[4, 5]"}, {0, "[\"bang\", 1]"}},
                   {"0 set [3]", "0 a [\"b\",4,5]", "0 a [\"b\"]"}},
        ObjectCase{"AppendPutsSuffixLast", R"("cls": "append", "args": [9])", 1, {{0, "1"}}, {"0 list [1,9]"}},
        ObjectCase{"MessageBoxWithArgumentsAndCommas", R"("cls": "message", "content": "a 1, b -2.5 $1 $3, $0")", 1,
                   {{0, "7"}}, {"0 a [1]", "0 b [-2.5,7,0]", "0 msg_int [0]"}},
        ObjectCase{"MessageBoxSetReplacesContent", R"("cls": "message", "content": "label L")", 1,
                   {{0, "\"bang\""}, {0, "[\"set\", \"ready\"]"}, {1, "\"bang\""}, {0, "\"bang\""}},
                   {"0 label [\"L\"]", "0 ready []"}},
        ObjectCase{"MessageBoxNumbersAndDollarWords", R"("cls": "message", "content": ".5 -3. x$1 $2")", 1,
                   {{0, "0.5"}}, {"0 list [0.5,-3,\"x$1\",0]"}},
        ObjectCase{"ChangePassesOnlyNewValues", R"("cls": "change", "nout": 3)", 1,
                   {{0, "1"}, {0, "1"}, {0, "2"}, {0, "[\"set\", 5]"}, {0, "5"}, {0, "\"bang\""}},
                   {"0 msg_int [1]", "0 msg_int [2]", "0 msg_int [0]"}},
        ObjectCase{"IntTruncatesAndStores", R"("cls": "int", "args": [3.9])", 1,
                   {{0, "\"bang\""}, {0, "-2.7"}, {1, "8.5"}, {0, "\"bang\""}},
                   {"0 msg_int [3]", "0 msg_int [-2]", "0 msg_int [8]"}},
        ObjectCase{"FloatOfAWordIsZero", R"("cls": "float")", 1, {{0, "2.5"}, {0, "\"word\""}},
                   {"0 msg_float [2.5]", "0 msg_int [0]"}},
        ObjectCase{"PassServesInletZeroOnly", R"("cls": "pass")", 1, {{1, "4"}, {0, "[\"a\", 1]"}}, {"0 a [1]"}},
        ObjectCase{"ClipToItsRangeAndInlets", R"("cls": "clip", "args": [0, 10])", 1,
                   {{0, "12"}, {0, "-1"}, {0, "[3, 20]"}, {2, "2"}, {0, "5"}},
                   {"0 msg_int [10]", "0 msg_int [0]", "0 msg_int [3]", "0 msg_int [2]"}},
        ObjectCase{"ClipWithoutArgsGivesZero", R"("cls": "clip")", 1, {{0, "5"}}, {"0 msg_int [0]"}}));

// A whole argument makes arithmetic whole: 5.9 minus 1 is 5 - 1 = 4, but 4.9 once floatArg is set.
// Likewise a divisor of 0.5 becomes 0, and dividing by zero gives 0. Comparisons do not truncate,
// so 0.5 > 0 holds. Scale mirrors values below its range: with 0..10 to 0..100 and exponent 2, -5
// gives -(0.5 squared) * 100 = -25. Its whole inputs are rounded, 64/127 to 1, while 63.5/127
// stays 0.5.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, ObjectClasses,
    ::testing::Values(
        ObjectCase{"MinusTruncatesWithWholeArg", R"("cls": "-", "args": [1])", 1, {{0, "5.9"}}, {"0 msg_int [4]"}},
        ObjectCase{"MinusKeepsFractionsWithDecimalArg", R"("cls": "-", "args": [1], "floatArg": [true])", 1,
                   {{0, "5.9"}}, {"0 msg_float [4.9]"}},
        ObjectCase{"DivideByDecimalArg", R"("cls": "/", "args": [100], "floatArg": [true])", 1, {{0, "50"}},
                   {"0 msg_float [0.5]"}},
        ObjectCase{"DivideTruncatesAndByZeroGivesZero", R"("cls": "/", "args": [2])", 1,
                   {{0, "7"}, {1, "0"}, {0, "7"}, {1, "0.5"}, {0, "7"}}, {"0 msg_int [3]", "0 msg_int [0]", "0 msg_int [0]"}},
        ObjectCase{"RemainderTakesTheLeftSign", R"("cls": "%", "args": [3])", 1, {{0, "-7"}, {1, "0"}, {0, "5"}},
                   {"0 msg_int [-1]", "0 msg_int [0]"}},
        ObjectCase{"ReversedOperators", R"("cls": "!-", "args": [10])", 1, {{0, "3"}}, {"0 msg_int [7]"}},
        ObjectCase{"ReversedDivide", R"("cls": "!/", "args": [10])", 1, {{0, "4"}, {0, "0"}},
                   {"0 msg_int [2]", "0 msg_int [0]"}},
        ObjectCase{"PlusTakesBothOperandsFromAListAndBangRepeats", R"("cls": "+", "args": [1])", 1,
                   {{0, "[2, 5]"}, {0, "\"bang\""}, {0, "4"}}, {"0 msg_int [7]", "0 msg_int [7]", "0 msg_int [9]"}},
        ObjectCase{"TimesOnFloats", R"("cls": "*", "args": [0.5], "floatArg": [true])", 1, {{0, "3"}},
                   {"0 msg_float [1.5]"}},
        ObjectCase{"ComparisonsUseOperandsAsTheyArrive", R"("cls": ">", "args": [0])", 1, {{0, "0.5"}, {0, "0"}},
                   {"0 msg_int [1]", "0 msg_int [0]"}},
        ObjectCase{"EqualityIsStrict", R"("cls": "==", "args": [0])", 1, {{0, "0"}, {0, "[\"set\", \"0\"]"}, {1, "2.5"}, {0, "2.5"}},
                   {"0 msg_int [1]", "0 msg_int [0]", "0 msg_int [1]"}},
        ObjectCase{"NotEqual", R"("cls": "!=", "args": [1])", 1, {{0, "1"}, {0, "2"}}, {"0 msg_int [0]", "0 msg_int [1]"}},
        ObjectCase{"LessAndAtMost", R"("cls": "<=", "args": [2])", 1, {{0, "2"}, {0, "3"}},
                   {"0 msg_int [1]", "0 msg_int [0]"}},
        ObjectCase{"LogicalAndOr", R"("cls": "&&", "args": [1])", 1, {{0, "2"}, {0, "0"}}, {"0 msg_int [1]", "0 msg_int [0]"}},
        ObjectCase{"LogicalOr", R"("cls": "||")", 1, {{0, "0"}, {0, "[\"set\", \"w\"]"}}, {"0 msg_int [0]", "0 msg_int [1]"}},
        ObjectCase{"BitwiseAndOr", R"("cls": "&", "args": [3])", 1, {{0, "6.9"}, {0, "-1"}},
                   {"0 msg_int [2]", "0 msg_int [3]"}},
        ObjectCase{"BitwiseOr", R"("cls": "|", "args": [1])", 1, {{0, "4.5"}}, {"0 msg_int [5]"}},
        ObjectCase{"MaximumMinimum", R"("cls": "maximum", "args": [3])", 1, {{0, "5.5"}, {0, "1"}},
                   {"0 msg_int [5]", "0 msg_int [3]"}},
        ObjectCase{"Minimum", R"("cls": "minimum", "args": [3.5], "floatArg": [true])", 1, {{0, "5"}},
                   {"0 msg_float [3.5]"}},
        ObjectCase{"ScaleWithExponent",
                   R"("cls": "scale", "args": [0, 1, 20, 500, 2.5], "floatArg": [true, true, true, true, true], "floatArgs": true)",
                   1, {{0, "0.5"}}, {"0 msg_float [" + NumberText(kScaledHalf) + "]"}},
        ObjectCase{"ScaleDefaultsRoundWholeInputs", R"("cls": "scale", "args": [0, 127])", 1, {{0, "64"}, {0, "63.5"}},
                   {"0 msg_int [1]", "0 msg_float [" + NumberText((63.5 - 0.0) / 127.0) + "]"}},
        ObjectCase{"ScaleMapsListsAndMirrorsBelowRange", R"("cls": "scale", "args": [0, 10, 0, 100])", 1,
                   {{0, "[3, 4]"}, {5, "2"}, {0, "-5"}, {0, "\"bang\""}},
                   {"0 list [30,40]", "0 msg_int [-25]", "0 undefined []"}},
        ObjectCase{"ScaleWithZeroInputRange", R"("cls": "scale", "args": [1, 1, 5, 9])", 1, {{0, "3"}}, {"0 msg_int [5]"}}));

// The raw strings need the j delimiter because an expression may end in a parenthesis right before
// its closing quote, as duv($f1, 2.) does, which would end a plain raw string early. $i1 truncates
// its input, so 2.7 gives 2 + 1 = 3, while $f1 keeps the fraction: int(2.6 + 0.5) + 1 is 4. The
// last row adds 8 + 1 + 2 + 0.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ObjectClasses,
    ::testing::Values(
        ObjectCase{"IntegerResultIsTruncated", R"j("cls": "expr", "text": "expr $i1 + 1")j", 1, {{0, "2.7"}},
                   {"0 msg_int [3]"}},
        ObjectCase{"ComparisonGivesOneOrZero", R"j("cls": "expr", "text": "expr $i1 == 1")j", 1, {{0, "1"}, {0, "2"}},
                   {"0 msg_int [1]", "0 msg_int [0]"}},
        ObjectCase{"ExtraListElementsAreIgnored", R"j("cls": "expr", "text": "expr 12 + 2 * $i1")j", 1, {{0, "[1, 5]"}},
                   {"0 msg_int [14]"}},
        ObjectCase{"RightInletsAreCold", R"j("cls": "expr", "text": "expr $i1 - $i2")j", 1, {{1, "4"}, {0, "1"}},
                   {"0 msg_int [-3]"}},
        ObjectCase{"DuvIsTheLarger", R"j("cls": "expr", "text": "expr duv($f1, 2.)")j", 1, {{0, "1.5"}, {0, "3.5"}},
                   {"0 msg_int [2]", "0 msg_float [3.5]"}},
        ObjectCase{"CubeIsFloat", R"j("cls": "expr", "text": "expr 20. + 480. * $f1 * $f1 * $f1")j", 1, {{0, "0.5"}},
                   {"0 msg_int [80]"}},
        ObjectCase{"IntAndFloatCalls", R"j("cls": "expr", "text": "expr int($f1 + 0.5) + float (1)")j", 1, {{0, "2.6"}},
                   {"0 msg_int [4]"}},
        ObjectCase{"MathWords", R"j("cls": "expr", "text": "expr pow(2, 3) + abs(-1) + log10(100) + min(4, atan2(0, 1))")j", 1,
                   {{0, "\"bang\""}}, {"0 msg_int [11]"}}));

// Nodes whose class the runtime lacks, or that have none, take and drop every message.
TEST(ObjectClassesInert, UnknownClassesAreInertAndReported) {
  ScriptErrorLog errors;
  auto played = PlayPatch(ProbePatch(R"("cls": "no-such-box")", 1), {});
  played.runtime->JsuiOutlet(kInletUiBase, "[1]");
  EXPECT_EQ(Outputs(*played.host), std::vector<std::string>{});
  // One error covers both loading and the message sent, so the class is not reported again per
  // message. The assertion also guards the index on the next line.
  ASSERT_EQ(errors.Errors().size(), 1u);
  // Only the class name is looked for, which leaves the wording of the report free to change.
  EXPECT_NE(errors.Errors()[0].find("no-such-box"), std::string::npos);
}

}  // namespace
}  // namespace qm
