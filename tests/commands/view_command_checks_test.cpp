// The file checks of the view commands and the symbol font choice.
#include "commands/view_command_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "kit/model_builder.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete before a check reads it.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(OpenableDocument, OnlyAPdfOfTheWorkFolderMayBeOpened) {
  TempFolder temp;
  const fs::path work = temp.Path() / "work";
  const fs::path outside = temp.Path() / "outside";
  fs::create_directories(work / "sub");
  fs::create_directories(outside);
  Write(work / "Pvf1.pdf", "%PDF-1.4\n");
  // The extension in capitals and another version after "%PDF-" must both be accepted.
  Write(work / "Upper.PDF", "%PDF-1.7\n");
  Write(work / "notes.txt", "%PDF-1.4\n");
  // On its way into a std::string this literal stops at its zero byte, so the file holds three
  // bytes.
  Write(work / "fake.pdf", "MZ\x90\x00");
  // Four bytes, one short of the "%PDF-" that the accepted files start with.
  Write(work / "short.pdf", "%PDF");
  Write(work / "sub" / "deep.pdf", "%PDF-1.4\n");
  Write(outside / "away.pdf", "%PDF-1.4\n");
  // The link's name ends in .pdf and its target starts with "%PDF-", so being a link that leads
  // out of the folder is what must refuse it.
  fs::create_symlink(outside / "away.pdf", work / "link.pdf");
  fs::create_directory(work / "folder.pdf");
  const struct {
    fs::path path;
    bool openable;
  } cases[] = {
      {work / "Pvf1.pdf", true},
      {work / "Upper.PDF", true},
      {work / "sub" / ".." / "Pvf1.pdf", true},
      {work / "notes.txt", false},       // "%PDF-" under another name
      {work / "fake.pdf", false},        // named .pdf, something else inside
      {work / "short.pdf", false},
      {work / "gone.pdf", false},
      {work / "sub" / "deep.pdf", false},  // not the work folder itself
      {outside / "away.pdf", false},
      {work / ".." / "outside" / "away.pdf", false},
      {work / "link.pdf", false},
      {work / "folder.pdf", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsOpenableDocument(c.path.string(), work.string()), c.openable) << c.path;
  // An empty work folder admits nothing, not even a document the table has just accepted.
  EXPECT_FALSE(IsOpenableDocument((work / "Pvf1.pdf").string(), ""));
}

TEST(FavoriteFolderFiles, OnlyARegularFileThatIsNoDotFileCounts) {
  TempFolder temp;
  const fs::path folders_only = temp.Path() / "a";
  fs::create_directories(folders_only / "inner");
  // The file lies one level down, so a search that descended into subfolders would wrongly count
  // it.
  Write(folders_only / "inner" / "x.pat", "x");
  const fs::path dot_files = temp.Path() / "b";
  fs::create_directories(dot_files);
  Write(dot_files / ".hidden", "x");
  const fs::path fifo = temp.Path() / "c";
  fs::create_directories(fifo);
  // An ASSERT, because without the pipe the folder would be empty and the check below would pass
  // without having met one.
  ASSERT_EQ(mkfifo((fifo / "pipe").c_str(), 0600), 0);
  const fs::path with_file = temp.Path() / "d";
  fs::create_directories(with_file);
  // A dot file beside a countable one: meeting it must not end the search, in whatever order the
  // folder is listed.
  Write(with_file / ".hidden", "x");
  Write(with_file / "rose.pat", "x");
  EXPECT_FALSE(FolderHoldsAFile(folders_only.string()));
  EXPECT_FALSE(FolderHoldsAFile(dot_files.string()));
  EXPECT_FALSE(FolderHoldsAFile(fifo.string()));  // and does not block on it
  EXPECT_FALSE(FolderHoldsAFile((temp.Path() / "missing").string()));
  EXPECT_TRUE(FolderHoldsAFile(with_file.string()));
}

TEST(SymbolFontChoice, ChangeTouchesTheSelectedEntryAndChangeAllEveryColourButTheFabric) {
  ModelBuilder builder;
  builder.Chart(4, 4);
  for (int i = 1; i <= 12; ++i) builder.AddColor(i, "DMC", std::to_string(300 + i), Color{i}).Symbol(i, 65, "Arial");
  PatternModel base = builder.Build();
  // The fabric's font differs from both "Arial" and "Cross", so a change that started at entry 0
  // would show.
  base.Palette[0].SymbolFont = "Fabric";

  PatternModel all = base;
  // Answer 2 is change all; it works with entry 0, so it needs no selected row.
  EXPECT_TRUE(ApplySymbolFontChoice(all, 2, "Cross", 0));
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(all.Palette[static_cast<std::size_t>(i)].SymbolFont, "Cross");
  EXPECT_EQ(all.Palette[0].SymbolFont, "Fabric");

  PatternModel one = base;
  EXPECT_TRUE(ApplySymbolFontChoice(one, 1, "Cross", 5));
  for (int i = 1; i <= 12; ++i)
    EXPECT_EQ(one.Palette[static_cast<std::size_t>(i)].SymbolFont, i == 5 ? "Cross" : "Arial");

  // No selected row (an empty colour key) changes nothing; Cancel neither.
  for (const auto& [answer, entry] : {std::pair{1, 0}, std::pair{1, 13}, std::pair{0, 5}}) {
    PatternModel p = base;
    ApplySymbolFontChoice(p, answer, "Cross", entry);
    // Starts at 0 because the pair {1, 0} could otherwise change the fabric unnoticed; 13 is one
    // past the twelve colours.
    for (int i = 0; i <= 12; ++i)
      EXPECT_EQ(p.Palette[static_cast<std::size_t>(i)].SymbolFont, base.Palette[static_cast<std::size_t>(i)].SymbolFont);
  }
}

}  // namespace
