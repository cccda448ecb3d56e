/*
 * Checks how knots, lines, beads, fonts and lettering of a Pattern Maker file reach a
 * PatternModel. A test describes a file as a PatternMakerFile, the fixture turns it into bytes and
 * runs ReadPatternMakerContent over them, and the test then looks at the model or only at whether
 * the read succeeded. Colours and fonts count from 0 in the file, while palette entries and the
 * model's stitch lists are used from 1, so an expected number is often one above the number
 * written. The rounding test calls the coordinate functions directly, and the last test patches
 * the finished bytes.
 */
#include "formats/patternmaker/pattern_maker_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_maker_file.h"
#include "model/main_state.h"
#include "pattern_maker_test_files.h"

namespace {

constexpr std::uint16_t k306 = 0x0306;
constexpr std::uint16_t kObjects407 = 0x0407;
// The high byte is the major version and the low byte the minor one in binary, so 5.16 is 0x0510
// and not 0x0516.
constexpr std::uint16_t kObjects516 = 0x0510;
// A 2 x 2 matrix for lettering that leaves points where they are.
constexpr std::array<std::int16_t, 4> kIdentity{1, 0, 0, 1};

class PatternMakerObjectsTest : public ::testing::Test {
 protected:
  // MainState() is shared by the whole process, so it is reset on both sides of a test to keep one
  // test's state out of the next.
  void SetUp() override { MainState() = MainWindowState{}; }
  void TearDown() override { MainState() = MainWindowState{}; }

  // A one-cell file of the version with the objects given.
  static PatternMakerFile WithObjects(std::uint16_t version, std::vector<PatternMakerObject> objects) {
    PatternMakerFile f;
    f.Version = version;
    f.GridCodes = {0x0000};
    // Version 0x040C takes the bare cell code, the others a word built by CodeWord. Code 0 makes
    // the cell a full cross of colour 1, which is why tests find kUsedByCells on Palette[1].
    f.GridBlocks = {{version == 0x040C ? 0x0000u : CodeWord(0)}};
    f.Objects = std::move(objects);
    return f;
  }
  static bool Read(const PatternMakerFile& f, PatternModel& m) {
    const std::string bytes = f.Bytes();
    return ReadPatternBytes(m, bytes, ReadPatternMakerContent);
  }
  // The model comes in by value so that a test can preset fields before the read. A failed read is
  // only recorded, as gtest's ASSERT macros can't be used in a function that returns a value, and
  // the test goes on with whatever the model holds.
  static PatternModel MustRead(const PatternMakerFile& f, PatternModel m = ModelBuilder().Build()) {
    EXPECT_TRUE(Read(f, m));
    return m;
  }
  // Tells only that the read was refused, not why, so a failing case should differ from a good one
  // in a single point. Several tests pair it with a nearby case that must succeed.
  static bool Fails(const PatternMakerFile& f) {
    PatternModel m = ModelBuilder().Build();
    return !Read(f, m);
  }
  // Mode 2 is a straight stitch whose ends are already in half cells.
  static PatternMakerGlyph Segment(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    PatternMakerGlyph g;
    g.Mode = 2;
    g.Segment = {x1, y1, x2, y2};
    return g;
  }
  // Mode 3 is a chain of points in a finer unit, scaled by 0.0666 to half cells; n points give n -
  // 1 stitches.
  static PatternMakerGlyph Outline(std::vector<std::pair<std::int16_t, std::int16_t>> points) {
    PatternMakerGlyph g;
    g.Mode = 3;
    g.Points = std::move(points);
    return g;
  }
  // The leading 1 is the flag that marks the part as present; a default part has 0 there. The
  // anchor (ax, ay) is taken off the glyphs' coordinates when they are drawn.
  static PatternMakerFontPart Part(std::int16_t ax, std::int16_t ay, std::vector<PatternMakerGlyph> glyphs) {
    return {1, ax, ay, std::move(glyphs), {}};
  }
  // A 5.16 file with the fonts and a lettering object of font 1 for each
  // set of its fields.
  static PatternMakerFile Lettered(std::vector<PatternMakerFont> fonts, std::vector<PatternMakerObject> objects) {
    PatternMakerFile f = WithObjects(kObjects516, std::move(objects));
    f.Fonts = std::move(fonts);
    return f;
  }
  // Copies the one-based list into a vector for whole comparisons, so BackStitches[1] becomes
  // element 0.
  static std::vector<BackStitch> Stitches(const PatternModel& m) { return {m.BackStitches.begin(), m.BackStitches.end()}; }
  static BackStitch Stitch(int x1, int y1, int x2, int y2, int colour = 1, int style = 0) {
    BackStitch b;
    b.X1 = static_cast<std::int16_t>(x1);
    b.Y1 = static_cast<std::int16_t>(y1);
    b.X2 = static_cast<std::int16_t>(x2);
    b.Y2 = static_cast<std::int16_t>(y2);
    b.ColorIndex = static_cast<std::uint8_t>(colour);
    b.Style = static_cast<std::uint8_t>(style);
    return b;
  }
};

TEST_F(PatternMakerObjectsTest, KnotsLinesAndBeads) {
  for (std::uint16_t version : {kObjects407, kObjects516}) {
    const PatternModel m = MustRead(WithObjects(
        version, {PatternMakerObject::Knot(3, 4, 0), PatternMakerObject::Line(1, 2, 3, 4, 1),
                  PatternMakerObject::Line(-5, 0, 5, 0, 254, 5), PatternMakerObject::Bead(6, 7, 254),
                  PatternMakerObject::Knot(1, 1, -1)}));
    // The knot of colour -1 is kept: it becomes colour 0, just as file colour 0 becomes 1 and 254
    // becomes 255.
    ASSERT_EQ(m.KnotCount(), 2);
    EXPECT_EQ(m.FrenchKnots[1], (PointStitch{3, 4, 1, 0}));
    EXPECT_EQ(m.FrenchKnots[2], (PointStitch{1, 1, 0, 0}));
    EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByCells | kUsedByKnots);
    EXPECT_EQ(Stitches(m), (std::vector<BackStitch>{Stitch(1, 2, 3, 4, 2), Stitch(-5, 0, 5, 0, 255)}));
    EXPECT_EQ(m.Palette[2].UsageFlags, kUsedByBackStitches);
    ASSERT_EQ(m.BeadCount(), 1);
    EXPECT_EQ(m.Beads[1], (PointStitch{6, 7, 255, 0}));
    EXPECT_EQ(m.Palette[255].UsageFlags, kUsedByBackStitches | kUsedByBeads);
    // Entry 0 is filled even without lettering and is not part of Count().
    EXPECT_EQ(m.NameTally[0].Name, "6105");
    EXPECT_EQ(m.NameTally.Count(), 0);
  }
}

TEST_F(PatternMakerObjectsTest, Version3LinesAreDoubledInTheirDefaultStyle) {
  PatternModel m = ModelBuilder().Build();
  // Set before the read because version 3 lines get their style from the colour, and the preset
  // has to survive the read.
  m.Palette[1].DefaultBackStitchStyle = 3;
  m = MustRead(WithObjects(k306, {PatternMakerObject::Line(1, 2, 3, 4, 0)}), m);
  EXPECT_EQ(Stitches(m), (std::vector<BackStitch>{Stitch(2, 4, 6, 8, 1, 3)}));
  // Doubling 16384 gives 32768, one more than 16 bits hold. Version 4.07 doesn't double, so the
  // same line is accepted there.
  EXPECT_TRUE(Fails(WithObjects(k306, {PatternMakerObject::Line(16384, 0, 0, 0, 0)})));
  EXPECT_FALSE(Fails(WithObjects(kObjects407, {PatternMakerObject::Line(16384, 0, 0, 0, 0)})));
}

TEST_F(PatternMakerObjectsTest, LineStyleComesFromTheFilesTable) {
  PatternMakerFile f = WithObjects(kObjects407, {PatternMakerObject::Line(0, 0, 2, 2, 0)});
  f.LineStyles = {{1, 3}};
  EXPECT_EQ(MustRead(f).BackStitches[1].Style, 1);
}

// An unknown type (a specialty stitch) ends the list as the end record does,
// and the model notes that stitches were left out.
TEST_F(PatternMakerObjectsTest, EndRecordAndUnknownTypesEndTheList) {
  for (std::int16_t end : {std::int16_t{3}, std::int16_t{0}, std::int16_t{7}, std::int16_t{-1}}) {
    PatternMakerFile f = WithObjects(kObjects407, {PatternMakerObject::Knot(1, 1, 0), PatternMakerObject::End(end),
                                            PatternMakerObject::Knot(2, 2, 0)});
    const PatternModel m = MustRead(f);
    EXPECT_EQ(m.KnotCount(), 1) << end;
    // Only type 3 is the regular end; 0, 7 and -1 stop the list at the same place but set the
    // flag.
    EXPECT_EQ(m.HasUnreadStitches, end != 3) << end;
  }
  // The header's count ends the list too, whatever follows.
  PatternMakerFile f = WithObjects(kObjects516, {PatternMakerObject::Knot(1, 1, 0), PatternMakerObject::Knot(2, 2, 0)});
  // Overrides the count written, while both knots stay in the data.
  f.ObjectCount = 1;
  EXPECT_EQ(MustRead(f).KnotCount(), 1);
  f.ObjectCount = 3;  // one object more than the file holds
  EXPECT_TRUE(Fails(f));
}

TEST_F(PatternMakerObjectsTest, ColoursBeyondThePaletteFail) {
  // One past each end of the range: 255 would be palette entry 256 and -2 would be entry -1. The
  // nearest good values, 254 and -1, are read in KnotsLinesAndBeads.
  for (const PatternMakerObject& o :
       {PatternMakerObject::Knot(1, 1, 255), PatternMakerObject::Knot(1, 1, -2), PatternMakerObject::Bead(1, 1, 255),
        PatternMakerObject::Line(0, 0, 1, 1, 300), PatternMakerObject::Line(0, 0, 1, 1, -2)})
    EXPECT_TRUE(Fails(WithObjects(kObjects407, {o}))) << o.Type;
}

TEST_F(PatternMakerObjectsTest, LetteringRepeatsItsMiddlePart) {
  PatternMakerFont font;
  font.Name = "Block";
  // This part's anchor moves only its own glyphs: (1, 1) to (1, 3) less (1, 1) is (0, 0) to (0,
  // 2). The anchors of the later parts are also added to the running offset, once per repeat for
  // the middle part.
  font.Parts[0] = Part(1, 1, {Segment(1, 1, 1, 3)});
  font.Parts[1] = Part(4, 0, {Segment(4, 0, 5, 0)});
  font.Parts[2] = Part(2, 7, {Segment(2, 7, 2, 8)});
  const PatternModel m =
      MustRead(Lettered({font}, {PatternMakerObject::Lettering(0, 100, 200, kIdentity, 2, 0)}));
  // Each part from its own anchor: part 1 at (0, 0), part 2 at (4, 0) and
  // (8, 0), part 3 at (8 + 2, 0 + 7).
  EXPECT_EQ(Stitches(m), (std::vector<BackStitch>{Stitch(100, 200, 100, 202), Stitch(104, 200, 105, 200),
                                                  Stitch(108, 200, 109, 200), Stitch(110, 207, 110, 208)}));
  EXPECT_EQ(m.Palette[1].UsageFlags, kUsedByCells | kUsedByBackStitches);

  // Without part 3 its flag is 0 and nothing follows part 2.
  font.Parts[2] = {};
  // With a repeat count of 0 the middle part is left out too, so only part 1 is drawn.
  const PatternModel two = MustRead(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0)}));
  EXPECT_EQ(Stitches(two), (std::vector<BackStitch>{Stitch(0, 0, 0, 2)}));
}

TEST_F(PatternMakerObjectsTest, TransformMirrorsAboutThePosition) {
  PatternMakerFont font;
  font.Name = "Block";
  // The segment and the outline describe the same stitch in their two units, so they must agree
  // under every matrix. The end (3, 1) becomes (-3, 1) with x negated and (1, 3) with the axes
  // swapped, before the position (50, 60) is added.
  font.Parts[0] = Part(0, 0, {Segment(0, 0, 3, 1), Outline({{0, 0}, {45, 15}})});
  const PatternModel m =
      MustRead(Lettered({font}, {PatternMakerObject::Lettering(4, 50, 60, kIdentity, 0, 0),
                                 PatternMakerObject::Lettering(4, 50, 60, {-1, 0, 0, 1}, 0, 0),
                                 PatternMakerObject::Lettering(4, 50, 60, {0, 1, 1, 0}, 0, 0)}));
  // 45 and 15 become 2.997 and 0.999 half cells.
  EXPECT_EQ(Stitches(m), (std::vector<BackStitch>{Stitch(50, 60, 53, 61, 5), Stitch(50, 60, 53, 61, 5),
                                                  Stitch(50, 60, 47, 61, 5), Stitch(50, 60, 47, 61, 5),
                                                  Stitch(50, 60, 51, 63, 5), Stitch(50, 60, 51, 63, 5)}));
}

TEST_F(PatternMakerObjectsTest, Rounding) {
  // Segments: nearest, ties to even.
  EXPECT_EQ(SegmentCoordinate(0, 2.5f), 2);
  EXPECT_EQ(SegmentCoordinate(0, 3.5f), 4);
  // The sum is rounded, not the offset alone: 1 + 1.5 = 2.5 gives 2, whereas rounding 1.5 first
  // would give 3.
  EXPECT_EQ(SegmentCoordinate(1, 1.5f), 2);
  EXPECT_EQ(SegmentCoordinate(0, -2.5f), -2);
  EXPECT_EQ(SegmentCoordinate(10, 0.4f), 10);
  // Outlines: plus 0.5, rounded down.
  EXPECT_EQ(OutlineCoordinate(0, 2.5f), 3);
  EXPECT_EQ(OutlineCoordinate(0, 3.5f), 4);
  EXPECT_EQ(OutlineCoordinate(0, -2.5f), -2);
  // -2.6 + 0.5 = -2.1, which goes down to -3; cutting off the fraction would give -2.
  EXPECT_EQ(OutlineCoordinate(0, -2.6f), -3);
  EXPECT_EQ(OutlineCoordinate(10, 0.4f), 10);
  EXPECT_THROW(SegmentCoordinate(32767, 0.6f), FieldError);
  EXPECT_THROW(OutlineCoordinate(-32768, -0.6f), FieldError);
  // The range is checked after rounding: -32768.5 + 0.5 is exactly -32768 and fits, while -0.6
  // above ends at -32769.
  EXPECT_EQ(OutlineCoordinate(-32768, -0.5f), -32768);
}

TEST_F(PatternMakerObjectsTest, OutlinesTakeAtLeastSevenSlots) {
  PatternMakerFont font;
  font.Name = "Script";
  std::vector<std::pair<std::int16_t, std::int16_t>> nine;
  // Points 15 units apart lie just under one half cell apart, so the shortfall grows along the
  // chain but still rounds to whole numbers: 120 x 0.0666 = 7.992 gives 8.
  for (std::int16_t i = 0; i < 9; ++i) nine.emplace_back(static_cast<std::int16_t>(i * 15), 0);
  font.Parts[0] = Part(0, 0, {Outline({{0, 0}, {15, 0}, {30, 0}}), Outline(nine), Segment(0, 0, 0, 9)});
  const PatternMakerFile f = Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0)});
  const PatternModel m = MustRead(f);
  // The segment read after the outlines is drawn first, then 2 stitches of
  // the first outline and 8 of the second.
  ASSERT_EQ(m.BackStitchCount(), 11);
  EXPECT_EQ(m.BackStitches[1], Stitch(0, 0, 0, 9));
  EXPECT_EQ(m.BackStitches[3], Stitch(1, 0, 2, 0));    // 0.999 and 1.998 rounded
  EXPECT_EQ(m.BackStitches[11], Stitch(7, 0, 8, 0));   // 6.993 and 7.992 rounded
  // An outline of 3 points is written in 7 slots, the next mode word after them.
  ByteBuilder seven;
  seven.I16(3).I16(0).I16(0).I16(15).I16(0).I16(30).I16(0);
  // Four filler slots make up the seven. A reader that skipped only the three real points would
  // take 0x5555 for the next mode.
  for (int slot = 3; slot < 7; ++slot) seven.I16(0x5555).I16(0x5555);
  seven.I16(3);
  EXPECT_NE(f.Tail().find(seven.Data()), std::string::npos);

  PatternMakerGlyph negative = Outline({});
  // Overrides the point count written. The read fails although no lettering uses the font, since
  // fonts are read before they are needed.
  negative.PointCount = -1;
  font.Parts[0] = Part(0, 0, {negative});
  EXPECT_TRUE(Fails(Lettered({font}, {})));
}

TEST_F(PatternMakerObjectsTest, PartsKeepFiftySegmentsAndFiftyOutlines) {
  PatternMakerFont font;
  font.Name = "Many";
  std::vector<PatternMakerGlyph> glyphs;
  for (std::int16_t i = 0; i < 51; ++i) glyphs.push_back(Segment(i, 0, i, 1));
  for (std::int16_t i = 0; i < 51; ++i) glyphs.push_back(Outline({{0, i}, {15, i}}));
  // Placed at x = 200 so that it would stand out if it were kept. Glyphs over the limit still have
  // to be read past, or the data after them would be misread.
  glyphs.push_back(Segment(200, 0, 200, 1));
  font.Parts[0] = Part(0, 0, glyphs);
  const PatternModel m = MustRead(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0)}));
  // 50 segments (the 51st and the one after the outlines are passed over),
  // then 50 outlines of one stitch each.
  ASSERT_EQ(m.BackStitchCount(), 100);
  EXPECT_EQ(m.BackStitches[50], Stitch(49, 0, 49, 1));
  EXPECT_EQ(m.BackStitches[100].Y1, 3);  // point y 49 x 0.0666
}

TEST_F(PatternMakerObjectsTest, ModeThatEndsAPart) {
  PatternMakerFont font;
  font.Name = "Short";
  PatternMakerGlyph end;
  end.Mode = 4;
  font.Parts[0] = Part(0, 0, {Segment(0, 0, 1, 1), end});
  // Mode 4 has to win over this count, otherwise the reader would take part 2's flag and anchor
  // for more glyphs.
  font.Parts[0].EntryCount = 5;  // the count claims more entries than the part holds
  font.Parts[1] = Part(0, 0, {Segment(5, 5, 6, 6)});
  const PatternModel m = MustRead(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 1, 0)}));
  // The part's flag and data after the mode word are read as part 2.
  EXPECT_EQ(Stitches(m), (std::vector<BackStitch>{Stitch(0, 0, 1, 1), Stitch(5, 5, 6, 6)}));
}

TEST_F(PatternMakerObjectsTest, PaddingAfterAFont) {
  for (int padding : {0, 12, 24}) {
    PatternMakerFont first;
    first.Name = "First";
    first.Parts[0] = Part(0, 0, {Segment(0, 0, 1, 0)});
    first.Padding = padding;
    PatternMakerFont second = first;
    second.Name = "Second";
    second.Parts[0] = Part(0, 0, {Segment(0, 0, 2, 0)});
    // The lettering uses the second font, so a wrong skip over the first font's padding would show
    // in the name or the stitch.
    const PatternModel m = MustRead(
        Lettered({first, second}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 1)}));
    // Only the font that lettering uses is tallied, not "First".
    ASSERT_EQ(m.NameTally.Count(), 1) << padding;
    EXPECT_EQ(m.NameTally[1].Name, "Second");
    EXPECT_EQ(m.BackStitches[1], Stitch(0, 0, 2, 0));
  }
  // The last font at the end of the data, with no objects after it.
  PatternMakerFont last;
  last.Name = "Last";
  PatternMakerFile f = Lettered({last}, {});
  EXPECT_EQ(MustRead(f).NameTally[0].Name, "6105");
  // Padding that would run past the end fails.
  last.Padding = 5;
  EXPECT_TRUE(Fails(Lettered({last}, {})));
}

TEST_F(PatternMakerObjectsTest, FontsAreCountedByName) {
  PatternMakerFont block;
  block.Name = "Block";
  block.Parts[0] = Part(0, 0, {Segment(0, 0, 1, 0)});
  PatternMakerFont script;
  script.Name = "Script";
  script.Parts[0] = Part(0, 0, {Outline({{0, 0}, {15, 0}})});
  const PatternModel m = MustRead(Lettered(
      {block, script}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0),
                        PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 1),
                        PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0),
                        PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 1)}));
  ASSERT_EQ(m.NameTally.Count(), 2);
  EXPECT_EQ(m.NameTally[0].Name, "6105");
  EXPECT_EQ(m.NameTally[1], (NameTallyEntry{2, "Block"}));
  // The font with an outline is tallied with a byte of 1 after its name; Block, made of segments
  // only, keeps its bare name.
  EXPECT_EQ(m.NameTally[2], (NameTallyEntry{2, "Script\x01"}));
}

TEST_F(PatternMakerObjectsTest, LetteringFailures) {
  PatternMakerFont font;
  font.Name = "Block";
  font.Parts[0] = Part(0, 0, {Segment(0, 0, 1, 0)});
  font.Parts[1] = Part(30000, 0, {Segment(0, 0, 1, 0)});
  // Files before version 5 have no fonts.
  EXPECT_TRUE(Fails(WithObjects(kObjects407, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 0)})));
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, 1)})));
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 0, -1)})));
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, -1, 0)})));
  // Colour 255 would be palette entry 256.
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0x00FF, 0, 0, kIdentity, 0, 0)})));
  // Coordinates beyond 16 bits: the offset, the transform, the position.
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 2, 0)})));
  // One repeat puts the offset at 30000, which fits; the second would take it to 60000, beyond
  // 32767.
  EXPECT_FALSE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 1, 0)})));
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 32767, 0, kIdentity, 0, 0)})));
  // x = 1 times 32767 is still in range, and adding the position 1 makes 32768. With position 0
  // below, the same matrix passes.
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 1, 0, {32767, 0, 0, 1}, 0, 0)})));
  EXPECT_FALSE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, {32767, 0, 0, 1}, 0, 0)})));
  font.Parts[1] = Part(20000, 0, {});  // a part without stitches moves all the same
  // The offset is checked even where nothing is drawn: two repeats reach 40000, one stays at
  // 20000.
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 2, 0)})));
  EXPECT_FALSE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 1, 0)})));
}

TEST_F(PatternMakerObjectsTest, LetteringStopsAtTheLimitOfBackStitches) {
  PatternMakerFont font;
  font.Name = "Dense";
  std::vector<PatternMakerGlyph> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(Segment(0, 0, 1, 1));
  font.Parts[1] = Part(0, 0, fifty);
  // Repeats of the 50-stitch part that reach the limit exactly. This needs the limit to be a
  // multiple of 50 and the quotient to fit the 16-bit repeat count.
  const int under = kMaxLetteringStitches / 50;
  EXPECT_EQ(MustRead(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity,
                                                                      static_cast<std::int16_t>(under), 0)}))
                .BackStitchCount(),
            kMaxLetteringStitches);
  // The limit covers the back stitches already in the model, so a single line before the lettering
  // pushes the total one over.
  EXPECT_TRUE(Fails(Lettered(
      {font}, {PatternMakerObject::Line(0, 0, 1, 1, 0),
               PatternMakerObject::Lettering(0, 0, 0, kIdentity, static_cast<std::int16_t>(under), 0)})));
  EXPECT_TRUE(Fails(Lettered({font}, {PatternMakerObject::Lettering(0, 0, 0, kIdentity, 32767, 0)})));
}

TEST_F(PatternMakerObjectsTest, DamagedFontTablesFail) {
  PatternMakerFont font;
  font.Name = "Block";
  font.Parts[0] = Part(0, 0, {Segment(0, 0, 1, 0)});
  PatternMakerFile f = Lettered({font}, {});
  const std::string bytes = f.Bytes();
  // Where the tail starts, plus 26 bytes, is the font count. The check below stops the test if the
  // layout moves, before the wrong bytes are patched.
  const std::size_t count = f.Bytes().size() - f.Tail().size() + 16 + 4 + 4 + 2;
  ASSERT_EQ(bytes.substr(count, 2), ByteBuilder().I16(1).Data());
  // A negative count, one font more than the table holds, and the largest 16-bit value.
  for (std::int16_t n : {std::int16_t{-1}, std::int16_t{2}, std::int16_t{32767}}) {
    std::string damaged = bytes;
    damaged.replace(count, 2, ByteBuilder().I16(n).Data());
    PatternModel m = ModelBuilder().Build();
    EXPECT_FALSE(ReadPatternBytes(m, damaged, ReadPatternMakerContent)) << n;
  }
  // Unlike the short part in ModeThatEndsAPart, this one has no mode 4 to stop the reader before a
  // count that is too high.
  for (std::int16_t entries : {std::int16_t{-1}, std::int16_t{30000}}) {
    font.Parts[0].EntryCount = entries;
    EXPECT_TRUE(Fails(Lettered({font}, {}))) << entries;
  }
}

}  // namespace
