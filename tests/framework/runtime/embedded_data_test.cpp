/*
 * Checks that embedded files keep their bytes and length, and that a NUL follows the last one,
 * even in an empty file.
 */
#include "embedded/embed_fixtures.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qm {
namespace {

using namespace std::string_view_literals;

TEST(EmbeddedData, KeepsEveryByteAndEndsWithNul) {
  // The sv suffix counts the length, so the inner NUL does not cut the text.
  constexpr std::string_view expected = "a\0b\xff\x80\"\\\n?\"\"?=\x01"sv;
  EXPECT_EQ(embedded::embed_fixtures::bytes_bin, expected);
  EXPECT_EQ(embedded::embed_fixtures::bytes_bin.data()[expected.size()], '\0');
  EXPECT_TRUE(embedded::embed_fixtures::empty_txt.empty());
  EXPECT_EQ(embedded::embed_fixtures::empty_txt.data()[0], '\0');
}

}  // namespace
}  // namespace qm
