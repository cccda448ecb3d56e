/*
 * Checks how a language file becomes a sorted list of keyed texts and how GetText turns an entry
 * into the string shown. Most cases pass file contents through ParseLanguageFile into the global
 * language state, which GetText then reads; the LoadLanguage and ListLanguages cases work on real
 * files in a temporary folder. GetText also depends on the setting ShwHKeys, and LoadLanguage both
 * reads and rewrites the setting Language, so the cases set these before they call.
 */
#include "services/language_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// Installs the given entries as the loaded language.
void UseTexts(std::string_view file) {
  Languages().LanguageTexts = ParseLanguageFile(file);
  // A LoadLanguage case that finds no file leaves this flag set, and it is global.
  Languages().LanguageFileMissing = false;
}

// Plain pairs can be compared with a literal list in one step.
std::vector<std::pair<int, std::string>> Entries(std::string_view file) {
  std::vector<std::pair<int, std::string>> out;
  for (const LanguageText& t : ParseLanguageFile(file)) out.emplace_back(t.key, t.text);
  return out;
}

using Entry = std::pair<int, std::string>;

TEST(LanguageFile, KeyLinesCommentsAndLineFeeds) {
  // A key line is four hex digits in either case, with spaces or a carriage return allowed around
  // them. A tab is not: "7603" with a tab becomes the second text line of 760A. Text before the
  // first key is dropped.
  EXPECT_EQ(Entries("junk before\n7601\r\nOne\n  7602  \nTwo\n760a\nThree\n7603\t\n"),
            (std::vector<Entry>{{0x7601, "One"}, {0x7602, "Two"}, {0x760A, "Three\n7603\t"}}));
  // A line of \N or \n adds one line feed itself, and the next text line adds its separator as
  // usual, so entry 2 starts with two feeds. Comment lines and blank lines add nothing, which
  // leaves A and B one feed apart. The last entry needs no line feed at its end.
  EXPECT_EQ(Entries("0001\nFirst\n\\N\nSecond\n0002\n\\n\nNext\n0003\nA\n;comment\n\nB\n1234\nC"),
            (std::vector<Entry>{{1, "First\n\nSecond"}, {2, "\n\nNext"}, {3, "A\nB"}, {0x1234, "C"}}));
  EXPECT_EQ(Entries("0005\n   padded text   \n"), (std::vector<Entry>{{5, "padded text"}}));
  EXPECT_TRUE(Entries("no key line at all\n").empty());
}

TEST(LanguageFile, LongLinesAreReadIn256BytePieces) {
  // The first piece takes the 255 letters and the space, 256 bytes in all. Trimming then drops the
  // space, and the other 44 bytes are joined as a line of their own.
  const std::string line = std::string(255, 'a') + " " + std::string(44, 'b');
  const auto entries = Entries("0001\n" + line + "\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].second, std::string(255, 'a') + "\n" + std::string(44, 'b'));
}

TEST(LanguageFile, EntriesAreSortedAndDuplicatesKept) {
  const auto entries = Entries("7FFF\nz\n0010\nb\n0010\na\n00ff\nc\n");
  // Both entries for 0010 must survive; which of the two comes first is left open.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].first, 0x0010);
  EXPECT_EQ(entries[1].first, 0x0010);
  EXPECT_EQ(entries[2].first, 0x00FF);
  EXPECT_EQ(entries[3].first, 0x7FFF);
}

TEST(LanguageFile, EntriesAreWindows1252) {
  // E9 becomes two UTF-8 bytes and 80 becomes the three of the euro sign. In Latin-1 the byte 80
  // would be a control character, so it tells the two code pages apart.
  EXPECT_EQ(Entries(ByteBuilder().Text("0001\nCaf").U8(0xE9).Bytes(std::string_view(" \x80")).Data())[0].second,
            "Caf\xC3\xA9 \xE2\x82\xAC");
}

class GetTextTest : public testing::Test {
 protected:
  // One case switches the setting off, so it is set again before each test.
  void SetUp() override { Setting().ShwHKeys = true; }
};

TEST_F(GetTextTest, ParametersAndChoices) {
  // In "@1(a,b)" the number picks the parameter and its value picks the text: the second for
  // values above 1, else the first. So 3 and 1.5 give "files" while 0 and 1 give "file". An empty
  // parameter fills in nothing, and both its %1 and its choice stay in the text.
  UseTexts("0001\n%1 file@1(,s)\n0002\n@2(x,y) and @1(u,v)\n0003\n[%1|%2|%3|%4]\n0004\n@1(a)b,c)\n");
  EXPECT_EQ(GetText(1, "1"), "1 file");
  EXPECT_EQ(GetText(1, "3"), "3 files");
  EXPECT_EQ(GetText(1, "0"), "0 file");
  EXPECT_EQ(GetText(1, "1.5"), "1.5 files");
  EXPECT_EQ(GetText(1, ""), "%1 file@1(,s)");
  EXPECT_EQ(GetText(1, " 5"), "5 files");
  EXPECT_EQ(GetText(2, "1", "5"), "y and u");
  EXPECT_EQ(GetText(3, "a", "", "c", "d"), "[a|%2|c|d]");
  EXPECT_EQ(GetText(4, "2"), "@1(a)b,c)");  // ")" before "," is no choice

  // Long texts, as lines of a file joined: many openings that are no
  // choice, then one that is.
  std::string openings;
  // Each opening closes before a comma comes. Searching on from every one of them to the far comma
  // would make the work grow with the square of the length.
  for (int i = 0; i < 20000; ++i) openings += "@1()";
  // The entry is added directly because ParseLanguageFile would cut such a line into 256-byte
  // pieces with line feeds between them.
  Languages().LanguageTexts.Clear();
  Languages().LanguageTexts.Add({1, openings + "@1(x,y)"});
  EXPECT_EQ(GetText(1, "2"), openings + "y");
  // Many different choices: the first few hundred are resolved, the work
  // stays linear in the text and the rest stand as they are.
  std::string choices;
  // The running number makes every choice different, so resolving one cannot settle the others by
  // a plain replacement.
  for (int i = 0; i < 20000; ++i) choices += "@1(a" + std::to_string(i) + ",b)";
  Languages().LanguageTexts.Clear();
  Languages().LanguageTexts.Add({1, choices});
  const std::string resolved = GetText(1, "2");
  EXPECT_EQ(resolved.substr(0, 6), "bbbbbb");
  EXPECT_EQ(resolved.substr(resolved.size() - 12), "@1(a19999,b)");
}

TEST_F(GetTextTest, References) {
  // A reference is @ and four hex digits. Entry 3 names itself, 4 and 5 name each other, and 9
  // does not exist.
  UseTexts("0001\nA @0002 Z\n0002\nmid\n0003\nx@0003\n0004\n<@0005>\n0005\n[@0004]\n0006\n%1\n0007\n@0009\n");
  EXPECT_EQ(GetText(1), "A mid Z");
  EXPECT_EQ(GetText(6, "a@0002b"), "a@0002b");  // a parameter is never resolved
  EXPECT_EQ(GetText(7), "0009?");
  // A text that refers to itself stops expanding instead of recursing.
  const std::string self = GetText(3);
  // The expansion stops with the last reference still written out, so the text ends in "@0003"
  // after a run of x.
  EXPECT_EQ(self.substr(0, 3), "xxx");
  EXPECT_EQ(self.substr(self.size() - 5), "@0003");
  const std::string loop = GetText(4);
  EXPECT_EQ(loop.front(), '<');
  EXPECT_LT(loop.size(), 200u);

  // Texts that each name another many times: the expansion stays bounded in
  // work and size instead of multiplying at every level.
  std::string fan_out;
  // With 50 references a level, full expansion would hold 50 * 50 * 50 = 125000 pieces after three
  // levels.
  for (int i = 0; i < 50; ++i) fan_out += "x@0001";
  UseTexts("0001\n" + fan_out + "\n");
  const std::string wide = GetText(1);
  EXPECT_LE(wide.size(), 64u * 1024u);
  EXPECT_EQ(wide.substr(0, 2), "xx");
}

TEST_F(GetTextTest, AmpersandsAndPadding) {
  UseTexts("0001\n&Open\n0002\nBlack && White\n0003\nA && B\n0004\n@0001 x\n");
  EXPECT_EQ(GetText(1), "&Open");
  // The first flag doubles every ampersand, for a place that would take a single one as a hot key
  // mark; the second puts a space on either side.
  EXPECT_EQ(GetText(1, "", "", "", "", true), "&&Open");
  EXPECT_EQ(GetText(3, "", "", "", "", true), "A &&&& B");
  EXPECT_EQ(GetText(1, "", "", "", "", false, true), " &Open ");
  // With hot keys hidden a single ampersand goes and a pair becomes one. The doubling flag still
  // wins over the setting, and a text reached by a reference is treated the same way.
  Setting().ShwHKeys = false;
  EXPECT_EQ(GetText(1), "Open");
  EXPECT_EQ(GetText(2), "Black & White");
  EXPECT_EQ(GetText(1, "", "", "", "", true), "&&Open");
  EXPECT_EQ(GetText(4), "Open x");
}

TEST_F(GetTextTest, MissingKeyGivesItsPlaceholder) {
  UseTexts("0001\nx\n");
  // The placeholder is the key as four hex digits with a question mark; the parameter plays no
  // part in it.
  EXPECT_EQ(GetText(0x0013, "p"), "0013?");
  EXPECT_EQ(GetText(0x7601), "7601?");
  UseTexts("");
  EXPECT_EQ(GetText(1), "0001?");
}

TEST(LoadLanguage, FallsBackToEnglishThenToNothing) {
  TempFolder folder;
  MainState().LanguagesFolder = folder.Path().string();
  ByteBuilder().Text("0001\nEnglish text\n0FFF\nen\n").WriteTo(folder.File("English.lng"));
  ByteBuilder().Text("0001\nTexte\n").WriteTo(folder.File("French.lng"));
  Setting().Language = "French";
  LoadLanguage();
  EXPECT_FALSE(Languages().LanguageFileMissing);
  EXPECT_EQ(GetText(1), "Texte");
  Setting().Language = "Klingon";
  LoadLanguage();
  // The fallback also rewrites the setting, so it names the file that was really loaded.
  EXPECT_EQ(Setting().Language, "English");
  EXPECT_EQ(GetText(text_key::kLanguageCode), "en");
  std::filesystem::remove(folder.File("English.lng"));
  Setting().Language = "Klingon";
  LoadLanguage();
  EXPECT_TRUE(Languages().LanguageFileMissing);
  // The texts of the load before must not survive a failed one: key 1 gives its placeholder again,
  // though the list holds one entry.
  ASSERT_EQ(Languages().LanguageTextCount(), 1);
  EXPECT_EQ(GetText(1), "0001?");
}

TEST(LoadLanguage, OnlyAPlainNameOfTheLanguagesFolderIsLoaded) {
  TempFolder folder;
  const std::filesystem::path languages = folder.Path() / "Languages";
  std::filesystem::create_directory(languages);
  MainState().LanguagesFolder = languages.string();
  ByteBuilder().Text("0001\nEnglish text\n").WriteTo((languages / "English.lng").string());
  // Files beside and above the languages folder that a path could reach.
  ByteBuilder().Text("0001\nOutside\n").WriteTo(folder.File("x.lng"));
  // These two names are what "." and ".." become once ".lng" is added, so a plain look for the
  // file would find them.
  ByteBuilder().Text("0001\nDot\n").WriteTo((languages / "..lng").string());
  ByteBuilder().Text("0001\nDot dot\n").WriteTo((languages / "...lng").string());
  // The name with a zero byte would end at "English" in a call that takes C strings, and
  // "sub/../English" leads back to the right file. Both must still be replaced by the plain name.
  for (const std::string& name : std::vector<std::string>{"../x", "..", ".", "sub/../English", "..\\x", std::string("English\0x", 9),
                                 folder.File("x")}) {
    Setting().Language = name;
    LoadLanguage();
    EXPECT_EQ(Setting().Language, "English") << name;
    EXPECT_EQ(GetText(1), "English text") << name;
  }
}

// Keeps the added texts in order and returns each one's index, as the interface asks; item data is
// ignored.
class RecordingList : public ItemList {
 public:
  void Clear() override { items.clear(); }
  int AddItem(const std::string& text) override {
    items.push_back(text);
    return static_cast<int>(items.size()) - 1;
  }
  void SetItemData(int, int) override {}
  std::vector<std::string> items;
};

TEST(ListLanguages, NamesEveryLanguageFile) {
  TempFolder folder;
  MainState().LanguagesFolder = folder.Path().string();
  ByteBuilder().Text("0001\nx\n").WriteTo(folder.File("English.lng"));
  ByteBuilder().Text("0001\nx\n").WriteTo(folder.File("French.lng"));
  ByteBuilder().Text("x").WriteTo(folder.File("notes.txt"));
  RecordingList list;
  // An entry from before must be gone afterwards, so the listing has to clear the list first.
  list.items = {"stale"};
  ListLanguages(list, "> ");
  // The order in which a folder gives its files is not fixed.
  std::sort(list.items.begin(), list.items.end());
  EXPECT_EQ(list.items, (std::vector<std::string>{"> English", "> French"}));
}

// Every key the program asks for has an English text.
TEST(EnglishLanguageFile, HasATextForEveryKey) {
  const std::string file = ReadWholeFile(ProgramFolder() / "Languages" / "English.lng");
  ASSERT_FALSE(file.empty());
  UseTexts(file);
  Setting().ShwHKeys = true;
  for (text_key::Key key : text_key::kAllTextKeys) {
    char digits[8];
    // This is the placeholder GetText gives for a missing key, so an equal result means there is
    // no text. Four digits, the mark and the end byte fit the eight bytes.
    std::snprintf(digits, sizeof digits, "%04X?", key);
    EXPECT_NE(GetText(key), digits) << "no text for key " << digits;
  }
  EXPECT_EQ(GetText(text_key::kLanguageCode), "en");
  // The status lines that take a bare percentage show it as one.
  for (text_key::Key key : {text_key::kStatusReading, text_key::kStatusCleaningUp, text_key::kStatusWritingStitches,
                            text_key::kStatusConvertingCrosses, text_key::kStatusConvertingBackStitches,
                            text_key::kStatusConvertingKnots, text_key::kStatusMarkingHiddenStitches}) {
    // With 50 as the parameter the line must end in a space, the number and the percent sign, with
    // nothing after them.
    const std::string line = GetText(key, "50");
    EXPECT_EQ(line.substr(line.size() - 4), " 50%") << line;
  }
}

}  // namespace
