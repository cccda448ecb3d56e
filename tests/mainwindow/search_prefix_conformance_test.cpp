/*
 * Runs the prefix comparison over the shared data files, skipping without them; over 20 files must
 * be compared, so an almost empty folder cannot pass.
 */
#include <gtest/gtest.h>

#include "kit/test_files.h"
#include "search_prefix_probe.h"

namespace {

TEST(SearchPrefixConformanceTest, PrefixProbesAgreeWithWholeReadsOnRealFiles) {
  const auto data = SharedDataFolder();
  if (data.empty()) GTEST_SKIP() << "the shared data folder is absent";
  int checked = 0;
  const auto differences = search_test::ComparePrefixProbes(data, checked);
  EXPECT_GT(checked, 20);
  for (const std::string& difference : differences) ADD_FAILURE() << difference;
}

}  // namespace
