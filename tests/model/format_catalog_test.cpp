/*
 * Checks the catalogue of file formats, whose codes are family * 100 + row; row 0 asks for the
 * number of rows in the family. GetFormatCatalogEntry both answers and writes the variant, and for
 * export rows also the size and colour limits, into the shared CatalogState(), whereas
 * FindCatalogRow is used just to fetch a row. Descriptions join the extension, a separator and a
 * language text whose marks are filled from the row. The tests compare rows, export codes and
 * texts with tables of expected values, and one reads the real English language file.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "base/day_and_version.h"
#include "formats/uxs/uxs_format.h"
#include "kit/test_files.h"
#include "model/format_catalog.h"
#include "services/language_texts.h"

namespace {

// Texts that show which key and parameters a description asked for; like
// the real ones, each names only the parameters its rows fill.
constexpr std::string_view kEchoTexts =
    "7501\n7501|%1|%2\n750B\n750B|%1|%2\n750C\nembroidery\n750F\n750F|%1|%2|%3\n";

// Gives each test a fresh catalogue state and the echo texts in place of the real language texts.
// Both are global, so they are put back afterwards.
class FormatCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CatalogState() = FormatCatalogState{};
    // The copy must be taken before the next line replaces the texts, or TearDown would restore
    // the echo texts.
    saved_texts_ = Languages().LanguageTexts;
    Languages().LanguageTexts = ParseLanguageFile(kEchoTexts);
  }
  void TearDown() override {
    CatalogState() = FormatCatalogState{};
    Languages().LanguageTexts = saved_texts_;
  }

 private:
  OneBasedList<LanguageText> saved_texts_;
};

TEST_F(FormatCatalogTest, RowZeroGivesTheRowCountOfEveryFamily) {
  // Families up to 48 that are not listed, such as 27 to 32, are known but have no rows, so their
  // count is 0.
  const std::map<int, int> counts = {
      {0, 2},  {1, 8},  {2, 2},  {3, 2},  {4, 3},  {5, 3},  {6, 3},  {7, 4},  {8, 4},
      {9, 1},  {10, 1}, {11, 1}, {12, 1}, {13, 8}, {14, 1}, {15, 3}, {16, 4}, {17, 3},
      {18, 21}, {19, 1}, {20, 3}, {21, 5}, {22, 1}, {23, 1}, {24, 1}, {25, 9}, {26, 1},
      {33, 3}, {34, 4}, {35, 1}, {36, 1}, {37, 2}, {38, 4}, {39, 2}, {40, 6}, {41, 1},
      {42, 2}, {99, 1}};
  // Runs one past family 99 to cover an unknown family at the end; its code, 10000, still fits in
  // 16 bits.
  for (int family = 0; family <= 100; ++family) {
    SCOPED_TRACE(family);
    const CatalogEntry entry = GetFormatCatalogEntry(static_cast<std::int16_t>(family * 100));
    // Families 49 to 98 and 100 are unknown, which is a different answer from a known family with
    // 0 rows.
    if (family > 48 && family != 99) {
      EXPECT_EQ(entry.EntryKind, CatalogEntry::Kind::kNone);
      continue;
    }
    ASSERT_EQ(entry.EntryKind, CatalogEntry::Kind::kRowCount);
    const auto it = counts.find(family);
    EXPECT_EQ(entry.RowCount, it == counts.end() ? 0 : it->second);
    // Rows 1..n exist and row n + 1 does not.
    for (int row = 1; row <= entry.RowCount; ++row) {
      EXPECT_NE(FindCatalogRow(static_cast<std::int16_t>(family * 100 + row)), nullptr) << row;
    }
    // Proves the count is not too low. Family 1 has 8 rows, so code 109 must find nothing; for an
    // empty family this asks for row 1.
    EXPECT_EQ(FindCatalogRow(static_cast<std::int16_t>(family * 100 + entry.RowCount + 1)),
              nullptr);
  }
}

TEST_F(FormatCatalogTest, ARowIsDescribedByExtensionSeparatorAndLanguageText) {
  const CatalogEntry entry = GetFormatCatalogEntry(105);
  ASSERT_EQ(entry.EntryKind, CatalogEntry::Kind::kRow);
  // The echo text for key 7501 is "7501|%1|%2", so the result shows the key, the product and the
  // versions in that order. The " - " is the separator a fresh state starts with.
  EXPECT_EQ(CatalogDescription(*entry.Row),
            ".pat - 7501|PCStitch® Pro|v8.03.00->v8.03.08");
  // The separator is read from the state at each call, so changing it affects the descriptions
  // that follow.
  CatalogState().TypeLabelSeparator = "\t";
  // The text of this key has no marks, so nothing from the row is added to it.
  EXPECT_EQ(CatalogDescription(*FindCatalogRow(1809)), ".jef+\tembroidery");
  EXPECT_EQ(CatalogDescription(*FindCatalogRow(4201)), ".pdf\t750F|Adobe®|A4|v1.3");
  EXPECT_EQ(CatalogDescription(*FindCatalogRow(1)),
            ".uxs\t750B|Tolvarenne|v1.08.00");
  // Row 9901 has a fixed text, which is used alone, without extension, separator or language text.
  EXPECT_EQ(CatalogDescription(*FindCatalogRow(9901)),
            "Tolvarenne version 1.00.00->1.08.00");
  // The own format's rows name its current version.
  EXPECT_EQ(catalog_detail::kOwnVersion, "v" + FormatVersionNumber(uxs::kCurrentVersion));
  EXPECT_EQ(FindCatalogRow(9901)->FixedText,
            "Tolvarenne version 1.00.00->" + FormatVersionNumber(uxs::kCurrentVersion));
  EXPECT_EQ(FindCatalogRow(109), nullptr);
  EXPECT_EQ(GetFormatCatalogEntry(4900).EntryKind, CatalogEntry::Kind::kNone);
  EXPECT_EQ(GetFormatCatalogEntry(-1).EntryKind, CatalogEntry::Kind::kNone);
}

TEST_F(FormatCatalogTest, ImportRowsSetOnlyTheVariantAndExportRowsTheLimits) {
  // Values no row would give, so that any write to the limits shows.
  CatalogState().ExportMaxSize = 11;
  CatalogState().ExportMinColors = 12;
  CatalogState().ExportMaxColors = 13;
  // Called for its effect on the state; the returned entry is not needed.
  GetFormatCatalogEntry(105);
  EXPECT_EQ(CatalogState().ExportVersionIndex, 2);
  EXPECT_EQ(CatalogState().ExportMaxSize, 11);
  EXPECT_EQ(CatalogState().ExportMinColors, 12);
  EXPECT_EQ(CatalogState().ExportMaxColors, 13);

  GetFormatCatalogEntry(4004);
  // Row 4004 has export code 2053 = 8 * 256 + 5, so the variant is 5 even though it is the fourth
  // row.
  EXPECT_EQ(CatalogState().ExportVersionIndex, 5);
  EXPECT_EQ(CatalogState().ExportMaxSize, 32767);
  EXPECT_EQ(CatalogState().ExportMinColors, 1);
  EXPECT_EQ(CatalogState().ExportMaxColors, 16);

  // Counts and unknown codes change nothing.
  GetFormatCatalogEntry(1800);
  GetFormatCatalogEntry(2700);
  GetFormatCatalogEntry(4007);
  EXPECT_EQ(CatalogState().ExportVersionIndex, 5);
  EXPECT_EQ(CatalogState().ExportMaxColors, 16);
}

// One expected export row. The code is the catalogue's family * 100 + row; export_code is the
// writer's family * 256 + variant.
struct ExportRowCase {
  int code;
  int export_code;
  const char* extension;
  int max_size;
  int min_colors;
  int max_colors;
};

TEST_F(FormatCatalogTest, ExportRowsCarryTheirCodeExtensionAndLimits) {
  // Listed in the order of ExportCodes, since the loop compares the two by index. Variants may
  // skip a number: 3303 is the third row but has code 260 = 256 + 4.
  const ExportRowCase cases[] = {
      {1, 1, "uxs", 32767, 0, 999},       {2, 2, "uxs", 32767, 0, 999},
      {3301, 257, "pat", 999, 1, 200},    {3302, 258, "pat", 999, 1, 200},
      {3303, 260, "pat", 999, 1, 200},    {3401, 513, "pat", 999, 0, 150},
      {3402, 514, "xsd", 999, 0, 150},    {3403, 515, "phd", 999, 0, 254},
      {3404, 516, "phd", 999, 0, 254},    {3501, 769, "scc", 4000, 0, 999},
      {3601, 1025, "crx", 999, 0, 254},   {3701, 1281, "bmp", 9999, 1, 999},
      {3702, 1282, "bmp", 9999, 1, 999},  {3801, 1537, "motif", 999, 1, 90},
      {3802, 1538, "chart", 999, 1, 90},  {3803, 1539, "motif", 999, 1, 255},
      {3804, 1540, "chart", 999, 1, 255}, {3901, 1793, "xsm", 999, 1, 219},
      {3902, 1794, "xsp", 999, 1, 219},   {4001, 2049, "dst", 32767, 1, 255},
      {4002, 2050, "exp", 32767, 1, 255}, {4003, 2052, "ksm", 32767, 1, 255},
      {4004, 2053, "pcs", 32767, 1, 16},  {4005, 2054, "10o", 32767, 1, 255},
      {4006, 2055, "jef", 32767, 1, 255}, {4101, 2305, "dxf", 32767, 1, 255},
      {4201, 2561, "pdf", 32767, 1, 255}, {4202, 2562, "pdf", 32767, 1, 255},
  };
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(ExportCodes.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ExportRowCase& c = cases[i];
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ExportCodes[i].ExportCode, c.export_code);
    const CatalogEntry entry = GetFormatCatalogEntry(static_cast<std::int16_t>(c.code));
    ASSERT_EQ(entry.EntryKind, CatalogEntry::Kind::kRow);
    // Compares pointers: both ways of reaching the row must end at the same catalogue record, not
    // at an equal copy.
    EXPECT_EQ(entry.Row, ExportCodes[i].Row);
    EXPECT_EQ(entry.Row->ExportCode, c.export_code);
    EXPECT_EQ(CatalogState().ExportVersionIndex, c.export_code % 256);
    EXPECT_EQ(CatalogState().ExportMaxSize, c.max_size);
    EXPECT_EQ(CatalogState().ExportMinColors, c.min_colors);
    EXPECT_EQ(CatalogState().ExportMaxColors, c.max_colors);
    // Catalogue family = export family + 32, except the own format's family 0.
    EXPECT_EQ(entry.Row->Family(), c.code < 100 ? 0 : c.export_code / 256 + 32);
    EXPECT_EQ(GetExportExtension(static_cast<std::int16_t>(c.export_code)), c.extension);
  }
}

TEST_F(FormatCatalogTest, CodesWithoutAWriterHaveNoExtension) {
  // Includes the gaps inside families, 259 between 258 and 260 and 2051 between 2050 and 2052,
  // codes just past a family's last variant such as 517 and 2563, and a negative code.
  for (std::int16_t code : {0, 3, 256, 259, 517, 2051, 2056, 2563, 9999, -1}) {
    EXPECT_EQ(GetExportExtension(code), "") << code;
  }
}

// The variant is not the row number: rows 105 and 107 carry variants 2 and 4. Import rows keep
// their extension in capitals, although descriptions show it in lower case.
TEST_F(FormatCatalogTest, ImportRowsCarryTheVariantTheirReaderSets) {
  struct Case {
    int code, variant;
    const char* extension;
    std::uint16_t key;
  };
  const Case cases[] = {
      {101, 1, "PAT", 0x7501}, {107, 4, "BPT", 0x7501}, {108, 5, "PVF", 0x750D},
      {202, 2, "PAT", 0x7502}, {302, 1, "XSD", 0x7502}, {403, 3, "PLB", 0x7504},
      {603, 2, "STF", 0x7505}, {704, 3, "CXS", 0x7507}, {804, 1, "SCC", 0x7502},
      {1101, 1, "ACX", 0x7505}, {1308, 1, "XSM", 0x7503}, {1503, 3, "CHART", 0x7502},
      {1602, 2, "7Z", 0x7508}, {1703, 3, "MOTIF", 0x7503}, {1809, 9, "JEF+", 0x750C},
      {1818, 18, "DXF", 0x750E}, {1821, 21, "PSF", 0x750C}, {2003, 3, "BORDER", 0x7506},
      {2105, 5, "RXT", 0x7511}, {2301, 1, "KRZ", 0x7501}, {2504, 4, "TXT", 0x7510},
      {2508, 8, "PAT", 0x7510}, {2601, 1, "PHD", 0x7501}, {9901, 1, "UXS", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const FormatCatalogRow* row = FindCatalogRow(static_cast<std::int16_t>(c.code));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsExportRow());
    EXPECT_EQ(row->Variant, c.variant);
    EXPECT_EQ(row->Extension, c.extension);
    EXPECT_EQ(row->TextKey, c.key);
  }
}

// The English texts of the catalogue's keys as the language file holds them.
std::map<std::uint16_t, std::string> ReadCatalogTexts() {
  std::map<std::uint16_t, std::string> texts;
  const auto all = ParseLanguageFile(
      ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
  for (const LanguageText& entry : all)
    if (entry.key >= 0x7501 && entry.key <= 0x75FF) texts[entry.key] = entry.text;
  return texts;
}

TEST_F(FormatCatalogTest, TheLanguageTextsNameOnlyTheParametersTheirRowsFill) {
  const auto texts = ReadCatalogTexts();
  std::set<std::uint16_t> listed;
  for (const auto& [key, text] : texts) listed.insert(key);
  for (const FormatCatalogRow& row : FormatCatalog) {
    // Key 0 means the row has no language text, as with the fixed text of 9901.
    if (row.TextKey == 0) continue;
    SCOPED_TRACE(row.Code);
    // Has to be fatal, as texts.at would throw on a key the file lacks.
    ASSERT_TRUE(listed.count(row.TextKey));
    const std::string& text = texts.at(row.TextKey);
    EXPECT_FALSE(text.empty());
    const std::string_view params[] = {row.Product, row.Versions, row.Extra};
    for (int n = 0; n < 3; ++n) {
      // The marks count from 1 and the array from 0, so params[0] belongs to %1. A filled
      // parameter may go unnamed by the text; an empty one must not be named.
      const bool marked = text.find("%" + std::to_string(n + 1)) != std::string::npos;
      // An empty parameter would leave its mark in the text.
      if (params[n].empty()) {
        EXPECT_FALSE(marked) << "%" << n + 1;
      }
    }
  }
}

}  // namespace
