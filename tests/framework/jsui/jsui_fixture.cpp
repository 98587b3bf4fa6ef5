/*
 * Gathers script errors through a static observer from SetUp to TearDown, which reports those
 * still listed as test failures.
 */
#include "tests/framework/jsui/jsui_fixture.h"

namespace qm::test {

std::vector<std::string> JsuiTest::sErrors;

void JsuiTest::SetUp() {
  sErrors.clear();
  ScriptHeap::SetErrorObserver([](std::string_view label, std::string_view error) {
    sErrors.push_back(std::string(label) + ": " + std::string(error));
  });
}

void JsuiTest::TearDown() {
  ScriptHeap::SetErrorObserver(nullptr);
  for (const std::string& e : sErrors) ADD_FAILURE() << "script error: " << e;
}

std::vector<std::string> JsuiTest::TakeErrors() {
  std::vector<std::string> e;
  // Swapping empties the shared list, so errors a test has taken no longer fail it in TearDown.
  e.swap(sErrors);
  return e;
}

std::string JsuiTest::Eval(JsuiControl& c, const std::string& expr) {
  std::string result;
  c.Heap().EvalToString(expr, result);
  return result;
}

}  // namespace qm::test
