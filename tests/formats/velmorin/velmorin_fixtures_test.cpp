// The checked-in files of fixtures/ (golden inputs and fuzz seeds) are what
// the builders give; with TOLVARENNE_WRITE_FIXTURES set the test writes them
// afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/dmc_table_builder.h"
#include "kit/test_files.h"
#include "velmorin_reader_support.h"
#include "velmorin_test_files.h"

namespace {

std::vector<std::pair<std::string, std::string>> Fixtures() {
  TestChartFile old = SampleChartFile();
  old.Version = "1.08";
  TestLibraryFile out_of_order = SampleLibraryFile();
  out_of_order.Members = {{2000, "Late", SampleMotifFile().Bytes()}, {1000, "Early", SampleMotifFile().Bytes()}};
  return {
      {"chart/sample.crx", SampleChartFile().Bytes()},
      {"chart/writer_shaped.crx", WriterShapedChart(SampleWriterModel(), "Written by a test\r\n")},
      {"chart/old_version.crx", old.Bytes()},
      {"motif/sample.mcx", SampleMotifFile().Bytes()},
      {"alphabet/sample.acx", SampleAlphabetFile().Bytes()},
      {"library/sample.mlx", SampleLibraryFile().Bytes()},
      {"library/out_of_order.mlx", out_of_order.Bytes()},
  };
}

TEST(VelmorinFixtures, CheckedInFilesMatch) {
  // The writer-shaped chart takes the nearest DMC thread from this table.
  InstallReaderDmcTable();
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "velmorin" / "fixtures";
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : Fixtures()) {
    if (write) {
      std::filesystem::create_directories((folder / name).parent_path());
      ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    }
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
  DmcTableBuilder().Install();
}

}  // namespace
