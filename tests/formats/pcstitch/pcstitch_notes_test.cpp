// Notes: RTF made plain, numbered texts, and the fabric names.
#include "formats/pcstitch/pcstitch_notes.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch_finish.h"
#include "services/language_texts.h"
#include "pcstitch_test_support.h"

namespace {

using PCStitchNotes = PCStitchTest;

// The font and colour tables vanish with their groups, the raw line breaks of the source count for
// nothing, and the blank that ends a control word is swallowed with it, so "\f0 Hello" leaves
// "Hello".
TEST(PCStitchRtf, TheExampleLosesItsControlWordsAndGroups) {
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}\r\n"
                          "{\\colortbl ;\\red255\\green0\\blue0;}\r\n\\f0 Hello\\par World}";
  EXPECT_EQ(StripPCStitchRtf(rtf), "Hello\r\nWorld");
}

TEST(PCStitchRtf, Cases) {
  const struct {
    const char* rtf;
    const char* plain;
  } cases[] = {
      {"{\\rtf1 caf\\'e9}", "caf\xC3\xA9"},                  // 0xE9 in Windows-1252
      {"{\\rtf1 \\'80 and \\'9f}", "\xE2\x82\xAC and \xC5\xB8"},
      {"{\\rtf1 a\\tab b}", "a b"},
      {"{\\rtf1 a\\pard b}", "ab"},                           // only words ending in par break
      {"{\\rtf1 a\\sectpar b}", "a\r\nb"},
      {"{\\rtf1 a\\b{\\i b}c}", "ac"},                        // a word ended by "{"
      {"{\\rtf1 \\'zz.}", " ."},                              // no digits: NUL, later a blank
      {"{\\rtf1 x\\'4", "x\x04"},                             // one digit at the end
      {"{\\rtf1 x\\", "x"},
      {"{\\rtf1 line\r\nbreaks\r\n}", "linebreaks"},
      {"{\\rtf1 ends {\\*\\group", "ends "},                  // ends inside a nested group
      {"{\\rtf1 ends}}}}", "ends"},
  };
  for (const auto& c : cases) {
    std::string plain = StripPCStitchRtf(c.rtf);
    // The expected text is a C string and ends at its first NUL, so a NUL in the result is turned
    // into a blank before the two are compared.
    for (char& ch : plain)
      if (ch == '\0') ch = ' ';
    EXPECT_EQ(plain, c.plain) << c.rtf;
  }
  // Only text that begins with the lower-case RTF mark is treated as RTF; anything else comes back
  // unchanged, braces and backslashes included.
  EXPECT_EQ(StripPCStitchRtf("plain {\\rtf1 text}"), "plain {\\rtf1 text}");
  EXPECT_EQ(StripPCStitchRtf("{\\RTF1 x}"), "{\\RTF1 x}");
}

TEST(PCStitchRtf, LongNotes) {
  std::string rtf = "{\\rtf1 ";
  std::string expected;
  // Each round adds 11 characters of RTF and 8 of plain text, which takes the input past the range
  // of a 16-bit length.
  while (rtf.size() < 70000) {
    rtf += "stitch\\par ";
    expected += "stitch\r\n";
  }
  rtf += "}";
  EXPECT_EQ(StripPCStitchRtf(rtf), expected);
}

TEST(PCStitchNoteTexts, HeadingMarksAndLineBreaks) {
  Languages().LanguageTexts = ParseLanguageFile("6106\nText box %1:\n");
  EXPECT_EQ(FormatPCStitchNoteText(3, "Note: first\nsecond\r\nthird\n\n"),
            "Text box 3:\r\nfirst\r\nsecond\r\nthird");
  // Both marks and the outer blanks go, which leaves an empty note: the heading and its line break
  // remain.
  EXPECT_EQ(FormatPCStitchNoteText(1, "\r\n  Note:Note:  "), "Text box 1:\r\n");
}

TEST_F(PCStitchNotes, NumberedNotesFollowTheNotes) {
  pcs::Pattern p = SmallPattern();
  p.notes = {"Note: one", "", "two\nlines"};
  ASSERT_TRUE(Read(pcs::Build(p)));
  // The empty second note keeps its number and heading. The result starts with line breaks, so
  // trimming applies to the stored notes and not to the joined text.
  EXPECT_EQ(pattern_.PatternNotes,
            "\r\n\r\nText box 1:\r\none\r\n\r\nText box 2:\r\n\r\n\r\nText box 3:\r\ntwo\r\nlines");
  p.texts[1] = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World}";
  p.notes = {"a", "b"};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternNotes, "Hello\r\nWorld\r\n\r\nText box 1:\r\na\r\n\r\nText box 2:\r\nb");
}

TEST_F(PCStitchNotes, NotesMadePlainAtTheEnd) {
  const struct {
    std::string stored;
    std::string notes;
  } cases[] = {
      {"\r\nkept\r\n\r\n", "kept"},
      {std::string("a\0b", 3), "a b"},
      {"{\\rtf1 ends {\\*\\group", "ends"},
      {"{\\rtf1 " + std::string(40000, 'x') + "}", std::string(40000, 'x')},
  };
  // Reading adds to the RTF step: outer blanks and line breaks are trimmed and an embedded NUL
  // becomes a blank, so "ends " arrives here as "ends".
  for (const auto& c : cases) {
    pcs::Pattern p = SmallPattern();
    p.texts[1] = c.stored;
    ASSERT_TRUE(Read(pcs::Build(p)));
    EXPECT_EQ(pattern_.PatternNotes, c.notes);
  }
}

// Names need an exact colour: 0xFFFFFE is one off Bright White and has none. Two colours may share
// one name, as with Navy Blue.
TEST(PCStitchFabric, Names) {
  EXPECT_EQ(GetPCStitchFabricName(0xFFFFFF), "Bright White");
  EXPECT_EQ(GetPCStitchFabricName(0xA42835), "Navy Blue");
  EXPECT_EQ(GetPCStitchFabricName(0x650000), "Navy Blue");
  EXPECT_EQ(GetPCStitchFabricName(0x000000), "Black");
  EXPECT_EQ(GetPCStitchFabricName(0xC3D7E8), "Vintage");
  EXPECT_EQ(GetPCStitchFabricName(0xFFFFFE), "");
  EXPECT_EQ(GetPCStitchFabricName(-1), "");
}

TEST_F(PCStitchNotes, FabricColourNameAfterTheRead) {
  pcs::Pattern p = SmallPattern();
  p.fabric_colour = 0x650000;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.FabricColorName, "Navy Blue");
  // A colour without a name must give an empty text, not the name found by the read before.
  p.fabric_colour = 0x123456;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.FabricColorName, "");
}

}  // namespace
