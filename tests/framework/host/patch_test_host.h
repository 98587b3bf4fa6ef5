#pragma once
// Test support for a device's patch: the fake host's parameters and their defaults as the
// device's table declares them, and a fixture that plays the patch over the recording host for each test.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/framework/host/runtime_test_support.h"

namespace qm::testing {

// One fake parameter per row of a device's parameter table; enumerations step by whole numbers.
template <class Rows>
std::vector<FakeParam> FakeParamsOf(const Rows& rows) {
  std::vector<FakeParam> params;
  for (const auto& row : rows)
    params.push_back({row.range.min, row.range.max, row.range.initial, row.type == IParam::Type::kEnum});
  return params;
}

// Each row's default, as the values of a fresh state.
template <class Rows>
std::vector<double> DefaultsOf(const Rows& rows) {
  std::vector<double> values;
  for (const auto& row : rows) values.push_back(row.range.initial);
  return values;
}

// A patch played over the recording host; any script error fails the test. A device's fixture
// calls Play() from its SetUp.
class PatchTest : public ::testing::Test {
 protected:
  using Log = std::vector<std::string>;

  void Play(std::string_view patchJson, std::vector<FakeParam> params, const char* const* dspParamNames) {
    played = PlayPatch(patchJson, std::move(params), dspParamNames);
    ASSERT_TRUE(played.runtime);
    startLog = played.host->TakeLog();
  }
  void TearDown() override { EXPECT_EQ(errors.Errors(), Log{}); }

  // Automation: the idle pass hands the patch a host value.
  void FromHost(int index, double value) {
    played.host->SetFromHost(index, value);
    played.runtime->SetLastKnownValue(index, value);
    played.runtime->ParamFromHost(index, value);
  }
  Log Take() { return played.host->TakeLog(); }
  // The lines of `log` that start with `prefix`.
  static Log Only(const Log& log, const std::string& prefix) {
    Log out;
    for (const auto& line : log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  static Log HostEdits(const Log& log) { return Only(log, "value "); }
  // For requests whose order does not matter.
  static Log Sorted(Log log) {
    std::sort(log.begin(), log.end());
    return log;
  }

  ScriptErrorLog errors;
  PlayedPatch played;
  Log startLog;
};

}  // namespace qm::testing
