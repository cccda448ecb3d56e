/*
 * Checks the files written beside an exported design: the colour lists .edr and .rgb, the
 * worksheet .txt and, on request, the thread file .00o. BuildColorCompanions makes their paths and
 * bytes from a pattern and its list of colour blocks, CompanionsToWrite leaves out those a policy
 * protects, and WriteWithCompanions puts design and companions on disk as one set. One test feeds
 * the written files back to the readers, so both sides must agree on the layouts. The failure
 * tests make one part fail and check that the old files are still there.
 */
#include "formats/embroidery/companion_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/dst_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace fs = std::filesystem;

namespace {

// A .00o thread text: 31 characters, blank-filled.
std::string Padded(std::string text) {
  text.resize(31, ' ');
  return text;
}

// The values are palette indices in sewing order. 256 fits 16 bits, so it reaches the code under
// test unchanged.
OneBasedList<std::int16_t> Blocks(std::initializer_list<int> indices) {
  OneBasedList<std::int16_t> blocks;
  for (int i : indices) blocks.Add(static_cast<std::int16_t>(i));
  return blocks;
}

class CompanionWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_main_ = MainState();
    saved_tables_ = FlossTables();
    MainState().FlossFolder = folder_.File("Floss");
    // This lies inside the test's own folder, which is why the folder listings below contain
    // Floss.
    fs::create_directories(MainState().FlossFolder);
    // The alias table: worksheets write "Isacord" for "Isacord Polyester".
    ByteBuilder().I16(1).Text16("Isacord Polyester").Text16("Isacord").WriteTo(MainState().FlossFolder + "/SwpMap1.tbl");
    path_ = folder_.File("rose.dst");
  }
  void TearDown() override {
    // Both states are put back as a whole, so a test may release or add brands without tidying up.
    MainState() = saved_main_;
    FlossTables() = saved_tables_;
  }

  // Three threads over stitches spanning 2000 x 1206 units.
  static PatternModel Rose() {
    ModelBuilder b;
    b.Embroidery(10, 10);
    b.AddColor(1, "ISA", "1234", 0x0A0B0C, "Light Blue");
    b.AddColor(2, "MAD", "0310", 0x010203, "");
    b.AddColor(3, "ISA", "17", 0x112233, "Moss Green");
    PatternModel& m = b.Model();
    // The worksheet names a brand by this text. Isacord Polyester has an alias and is shortened;
    // Madeira Rayon has none and is written in full.
    for (int i : {1, 3}) m.Palette[static_cast<std::size_t>(i)].LineDescription[0] = "Isacord Polyester";
    m.Palette[2].LineDescription[0] = "Madeira Rayon";
    b.Stitch(100, 100, 1).Stitch(2100, 1306, 2).Stitch(500, 700, 3);
    return b.Build();
  }

  // The result refers into the list, so with a temporary list the bytes must be copied within the
  // same statement, as the tests do. If nothing matches, the test is marked as failed and goes on
  // with an empty file.
  static const CompanionFile& Named(const std::vector<CompanionFile>& files, const std::string& extension) {
    for (const CompanionFile& f : files)
      if (fs::path(f.Path).extension() == extension) return f;
    static const CompanionFile none;
    ADD_FAILURE() << "no " << extension;
    return none;
  }

  TempFolder folder_;
  std::string path_;

 private:
  MainWindowState saved_main_;
  FlossTableState saved_tables_;
};

TEST_F(CompanionWriter, WorksheetLinesAndColourLists) {
  // At 20 units a millimetre the stitches span 2000 / 20 = 100 mm by 1206 / 20 = 60.3 mm; 100 /
  // 25.4 gives 3.94 inches. Thread 2 has no name, which leaves two blanks after CC2.
  const std::vector<CompanionFile> files = BuildColorCompanions(Rose(), Blocks({1, 2, 3}), path_, false);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(Named(files, ".edr").Path, folder_.File("rose.edr"));
  const std::string colours = ByteBuilder().I32(0x0A0B0C).I32(0x010203).I32(0x112233).Data();
  EXPECT_EQ(Named(files, ".edr").Bytes, colours);
  EXPECT_EQ(Named(files, ".rgb").Bytes, colours);
  EXPECT_EQ(Named(files, ".txt").Bytes,
            "Product Name: rose\r\n"
            "Number of colors used in sewout: 3 \r\n"
            "Size: 3.94(w) X 2.37(h) (100 X 60.3mm)\r\n"
            "Stitches: 3 \r\n"
            "CC1: Light Blue Isacord 1234\r\n"
            "CC2:  Madeira Rayon 0310\r\n"
            "CC3: Moss Green Isacord 17\r\n");
}

TEST_F(CompanionWriter, SizeIsCutTowardZeroInTenths) {
  ModelBuilder b;
  // 1205 / 20 = 60.25 mm, cut to 60.2 and not raised to 60.3.
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1).Stitch(1205, 1205, 1);
  const std::string text = Named(BuildColorCompanions(b.Build(), Blocks({1}), path_, false), ".txt").Bytes;
  EXPECT_NE(text.find("Size: 2.37(w) X 2.37(h) (60.2 X 60.2mm)\r\n"), std::string::npos) << text;
}

TEST_F(CompanionWriter, AuthorAndCopyrightEndTheWorksheet) {
  PatternModel rose = Rose();
  // CR and LF each become a blank, hence the two blanks between Ann and Other. A real break would
  // split the Author line.
  rose.PatternAuthor = "Ann\r\nOther";  // stays on its line
  rose.PatternCopyright = "2026 Ann";
  std::string text = Named(BuildColorCompanions(rose, Blocks({1}), path_, false), ".txt").Bytes;
  EXPECT_EQ(text.substr(text.find("CC1")), "CC1: Light Blue Isacord 1234\r\n\r\nAuthor:  Ann  Other\r\nCopyright:  2026 Ann\r\n");
  rose.PatternAuthor.clear();
  text = Named(BuildColorCompanions(rose, Blocks({1}), path_, false), ".txt").Bytes;
  EXPECT_EQ(text.substr(text.find("CC1")), "CC1: Light Blue Isacord 1234\r\n\r\nCopyright:  2026 Ann\r\n");
}

TEST_F(CompanionWriter, OneThreadInTwoBlocksIsListedTwice) {
  // The CC numbers count blocks, not palette entries: entry 3 is written as CC1 and as CC2.
  const std::vector<CompanionFile> files = BuildColorCompanions(Rose(), Blocks({3, 3}), path_, false);
  EXPECT_EQ(Named(files, ".edr").Bytes, ByteBuilder().I32(0x112233).I32(0x112233).Data());
  const std::string& text = Named(files, ".txt").Bytes;
  EXPECT_NE(text.find("CC1: Moss Green Isacord 17\r\nCC2: Moss Green Isacord 17\r\n"), std::string::npos);
}

TEST_F(CompanionWriter, TenOColoursOfThreeThreads) {
  const std::vector<CompanionFile> files = BuildColorCompanions(Rose(), Blocks({1, 2, 3}), path_, true);
  const std::string& bytes = Named(files, ".00o").Bytes;
  // A head of 75 + 4 + 4 + 47 = 130 bytes and three records of 31 + 4 + 8 = 43 bytes make 259.
  ASSERT_EQ(bytes.size(), 259u);
  // The second count stands at offset 75 + 4 = 79, where the reader takes it from. A thread
  // without a name is written as its number alone.
  const std::string expected = ByteBuilder()
                                   .Zeros(75).I32(3).I32(3).Zeros(47)
                                   .Text(Padded("1234 Light Blue")).I32(0x0A0B0C).Zeros(8)
                                   .Text(Padded("0310")).I32(0x010203).Zeros(8)
                                   .Text(Padded("17 Moss Green")).I32(0x112233).Zeros(8)
                                   .Data();
  EXPECT_EQ(bytes, expected);
}

TEST_F(CompanionWriter, BlockOutsideThePaletteThrows) {
  // 0 and 256 lie just outside the entries 1 to 255.
  EXPECT_THROW(BuildColorCompanions(Rose(), Blocks({0}), path_, false), std::out_of_range);
  EXPECT_THROW(BuildColorCompanions(Rose(), Blocks({256}), path_, false), std::out_of_range);
}

TEST_F(CompanionWriter, WrittenCompanionsReadBack) {
  const PatternModel rose = Rose();
  const std::string ten_o = folder_.File("rose.10o");
  ByteBuilder().Text("design").WriteTo(ten_o);
  ByteBuilder().Text("design").WriteTo(path_);
  ASSERT_EQ(WriteWithCompanions(ten_o, [] { return std::string("10o"); },
                                [&] { return BuildColorCompanions(rose, Blocks({1, 2, 3}), ten_o, true); }),
            kStageIdle);
  EXPECT_EQ(ReadWholeFile(ten_o), "10o");
  // The list names the companions in the order they were built, without the design itself.
  EXPECT_EQ(ExportRun().FilesWrittenBeside,
            (std::vector<std::string>{folder_.File("rose.edr"), folder_.File("rose.rgb"), folder_.File("rose.txt"),
                                      folder_.File("rose.00o")}));

  PatternModel from_ten_o;
  ReadColorCompanions(from_ten_o, ten_o);
  PatternModel from_list;
  // With the .00o gone the colours must come from the plain lists. These hold colours only, so
  // number and name are compared for the .00o alone.
  fs::remove(folder_.File("rose.00o"));
  ReadColorCompanions(from_list, path_);
  for (int i = 1; i <= 3; ++i) {
    const PaletteEntry& written = rose.Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(from_ten_o.Palette[static_cast<std::size_t>(i)].Rgb[0], written.Rgb[0]);
    EXPECT_EQ(from_ten_o.Palette[static_cast<std::size_t>(i)].FlossNumber[0], written.FlossNumber[0]);
    EXPECT_EQ(from_ten_o.Palette[static_cast<std::size_t>(i)].FlossName[0], written.FlossName[0]);
    EXPECT_EQ(from_list.Palette[static_cast<std::size_t>(i)].Rgb[0], written.Rgb[0]);
  }

  // The worksheet names the brands the way the worksheet reader finds them.
  FlossTables().FlossBrands.Release();
  // The sheet says Isacord, so finding ISA again takes both the full name given here and the alias
  // table from SetUp.
  FlossTables().FlossBrands.Add({"MAD", 5, 6, 7, "Madeira Rayon", "Madeira"});
  FlossTables().FlossBrands.Add({"ISA", 8, 9, 10, "Isacord Polyester", "Isacord"});
  PatternModel sheet;
  sheet.PatternAuthor = "x";
  ASSERT_TRUE(ReadDesignWorksheet(sheet, path_));
  EXPECT_EQ(sheet.Palette[1].BrandCode[0], "ISA");
  EXPECT_EQ(sheet.Palette[1].FlossNumber[0], "1234");
  EXPECT_EQ(sheet.Palette[2].BrandCode[0], "MAD");
  // The leading zero is part of the number and has to survive the round trip.
  EXPECT_EQ(sheet.Palette[2].FlossNumber[0], "0310");
  EXPECT_EQ(sheet.Palette[3].FlossNumber[0], "17");
}

TEST_F(CompanionWriter, WorksheetsAreTellingTheirProductNameLine) {
  // The label must open a line, with blanks allowed before it, and its case counts. A mention
  // within a sentence does not make a text a worksheet.
  EXPECT_TRUE(IsDesignWorksheet("Product Name: rose\r\n"));
  EXPECT_TRUE(IsDesignWorksheet("notes\r\n  Product Name: rose"));
  EXPECT_TRUE(IsDesignWorksheet("notes\nProduct Name:"));
  EXPECT_FALSE(IsDesignWorksheet("My notes on the Product Name: rose"));
  EXPECT_FALSE(IsDesignWorksheet(""));
  EXPECT_FALSE(IsDesignWorksheet("product name: rose"));
}

TEST_F(CompanionWriter, PolicyDecidesWhichExistingFilesAreReplaced) {
  const std::vector<CompanionFile> files = BuildColorCompanions(Rose(), Blocks({1}), path_, false);
  auto extensions = [](const std::vector<CompanionFile>& list) {
    std::vector<std::string> out;
    for (const CompanionFile& f : list) out.push_back(fs::path(f.Path).extension().string());
    return out;
  };
  using V = std::vector<std::string>;
  // Nothing there: everything is written, whatever the policy.
  EXPECT_EQ(extensions(CompanionsToWrite(files, CompanionPolicy::kKeepExisting)), (V{".edr", ".rgb", ".txt"}));

  // This is no valid colour list, yet kReplace replaces it: of these files only the .txt is judged
  // by its content.
  ByteBuilder().Text("old").WriteTo(folder_.File("rose.edr"));
  ByteBuilder().Text("Product Name: rose\r\n").WriteTo(folder_.File("rose.txt"));
  EXPECT_EQ(extensions(CompanionsToWrite(files, CompanionPolicy::kReplace)), (V{".edr", ".rgb", ".txt"}));
  EXPECT_EQ(extensions(CompanionsToWrite(files, CompanionPolicy::kKeepExisting)), (V{".rgb"}));

  // Someone's own notes under the design's name are never replaced.
  ByteBuilder().Text("Notes on the rose").WriteTo(folder_.File("rose.txt"));
  EXPECT_EQ(extensions(CompanionsToWrite(files, CompanionPolicy::kReplace)), (V{".edr", ".rgb"}));
}

TEST_F(CompanionWriter, AFailingCompanionKeepsEveryOldFile) {
  ByteBuilder().Text("old design").WriteTo(path_);
  ByteBuilder().Text("old colours").WriteTo(folder_.File("rose.edr"));
  fs::create_directory(folder_.File("rose.rgb"));  // cannot be replaced
  const std::int16_t stage = WriteWithCompanions(
      path_, [] { return std::string("new design"); },
      [&] { return BuildColorCompanions(Rose(), Blocks({1}), path_, false); });
  // Refused as a file that may not be replaced, named for the message.
  EXPECT_EQ(stage, kStageDeleting);
  EXPECT_EQ(ExportRun().ExportUnreplacedPath, folder_.File("rose.rgb"));
  // Empty although .edr comes before .rgb in the set: no companion counts as written when the set
  // fails.
  EXPECT_TRUE(ExportRun().FilesWrittenBeside.empty());
  EXPECT_EQ(ReadWholeFile(path_), "old design");
  EXPECT_EQ(ReadWholeFile(folder_.File("rose.edr")), "old colours");
  EXPECT_FALSE(fs::exists(folder_.File("rose.txt")));
  std::vector<std::string> names;
  // The whole folder is listed so that a leftover temporary file would show. directory_iterator
  // has no fixed order, hence the sorting.
  for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Floss", "rose.dst", "rose.edr", "rose.rgb"}));
}

// The last file's step fails once the others are renamed (its old file
// made read-only meanwhile), or before anything is renamed (a folder made
// where the writers found no file): either way every old file is as it
// was, and no file of the set is left.
TEST_F(CompanionWriter, AFailedRenamePutsBackWhatWasRenamedBefore) {
  for (const bool folder_made : {false, true}) {
    SCOPED_TRACE(folder_made ? "a folder made at the last name" : "the last old file made read-only");
    // The first round leaves a read-only sheet behind, and the second needs the name free.
    fs::remove_all(folder_.File("rose.txt"));
    ByteBuilder().Text("old design").WriteTo(path_);
    if (!folder_made) ByteBuilder().Text("old sheet").WriteTo(folder_.File("rose.txt"));
    {
      // The inner block ends the writers' lives, so the checks after it see the folder once their
      // destructors have run.
      ReplacingFileWriter design(path_), colours(folder_.File("rose.edr")), sheet(folder_.File("rose.txt"));
      // Write leaves the final names untouched; the renaming happens in CommitAll. That is why a
      // folder can still be made under the sheet's name in between.
      ASSERT_TRUE(design.Write("new design") && colours.Write("new colours") && sheet.Write("new sheet"));
      if (folder_made) fs::create_directory(folder_.File("rose.txt"));
      else fs::permissions(folder_.File("rose.txt"), fs::perms::owner_read);
      ReplacingFileWriter* all[] = {&design, &colours, &sheet};
      EXPECT_FALSE(CommitAll(all));
    }
    EXPECT_EQ(ReadWholeFile(path_), "old design");
    // There was no .edr before, so putting things back means that the new one is gone.
    EXPECT_FALSE(fs::exists(folder_.File("rose.edr")));
    if (!folder_made) EXPECT_EQ(ReadWholeFile(folder_.File("rose.txt")), "old sheet");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // rose.txt is a file in the first round and a folder in the second, so one list of names fits
    // both.
    EXPECT_EQ(names, (std::vector<std::string>{"Floss", "rose.dst", "rose.txt"}));
  }
}

TEST_F(CompanionWriter, CompanionsListTheThreadsSewnInOrder) {
  // Sixteen entries, two sewn: one thread change, two colours.
  ModelBuilder b;
  b.Embroidery(10, 10);
  // The colour shows its entry: 9 gives 0x090909 and 16 gives 0x101010.
  for (int c = 1; c <= 16; ++c) b.AddColor(c, "CUS", std::to_string(c), 0x010101 * c);
  b.Stitch(0, 0, 9).Stitch(20, 0, 9).Stitch(40, 0, 16);
  OneBasedList<std::int16_t> blocks;
  // The blocks name all sixteen entries; the writer has to reduce them to the two that have
  // stitches.
  for (int n = 1; n <= 16; ++n) blocks.Add(static_cast<std::int16_t>(n));
  ASSERT_EQ(WriteDSTFile(b.Build(), blocks, path_, CompanionPolicy::kReplace), kStageIdle);
  const std::string file = ReadWholeFile(path_);
  // CO counts thread changes and the worksheet counts threads, so the same design gives 1 here and
  // 2 there.
  EXPECT_EQ(file.substr(31, 7), "CO:  1\r");
  EXPECT_EQ(ReadWholeFile(folder_.File("rose.edr")), ByteBuilder().I32(0x090909).I32(0x101010).Data());
  EXPECT_NE(ReadWholeFile(folder_.File("rose.txt")).find("Number of colors used in sewout: 2 "), std::string::npos);
}

TEST_F(CompanionWriter, ThrowingEncoderWritesNothing) {
  ByteBuilder().Text("old design").WriteTo(path_);
  // The exception does not leave WriteWithCompanions; it comes back as the stage at which the
  // export stopped.
  EXPECT_EQ(WriteWithCompanions(
                path_, []() -> std::string { throw std::runtime_error("no"); },
                [&] { return BuildColorCompanions(Rose(), Blocks({1}), path_, false); }),
            kStageWriting);
  EXPECT_EQ(ReadWholeFile(path_), "old design");
  EXPECT_FALSE(fs::exists(folder_.File("rose.edr")));
}

}  // namespace
