/*
 * Checks which export formats a pattern is offered, which limits each entry carries and which
 * formats have a writer. Small patterns are built in memory and passed with a path that is only a
 * string here, since no file is made for it. Compatibility depends on the pattern's family,
 * variant and version and on the path's extension; availability is a separate question, answered
 * from a mask of one word per family. A code is 256 times its family plus a number within it, so
 * 1025 is 4 * 256 + 1 and looks at word 4.
 */
#include "commands/export_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "commands/export_writers.h"
#include "kit/model_builder.h"
#include "model/format_catalog.h"

namespace {

// The order matters: the lists are compared as whole vectors, so a format moved within the table
// fails the test just as a missing one does.
const std::vector<int> kAllCodes = {1,    2,    257,  258,  260,  513,  514,  515,  516,  769,
                                    1025, 1281, 1282, 1537, 1538, 1539, 1540, 1793, 1794, 2049,
                                    2050, 2052, 2053, 2054, 2055, 2305, 2561, 2562};

// Keeps the order of kAllCodes. A refused code that is not in that list is passed over silently,
// so a mistyped one makes the test expect the full list.
std::vector<int> AllBut(std::initializer_list<int> refused) {
  std::vector<int> codes;
  for (int code : kAllCodes)
    if (std::find(refused.begin(), refused.end(), code) == refused.end()) codes.push_back(code);
  return codes;
}

// The content stays the same, so only the identity can change the result. The version comes before
// the variant here, but after it in Identity.
PatternModel Chart(int family, float version, int variant = 1) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Identity(family, variant, version, 0, "");
  return b.Build();
}

PatternModel Quilt() {
  ModelBuilder b;
  b.Quilt(100, 100).AddColor(1, "DMC", "310", 0).QuiltAt(0, 0).QuiltAt(100, 100).Identity(25, 1, 0, 0, "");
  return b.Build();
}

// Only the variant differs between designs, and it decides which stitch format is refused: 1
// leaves out 2049, 6 leaves out 2054.
PatternModel Design(int variant) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1).Stitch(10, 10, 1).Identity(18, variant, 0, 0, "");
  return b.Build();
}

std::vector<int> Listed(const PatternModel& pattern, const std::string& path) {
  std::vector<int> codes;
  for (const ExportListItem& item : CompatibleExportItems(pattern, path)) codes.push_back(item.ExportCode);
  return codes;
}

// Path is separate from Pattern because the extension alone can change the list: the same quilt
// loses codes 1 and 2 when it comes from a .uxs file.
struct KindCase {
  const char* Name;
  PatternModel Pattern;
  const char* Path;
  std::vector<int> Codes;
};

TEST(ExportCodes, EachPatternKindGetsItsItemsInTableOrder) {
  const std::vector<KindCase> cases = {
      {"chart from a .uxs file", Chart(99, 0), "/p/rose.UXS", AllBut({1, 2})},
      {"PCStitch 7", Chart(1, 7.0f), "/p/rose.pat", AllBut({257})},
      {"PCStitch 8", Chart(1, 8.03f), "/p/rose.pat", AllBut({258})},
      {"PCStitch 10", Chart(1, 10.0f), "/p/rose.pat", AllBut({260})},
      {"Pattern Maker .pat 4.07", Chart(2, 4.07f), "/p/rose.pat", AllBut({513})},
      {"Pattern Maker .pat 4.12", Chart(2, 4.12f), "/p/rose.pat", kAllCodes},
      {"Pattern Maker .xsd 4.07", Chart(3, 4.07f), "/p/rose.xsd", AllBut({514})},
      {"PixelHobby board", Chart(26, 2.0f), "/p/rose.phd", AllBut({515, 516})},
      {"StitchCraft", Chart(8, 3.3f), "/p/rose.scc", AllBut({769})},
      {"Velmorin 1.10", Chart(9, 1.10f), "/p/rose.crx", kAllCodes},
      {"Velmorin 1.11", Chart(9, 1.11f), "/p/rose.crx", AllBut({1025})},
      {"WinStitch motif 1", Chart(17, 1.0f), "/p/rose.motif", AllBut({1537})},
      {"WinStitch motif 2", Chart(17, 2.0f), "/p/rose.motif", AllBut({1539})},
      {"WinStitch chart 1", Chart(15, 1.0f), "/p/rose.chart", AllBut({1538})},
      {"WinStitch chart 3", Chart(15, 3.0f), "/p/rose.chart", AllBut({1540})},
      {"Cross Stitch Pro motif", Chart(13, 1.33f), "/p/rose.xsm", AllBut({1793})},
      {"Cross Stitch Pro pattern", Chart(19, 1.33f), "/p/rose.xsp", kAllCodes},
      {"quilting design", Quilt(), "/p/rose.hqf",
       {1, 2, 1281, 1282, 2049, 2050, 2052, 2053, 2054, 2055, 2305, 2561, 2562}},
      {"quilting design from a .uxs file", Quilt(), "/p/rose.uxs",
       {1281, 1282, 2049, 2050, 2052, 2053, 2054, 2055, 2305, 2561, 2562}},
      {"DST design", Design(1), "/p/rose.dst", AllBut({515, 516, 2049})},
      {"10O design", Design(6), "/p/rose.10o", AllBut({515, 516, 2054})},
      {"PES design", Design(3), "/p/rose.pes", AllBut({515, 516})},
      // A name without an extension is not a .uxs file, whatever it ends in.
      {"a file without extension", Chart(99, 0), "/p/uxs", kAllCodes},
  };
  // EXPECT_EQ goes on after a failure, so one run reports every wrong kind, each by its name.
  for (const KindCase& c : cases) EXPECT_EQ(Listed(c.Pattern, c.Path), c.Codes) << c.Name;
}

TEST(ExportCodes, ListPositionsAndLimitsComeFromTheCatalogue) {
  const auto items = CompatibleExportItems(Chart(99, 0), "/p/rose.uxs");
  ASSERT_FALSE(items.empty());
  // Positions count the filtered list, not the table: with 1 and 2 refused, 257 stands at position
  // 0 instead of 2.
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].Position, static_cast<int>(i));
  EXPECT_EQ(items[0].ExportCode, 257);
  EXPECT_EQ(items[0].MaxSize, 999);
  EXPECT_EQ(items[0].MinColors, 1);
  EXPECT_EQ(items[0].MaxColors, 200);
  const ExportListItem pcs = ExportListItemOf(2053, 7);
  EXPECT_EQ(pcs.Position, 7);
  EXPECT_EQ(pcs.MaxSize, 32767);
  EXPECT_EQ(pcs.MaxColors, 16);
  // A code that cannot be exported gives an item with code 0, which is itself never compatible, as
  // the last check shows.
  EXPECT_EQ(ExportListItemOf(2051, 0).ExportCode, 0);  // read, never written
  EXPECT_FALSE(IsExportCompatible(Chart(1, 1.0f), 2051, "/p/a.pat"));
  EXPECT_FALSE(IsExportCompatible(Chart(1, 1.0f), 0, "/p/a.pat"));
}

TEST(ExportCodes, VersionsCompareInSinglePrecision) {
  // 4.07 read from a file as a single is the same single as the constant.
  EXPECT_FALSE(IsExportCompatible(Chart(2, static_cast<float>(4.07)), 513, "/p/a.pat"));
  // The next single above 4.07 is already accepted, so the refusal ends exactly at 4.07, that
  // value included.
  EXPECT_TRUE(IsExportCompatible(Chart(2, std::nextafter(4.07f, 5.0f)), 513, "/p/a.pat"));
  EXPECT_FALSE(IsExportCompatible(Chart(1, 8.999f), 258, "/p/a.pat"));
  EXPECT_TRUE(IsExportCompatible(Chart(1, 9.0f), 258, "/p/a.pat"));
  // Code 257 is refused for version 7.0 but not for 7.5, whereas 258 is refused for 8.03 and still
  // for 8.999, up to 9.0.
  EXPECT_TRUE(IsExportCompatible(Chart(1, 7.5f), 257, "/p/a.pat"));
}

TEST(ExportWriters, TheTableHoldsTheWritersBuiltSoFar) {
  for (int code : {1, 2, 257, 258, 260, 513, 514, 515, 516, 769, 1025, 1281, 1282, 1537, 1538, 1539, 1540, 1793, 1794, 2049,
                   2050, 2052, 2053, 2054, 2055, 2561, 2562})
    EXPECT_NE(FindExportWriter(code), nullptr) << code;
  // Read but never written, or no code at all: never called.
  for (int code : {2051, 0, 9999})
    EXPECT_EQ(FindExportWriter(code), nullptr) << code;
  // All bits set means every format of every family is switched on; the checks below then clear a
  // single word.
  std::array<std::uint32_t, 17> all{};
  all.fill(~0u);
  EXPECT_TRUE(IsExportAvailable(1, all));
  EXPECT_TRUE(IsExportAvailable(1025, all));
  EXPECT_TRUE(IsExportAvailable(257, all));
  EXPECT_TRUE(IsExportAvailable(2561, all));
  // Without the DMC table the start-up clears family 4: the Velmorin chart
  // is listed but not available.
  all[4] = 0;
  EXPECT_FALSE(IsExportAvailable(1025, all));
  EXPECT_TRUE(IsExportAvailable(1281, all));
  // Compatibility takes no mask, so clearing a family does not shorten the list.
  EXPECT_TRUE(IsExportCompatible(Chart(1, 8.0f), 1025, "/p/a.pat"));
}

TEST(ExportWriters, CompanionsAreTheKindsTheReportCounts) {
  using Kinds = std::vector<std::string_view>;
  // Copied into a vector so that the expectations can compare content and order in one step.
  auto kinds = [](int code) {
    const auto span = ExportCompanions(code);
    return Kinds(span.begin(), span.end());
  };
  for (int code : {2049, 2050, 2052}) EXPECT_EQ(kinds(code), (Kinds{"edr", "rgb", "txt"})) << code;
  EXPECT_EQ(kinds(2054), (Kinds{"edr", "rgb", "txt", "00o"}));
  for (int code : {1537, 1538, 1539, 1540}) EXPECT_EQ(kinds(code), Kinds{"bmp"}) << code;
  for (int code : {1, 1281, 1793, 2053, 2055, 2305, 2561}) EXPECT_TRUE(kinds(code).empty()) << code;
}

}  // namespace
