/*
 * Compares prefix probes with whole reads under the tests folder, requiring over 40 checks and
 * reporting each difference as a failure.
 */
#include <gtest/gtest.h>

#include "kit/test_files.h"
#include "search_prefix_probe.h"

namespace {

TEST(SearchPrefixTest, PrefixProbesAgreeWithWholeReadsOnTheFixtures) {
  int checked = 0;
  const auto differences = search_test::ComparePrefixProbes(SourceFolder() / "tests", checked);
  EXPECT_GT(checked, 40);
  for (const std::string& difference : differences) ADD_FAILURE() << difference;
}

}  // namespace
