#pragma once
// Jsui tests fail on any script error that a test did not ask for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/jsui/jsui_control.h"
#include "tests/platform/graphics/test_display.h"

namespace qm::test {

class JsuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Script errors seen so far; a test that provokes one takes it out with TakeErrors.
  std::vector<std::string> TakeErrors();
  // Evaluates an expression in the control's heap and returns its string form.
  static std::string Eval(JsuiControl& c, const std::string& expr);

  static std::vector<std::string> sErrors;
};

}  // namespace qm::test
