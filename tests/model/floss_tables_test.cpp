/*
 * Checks how thread tables are loaded and searched, first with the folder shipped with the
 * program, then with small files written byte by byte into temporary folders. LoadFrom clears the
 * shared table state, points the main state at a folder and runs the loader; the tests read the
 * results through FlossTables() and MainState(). FindInSortedTable takes a kind, a key and a range
 * and returns a position counted from 1, or 0 when nothing matches. Because the state is global, a
 * test must load or fill a table before searching it.
 */
#include "model/floss_tables.h"

#include <gtest/gtest.h>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/color.h"
#include "model/main_state.h"
#include "services/language_texts.h"

namespace {

// Loads every table from the given folder, as the start-up does.
void LoadFrom(const std::string& folder) {
  // Emptied first so that nothing from an earlier load can pass for a result of this one. The
  // folder must be set before the loader runs, since the loader takes no argument.
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = folder;
  LoadAllFlossTables();
}

// Gives the position in DmcFlossTable, or 0 if the number is absent. Position 0 is no thread, so
// callers that index with the result check it first.
int FindDmc(std::string_view number) {
  return FindInSortedTable(kDmcNumberKind, number, 1, FlossTables().DmcFlossCount());
}

TEST(ShippedFlossTables, LoadFromTheProgramFolder) {
  LoadFrom((ProgramFolder() / "Floss").string());
  FlossTableState& t = FlossTables();
  EXPECT_TRUE(MainState().DmcTableFound);
  EXPECT_TRUE(MainState().DmcCodesFound);
  ASSERT_GT(t.DmcFlossCount(), 400);
  EXPECT_EQ(t.DmcSearchCount, t.DmcFlossCount());
  // The code table's size is the highest index, not the number of records: its records run from 0
  // to size, one for each thread.
  EXPECT_EQ(t.DmcCodeTableSize, t.DmcFlossCount() - 1);

  const int black = FindDmc("310");
  ASSERT_NE(black, 0);
  EXPECT_EQ(t.DmcFlossTable[black].NumberText, "310");
  EXPECT_EQ(t.DmcFlossTable[black].Rgb(), MakeColor(0, 0, 0));
  EXPECT_EQ(t.DmcFlossTable[black].LumaY, 0);
  // Black has no colour cast, and a neutral chroma is stored as 128, not 0.
  EXPECT_EQ(t.DmcFlossTable[black].ChromaCb, 128);
  EXPECT_EQ(t.DmcFlossNames[black], "Black");
  for (const char* number : {"Blanc", "Ecru", "B5200"}) {
    const int k = FindDmc(number);
    ASSERT_NE(k, 0) << number;
    EXPECT_FALSE(t.DmcFlossNames[k].empty()) << number;
  }
  EXPECT_EQ(t.DmcFlossNames[FindDmc("Blanc")], "White");
  EXPECT_EQ(FindDmc("blanc"), 0);  // case-sensitive
  EXPECT_EQ(FindDmc("99999"), 0);

  const int anchor = FindInSortedTable(kAnchorKind, "1", 1, t.FlossTableCounts(kAnchorTable));
  ASSERT_NE(anchor, 0);
  EXPECT_EQ(t.AnchorFlossTable()[anchor].FlossName, "Snow White");
  EXPECT_GT(t.FlossTableCounts(kMadeiraTable), 300);
  EXPECT_EQ(t.FlossTableCounts(kCoatsTable), 0);

  const int dmc = FindInSortedTable(kFlossBrandKind, "DMC", 1, t.FlossBrandCount());
  ASSERT_NE(dmc, 0);
  EXPECT_EQ(t.FlossBrands[dmc].Description, "DMC Stranded Cotton");
  EXPECT_EQ(t.FlossBrands[dmc].CraftProductId, 1);
  const int avs = FindInSortedTable(kFlossBrandKind, "AVS", 1, t.FlossBrandCount());
  ASSERT_NE(avs, 0);
  // The two escaped bytes are the UTF-8 form of an accented a, so the loaded text is expected in
  // UTF-8. The space after them also ends the hex escape.
  EXPECT_EQ(t.FlossBrands[avs].ShortName, "Au ver \xC3\xA0 soie");

  EXPECT_EQ(t.AciColourTable[1], MakeColor(255, 0, 0));
  EXPECT_EQ(t.AciColourTable[7], MakeColor(255, 255, 255));
  EXPECT_EQ(t.AciColourTable[21], MakeColor(255, 159, 127));
  EXPECT_EQ(t.AciColourTable[60], MakeColor(191, 255, 0));
  EXPECT_EQ(t.AciColourTable[250], MakeColor(51, 51, 51));
}

TEST(ShippedFlossTables, DmcCodeRecordsFollowTheTable) {
  const std::string bytes = ReadWholeFile(ProgramFolder() / "Floss" / "DmcFls3.tbl");
  LoadFrom((ProgramFolder() / "Floss").string());
  const int size = FlossTables().DmcCodeTableSize;
  // Two bytes of header are followed by size + 1 records of 40 bytes; a size of 5 would make 2 +
  // 40 * 6 = 242 bytes.
  ASSERT_EQ(bytes.size(), 2u + 40u * static_cast<unsigned>(size + 1));
  EXPECT_LE(size, 819);
}

// Codes 2 to 4 stand for threads with names instead of numbers. Codes above 8192 give E numbers,
// as 8205 - 8192 = 13 gives "E13", while 8192 itself stays a plain number.
TEST(DmcNumberText, CodesBecomeNumbers) {
  EXPECT_EQ(DmcNumberText(2), "Blanc");
  EXPECT_EQ(DmcNumberText(3), "B5200");
  EXPECT_EQ(DmcNumberText(4), "Ecru");
  EXPECT_EQ(DmcNumberText(310), "310");
  EXPECT_EQ(DmcNumberText(8192), "8192");
  EXPECT_EQ(DmcNumberText(8205), "E13");
}

// A DMC table of the given numbers, colour i * 0x10101 for the i-th.
ByteBuilder DmcTable(std::initializer_list<const char*> numbers) {
  ByteBuilder b;
  // The record count comes first and the search count second, at byte offsets 0 and 2. Tests patch
  // these offsets to make the header disagree with the records.
  b.I16(static_cast<std::int16_t>(numbers.size())).I16(static_cast<std::int16_t>(numbers.size()));
  b.I16(2).I16(1).Text16("skipped").I16(7).I16(7);
  int i = 1;
  for (const char* number : numbers) {
    // Five colour values per thread, each one higher than the last, so a test can tell which of
    // them was read. The second thread gets 0x20202 to 0x20206.
    for (int c = 0; c < 5; ++c) b.I32(i * 0x10101 + c);
    b.Text16(number).U8(1).U8(2).U8(3);
    ++i;
  }
  return b;
}

TEST(FlossTableFiles, DmcTablesAndNames) {
  TempFolder folder;
  DmcTable({"310", "Blanc", "E13", "B5200", "10", "2"}).WriteTo(folder.File("DmcFls1.tbl"));
  // Names are joined to threads by code, not by position. 8205 must reach "E13" and 3 must reach
  // "B5200"; 999 matches no thread and is passed over, and "Blanc" gets no entry, so its name
  // stays empty.
  ByteBuilder()
      .I16(4)
      .I16(8205).Text8("Light")
      .I16(3).Text8("Snow")
      .I16(999).Text8("Absent")
      .I16(310).Text8("Black")
      .WriteTo(folder.File("DmcFls2.tbl"));
  LoadFrom(folder.Path().string());
  FlossTableState& t = FlossTables();
  ASSERT_EQ(t.DmcFlossCount(), 6);
  // Value 2 is the second of the five colours written for the first thread, hence the + 1.
  EXPECT_EQ(t.DmcFlossTable[1].RgbValue(2), 0x10101 + 1);
  EXPECT_EQ(t.DmcFlossTable[1].LumaY, 1);
  // Ordinal order: "10" before "2" before "310" before "B5200" ...
  EXPECT_EQ(t.DmcFlossOrder[1], 5);
  EXPECT_EQ(t.DmcFlossOrder[2], 6);
  for (const char* n : {"310", "Blanc", "E13", "B5200", "10", "2"}) EXPECT_NE(FindDmc(n), 0) << n;
  EXPECT_EQ(t.DmcFlossNames[FindDmc("E13")], "Light");
  EXPECT_EQ(t.DmcFlossNames[FindDmc("B5200")], "Snow");
  EXPECT_EQ(t.DmcFlossNames[FindDmc("310")], "Black");
  EXPECT_EQ(t.DmcFlossNames[FindDmc("Blanc")], "");
  // The folder has no DmcFls3.tbl, and that file alone decides this flag.
  EXPECT_FALSE(MainState().DmcCodesFound);
  // Without PalKeys.tbl the brand list holds DMC alone.
  ASSERT_EQ(t.FlossBrandCount(), 1);
  EXPECT_EQ(t.FlossBrands[1].Code, "DMC");
  EXPECT_EQ(t.FlossBrandOrder[1], 1);
}

TEST(FlossTableFiles, MissingDmcTableSkipsTheOthers) {
  TempFolder folder;
  // A well-formed Anchor table, so its count of 0 below can only come from the missing DMC table.
  ByteBuilder().I16(1).I16(5).Text8("Five").WriteTo(folder.File("AncFls1.tbl"));
  // A size of 0 still means one record, number 0, hence the 40 bytes. This file is read even
  // though the DMC table is absent.
  ByteBuilder().I16(0).Zeros(40).WriteTo(folder.File("DmcFls3.tbl"));
  LoadFrom(folder.Path().string());
  EXPECT_FALSE(MainState().DmcTableFound);
  EXPECT_EQ(FlossTables().FlossTableCounts(kAnchorTable), 0);
  // The range claims one entry but the table is empty; the search must answer 0 instead of reading
  // it.
  EXPECT_EQ(FindInSortedTable(kDmcNumberKind, "310", 1, 1), 0);
  EXPECT_TRUE(MainState().DmcCodesFound);
  // The layers of drawings keep their colours.
  EXPECT_EQ(FlossTables().AciColourTable, kBuiltInAciColours);
}

TEST(FlossTableFiles, ShortTablesLoadWhatTheyHold) {
  TempFolder folder;
  // DMC table announcing more records than it holds.
  ByteBuilder b = DmcTable({"310", "321"});
  // Only the record count is raised to 300; the search count stays at 2. The table gets its
  // announced length, with blank entries after the two real ones.
  b.PatchU16(0, 300);
  b.WriteTo(folder.File("DmcFls1.tbl"));
  ByteBuilder().I16(30000).I16(5).Text8("Five").WriteTo(folder.File("AncFls1.tbl"));
  // The second name announces 200 bytes but only 5 follow. The number 6, read before the cut, is
  // kept and the name stays empty.
  ByteBuilder().I16(2).I16(5).Text8("Five").I16(6).U8(200).Text("short").WriteTo(folder.File("MadFls1.tbl"));
  // Three brands are announced, but the second ends after its first byte value and the third is
  // absent. What was read of the second, its code and the 7, is kept.
  ByteBuilder().I16(3).Text16("DMC").U8(0).U8(1).U8(1).Text16("DMC Stranded Cotton").Text16("DMC")
      .Text16("ANC").U8(7)
      .WriteTo(folder.File("PalKeys.tbl"));
  // Size 5 calls for 6 records, 240 bytes, and only 40 are there. The announced size is still
  // kept.
  ByteBuilder().I16(5).Zeros(40).WriteTo(folder.File("DmcFls3.tbl"));
  ByteBuilder().I32(0x0000FF).I32(0x00FFFF).U8(1).WriteTo(folder.File("AcadFls1.tbl"));
  // The name of 321 announces 9 bytes and holds 2, so it is dropped whole and no "Re" is left
  // behind.
  ByteBuilder().I16(3).I16(310).Text8("Black").I16(321).U8(9).Text("Re").WriteTo(folder.File("DmcFls2.tbl"));
  LoadFrom(folder.Path().string());
  // This reference stays usable across the later loads because LoadFrom assigns into the same
  // object. References to single entries, such as the brand below, should not be used after a
  // reload.
  FlossTableState& t = FlossTables();

  // The families that need the DMC tables stay available.
  EXPECT_TRUE(MainState().DmcTableFound);
  EXPECT_TRUE(MainState().DmcCodesFound);
  ASSERT_EQ(t.DmcFlossCount(), 300);
  EXPECT_EQ(t.DmcSearchCount, 2);
  EXPECT_EQ(t.DmcFlossTable[FindDmc("321")].NumberText, "321");
  EXPECT_EQ(t.DmcFlossNames[FindDmc("310")], "Black");
  EXPECT_EQ(t.DmcFlossNames[FindDmc("321")], "");
  EXPECT_EQ(t.DmcFlossTable[300].NumberText, "");
  EXPECT_EQ(t.DmcFlossTable[300].Rgb(), 0);
  EXPECT_EQ(t.DmcCodeTableSize, 5);

  ASSERT_EQ(t.FlossTableCounts(kAnchorTable), 30000);
  EXPECT_EQ(t.AnchorFlossTable()[FindInSortedTable(kAnchorKind, "5", 1, 30000)].FlossName, "Five");
  EXPECT_EQ(t.AnchorFlossTable()[30000].FlossNumber, "");
  EXPECT_EQ(FindInSortedTable(kAnchorKind, "0", 1, 30000), 0);  // entries past the end have no number

  ASSERT_EQ(t.FlossTableCounts(kMadeiraTable), 2);
  EXPECT_EQ(t.MadeiraFlossTable()[FindInSortedTable(kMadeiraKind, "6", 1, 2)].FlossName, "");
  EXPECT_EQ(t.MadeiraFlossTable()[FindInSortedTable(kMadeiraKind, "5", 1, 2)].FlossName, "Five");

  ASSERT_EQ(t.FlossBrandCount(), 3);
  EXPECT_EQ(t.FlossBrands[FindInSortedTable(kFlossBrandKind, "DMC", 1, 3)].Description, "DMC Stranded Cotton");
  const FlossBrand& cut = t.FlossBrands[FindInSortedTable(kFlossBrandKind, "ANC", 1, 3)];
  EXPECT_EQ(cut.MakerBrandId, 7);
  EXPECT_EQ(cut.CraftProductId, 0);
  EXPECT_EQ(cut.Description, "");

  // A colour table of two and a bit entries is no table: the built-in one
  // stays.
  EXPECT_EQ(t.AciColourTable, kBuiltInAciColours);

  // A DMC table cut inside its header, a search count beyond its records.
  ByteBuilder().I16(3).WriteTo(folder.File("DmcFls1.tbl"));
  // An empty file still counts as found, with a size of 0.
  ByteBuilder().WriteTo(folder.File("DmcFls3.tbl"));
  LoadFrom(folder.Path().string());
  EXPECT_TRUE(MainState().DmcTableFound);
  EXPECT_EQ(t.DmcFlossCount(), 3);
  EXPECT_EQ(t.DmcSearchCount, 0);
  EXPECT_TRUE(MainState().DmcCodesFound);
  EXPECT_EQ(t.DmcCodeTableSize, 0);
  ByteBuilder more = DmcTable({"310"});
  // The search count now claims 9 entries where one exists; the loader lowers it to 1 so that a
  // search stays within the records.
  more.PatchU16(2, 9);
  more.WriteTo(folder.File("DmcFls1.tbl"));
  LoadFrom(folder.Path().string());
  EXPECT_EQ(t.DmcSearchCount, 1);

  // A whole brand list of no brands is taken as it stands.
  ByteBuilder().I16(0).WriteTo(folder.File("PalKeys.tbl"));
  LoadFrom(folder.Path().string());
  EXPECT_EQ(FlossTables().FlossBrandCount(), 0);
  EXPECT_EQ(FindInSortedTable(kFlossBrandKind, "DMC", 1, FlossTables().FlossBrandCount()), 0);
}

// The last argument of LoadFlossTable selects the record form: false reads a 16-bit number and a
// name with a short length, true reads two texts with 16-bit lengths. Both forms end up with the
// number as text, so one search serves both.
TEST(FlossTableFiles, NumberedAndTextForms) {
  TempFolder folder;
  ByteBuilder().I16(3).I16(2).Text8("Two").I16(10).Text8("Ten").I16(-1).Text8("Minus")
      .WriteTo(folder.File("t1.tbl"));
  ByteBuilder().I16(2).Text16("Zeta").Text16("z").Text16("Alpha").Text16("a").WriteTo(folder.File("t2.tbl"));
  OneBasedList<BrandFlossEntry> numbered;
  LoadFlossTable(folder.File("t1.tbl"), numbered, false);
  ASSERT_EQ(numbered.Count(), 3);
  EXPECT_EQ(numbered[3].FlossNumber, "-1");
  // "-1" < "10" < "2" in character order.
  EXPECT_EQ(numbered[1].SortIndex, 3);
  EXPECT_EQ(numbered[2].SortIndex, 2);
  EXPECT_EQ(numbered[3].SortIndex, 1);
  // The search finds its table by kind in the shared state, so a list loaded locally has to be put
  // there first.
  FlossTables().BrandTables[kRajmahalTable] = numbered;
  EXPECT_EQ(FindInSortedTable(kRajmahalKind, "10", 1, 3), 2);
  EXPECT_EQ(FindInSortedTable(kRajmahalKind, "3", 1, 3), 0);

  OneBasedList<BrandFlossEntry> aliases;
  LoadFlossTable(folder.File("t2.tbl"), aliases, true);
  FlossTables().BrandAliasTable() = aliases;
  // The answer is the record's place in the file, 2, although "Alpha" sorts first.
  EXPECT_EQ(FindInSortedTable(kBrandAliasKind, "Alpha", 1, 2), 2);
  EXPECT_EQ(aliases[2].FlossName, "a");

  // A missing file changes nothing; a count of 0 empties.
  LoadFlossTable(folder.File("none.tbl"), aliases, true);
  EXPECT_EQ(aliases.Count(), 2);
  // A negative count is treated like 0: the list is emptied, not sized from it.
  ByteBuilder().I16(-4).WriteTo(folder.File("t3.tbl"));
  LoadFlossTable(folder.File("t3.tbl"), aliases, true);
  EXPECT_EQ(aliases.Count(), 0);
}

TEST(FindInSortedTable, RangesAndKinds) {
  OneBasedList<BrandFlossEntry> table;
  // The last value is the sort index. With a single entry it must be 1, pointing at the entry
  // itself.
  table.Add({"A", "", 1});
  FlossTables().BrandTables[kAppletonTable] = table;
  EXPECT_EQ(FindInSortedTable(kAppletonKind, "A", 1, 1), 1);
  EXPECT_EQ(FindInSortedTable(kAppletonKind, "B", 1, 1), 0);
  // A range whose end lies before its start holds nothing, even though "A" is in the table.
  EXPECT_EQ(FindInSortedTable(kAppletonKind, "A", 1, 0), 0);
  FlossTables().BrandTables[kAppletonTable].Clear();
  EXPECT_EQ(FindInSortedTable(kAppletonKind, "A", 1, 0), 0);  // never touches the table
  EXPECT_EQ(FindInSortedTable(42, "A", 1, 1), 0);
  EXPECT_EQ(FindInSortedTable(kAppletonKind, 1, 1, 1), 0);  // a number for a text kind
}

// With equal keys everywhere, the position returned shows where the search looked first. The
// middle of 1..2 is 1.5 and goes to 2, that of 1..4 is 2.5 and also goes to 2, and that of 3..4 is
// 3.5 and goes to 4. Which of several equal keys is found depends on this rounding.
TEST(FindInSortedTable, TheMiddleRoundsHalvesToEven) {
  // Four entries of one key: the first probe is the answer.
  Languages().LanguageTexts = ParseLanguageFile("0005\na\n0005\nb\n0005\nc\n0005\nd\n");
  const struct { int low, high, probe; } cases[] = {{1, 2, 2}, {1, 4, 2}, {3, 4, 4}, {1, 3, 2}, {2, 2, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(FindInSortedTable(kLanguageTextKind, 5, c.low, c.high), c.probe) << c.low << ".." << c.high;
  // The language texts are shared too, so the four made-up entries must not stay for other tests.
  Languages().LanguageTexts.Clear();
}

}  // namespace
