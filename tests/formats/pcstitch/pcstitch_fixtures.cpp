/*
 * Describes one small 3 x 2 chart for each supported PCStitch version and has the file builder
 * turn it into bytes, giving a list of file names and contents. Version9 is the base: Version10
 * and Version8 copy it and change what differs, so an edit there reaches them and the version 9
 * border too. Versions 4 and 5 to 7 have structures of their own. Cell runs must add up to the
 * area they cover, and colour numbers must fit the colour list beside them.
 */
#include "pcstitch_fixtures.h"

#include "pcstitch_file_builder.h"

namespace {

// Uses `brand` as both code and name. The strands are 2 for full, 1 for half and 1 for back
// stitches, with 0 for the other kinds.
pcs::Colour Colour(const char* brand, const char* number, const char* name, std::array<std::int16_t, 3> rgb,
                   std::int32_t symbol) {
  pcs::Colour c;
  c.brand_code = brand;
  c.brand_name = brand;
  c.number = number;
  c.name = name;
  c.rgb = rgb;
  c.symbol = symbol;
  c.strands = {2, 1, 0, 0, 0, 1};
  return c;
}

// Leaves the layer count unset, so a run without layers is written as an empty run.
pcs::Run Run(std::int32_t count, std::vector<pcs::Layer> layers) { return pcs::Run{count, std::move(layers), {}}; }

// Three colours: black, a red and white blend, and a white written "0".
std::vector<pcs::Colour> ThreeColours() {
  pcs::Colour blend = Colour("DMC", "321", "Red", {200, 16, 46}, 66);
  blend.blend = true;
  blend.blend_brand_code = "ANC";
  blend.blend_number = "1";
  blend.blend_name = "White";
  blend.blend_rgb = {255, 255, 255};
  blend.line_style = 2;
  blend.knot_style = 3;
  return {Colour("DMC", "310", "Black", {0, 0, 0}, 3), blend, Colour("DMC", "0", "White", {255, 255, 255}, 67)};
}

// Its runs cover 2 + 1 + 1 + 1 + 1 = 6 cells, exactly a 3 x 2 chart taken down the columns: the
// first column is one run of two cells, the second has a cell with two layers above an empty one,
// and the third has two single cells. Colours 0 to 2 are used, so the pattern needs all of
// ThreeColours.
pcs::Block SmallBlock() {
  pcs::Block block;
  block.runs = {Run(2, {{0, 1}}), Run(1, {{1, 41}, {2, 44}}), Run(1, {}), Run(1, {{1, 51}}), Run(1, {{2, 60}})};
  block.back_stitches = {{0, 0, 1, 2, 1, 9, 0, 0}, {1, 0, 5, 1, 1, 5, 1, 3}};
  // One knot has style -1 and the other a style of its own, so both cases are written.
  block.knots = {{1, 1, 5, 2, -1}, {0, 0, 0, 0, 2}};
  block.beads = {{2, 0, 3, 1, 0}};
  return block;
}

pcs::Pattern Version9() {
  pcs::Pattern p;
  p.version = '9';
  p.number = 90001;
  p.width = 3;
  p.height = 2;
  p.texts = {"Aida", "Plain notes\r\nin two lines", "roses", "www.example.com", "(c) 2024", "A. Stitcher",
             "Small roses", "Example Co"};
  p.fabric_colour = 0xF0FFFF;
  p.colours = ThreeColours();
  p.notes = {"Note: start in the middle", "Use two strands\nfor the crosses"};
  p.block = SmallBlock();
  pcs::Object lettering;
  lettering.font = "Script";
  lettering.x0 = 1;
  lettering.w = 1;
  lettering.h = 2;
  // Two runs of one cell fill the object's 1 x 2 area, the second cell empty.
  lettering.block.runs = {Run(1, {{0, 53}}), Run(1, {})};
  p.objects = {lettering, lettering};
  return p;
}

pcs::Pattern Version10() {
  pcs::Pattern p = Version9();
  // The head has a single character for the version, so 10 is written as 'A'.
  p.version = 'A';
  p.number = 100002;
  p.g = -1;
  p.table_count = 2;
  // Replaces the plain notes with RTF holding a font table, an escaped é (\'e9), a paragraph break
  // and a tab.
  p.texts[1] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Caf\\'e9 notes\\par second\\tab line}";
  p.notes = {};
  p.colour_list_flag = -1;
  p.colour_list_count = 2;
  pcs::Object group;
  group.type = 4;
  pcs::GroupMember member{0, 0, 2, 1, 1, {}};
  member.block.runs = {Run(2, {{2, 31}})};
  member.block.knots = {{0, 0, 9, 0, 5}};
  // The member of kind 13, which has no stitches, comes first, so a reader has to step over it
  // correctly to reach the 2 x 1 member with its run of two cells.
  group.members = {pcs::GroupMember{5, 5, 0, 0, 13, {}}, member};
  p.objects = {group};
  // Without -1 here the extra block below would not be announced to the reader.
  p.trailing = -1;
  pcs::ExtraBlock extra{2, 1, 1, 1, {}};
  extra.block.runs = {Run(1, {{0, 61}})};
  p.extra_blocks = {extra};
  return p;
}

// The number alone selects the sub-version. Fields that belong to just one of them, such as
// note_length and note_count, are set for all.
pcs::Pattern Version8(std::int32_t number) {
  pcs::Pattern p = Version9();
  p.version = '8';
  p.number = number;
  // The lowest byte is red: 0xA42835 is red 53, green 40, blue 164.
  p.fabric_colour = 0xA42835;
  p.note_length = 2;
  // Must match the number of notes, here the two taken over from Version9.
  p.colours.back().note_count = static_cast<std::int16_t>(p.notes.size());
  pcs::Object lettering;
  lettering.font = "Block";
  pcs::Member8 member{2, 1, 1, 1, {}};
  member.block.runs = {Run(1, {{1, 1}})};
  // In the first member v is 0x00020000: the low 16 bits give y = 0 and the set upper bits mean no
  // stitches. The second has v = 1, so y = 1, and its single cell needs one run of 1.
  lettering.members8 = {pcs::Member8{0, 0x00020000, 0, 0, {}}, member};
  p.objects = {lettering};
  return p;
}

pcs::Pattern4 Version4(bool leading_byte) {
  pcs::Pattern4 p;
  p.leading_byte = leading_byte;
  p.width = 3;
  p.height = 2;
  p.notes = "Start in the middle.";
  // The third slot stays unused, leaving a gap in the palette before White.
  p.slots = {pcs::Slot4{0x000000, 310, "Black", 65}, pcs::Slot4{0x2E10C8, 321, "Red", 66}, pcs::Slot4{},
             pcs::Slot4{0xFFFFFF, 0, "White", 67}};
  // Each pass must cover all 6 cells by itself, and the two break at different places: cell by
  // cell the colours are 0, 0, 255, 1, 3, 3 and the forms 0, 7, 0, 5, 9, 9.
  p.colour_runs = {{2, 0}, {1, 255}, {1, 1}, {2, 3}};
  p.form_runs = {{1, 0}, {1, 7}, {1, 0}, {1, 5}, {2, 9}};
  p.back_stitches = {{0, 0, 3, 0, 0}, {1, 1, 1, 2, 1}};
  p.overlays = {{1, 0, 0x0800}, {0, 0, 0x0601}};
  return p;
}

// Fills in the fields of all three versions whichever one is asked for. Any character other than
// '7' or '6' gets the version 5 number.
pcs::Pattern7 Version5To7(char version) {
  pcs::Pattern7 p;
  p.version = version;
  p.number = version == '7' ? 70022 : version == '6' ? 60001 : 50002;
  p.width = 3;
  p.height = 2;
  p.fabric_colour = 0xC6D5EA;
  p.texts = {"A. Stitcher", "(c) 2024", "Small roses", "Aida", "Plain notes"};
  p.keywords = "roses";
  p.web_page = "www.example.com";
  p.default_cross = 3;
  p.palette_kind = 2;
  pcs::Colour7 red;
  red.number = "321";
  red.name = "Red";
  red.rgb = 0x2E10C8;
  red.symbol = 66;
  red.cross_strands = 2;
  red.back_strands = 1;
  red.line_style = 2;
  red.blend_brand_code = "ANC";
  red.blend_brand_name = "Anchor";
  red.blend_number = "1";
  red.blend_name = "White";
  red.blend_rgb = 0xFFFFFF;
  // The first colour keeps every default and has no blend; the second sets the blend, strands and
  // line style.
  p.colours = {pcs::Colour7{}, red};
  // 2 + 1 + 1 + 2 = 6 cells, the full 3 x 2 chart.
  p.runs = {{2, 0x0101}, {1, 0x0902}, {1, 0xFF00}, {2, 0x0602}};
  p.partials = {{2, 1, {0x0902, 0x0C01, 0xFF00, 0xFF00}}};
  p.knots = {{4, 2, 1, 0}, {2, 2, 2, 5}, {3, 3, 2, 2}};
  p.back_stitches = {{1, 1, 1, 3, 2, 9, 1, 0}, {2, 1, 5, 2, 2, 5, 2, 4}};
  p.extra_knots = {{6, 4, 2, 3}};
  p.styles = {{2, 1}};
  return p;
}

}  // namespace

// The five version 8 entries differ only in their number, one for each sub-version, and the two
// version 4 entries only in how the file begins. Each border carries the number of the pattern it
// wraps.
std::vector<std::pair<std::string, std::string>> PCStitchFixtures() {
  return {
      {"version_9.pat", pcs::Build(Version9())},
      {"version_10.pat", pcs::Build(Version10())},
      {"version_8_01.pat", pcs::Build(Version8(80012))},
      {"version_8_02.pat", pcs::Build(Version8(80101))},
      {"version_8_03.pat", pcs::Build(Version8(80203))},
      {"version_8_04.pat", pcs::Build(Version8(80206))},
      {"version_8_05.pat", pcs::Build(Version8(80302))},
      {"version_4.pat", pcs::Build(Version4(false))},
      {"version_4_leading_byte.pat", pcs::Build(Version4(true))},
      {"version_5.pat", pcs::Build(Version5To7('5'))},
      {"version_6.pat", pcs::Build(Version5To7('6'))},
      {"version_7.pat", pcs::Build(Version5To7('7'))},
      {"border_7.bdr", pcs::Build(pcs::Border{"PCStitch Border File", 70022, "Roses", pcs::Build(Version5To7('7'))})},
      {"border_9.bdr", pcs::Build(pcs::Border{"PCStitch Border File", 90001, "Roses", pcs::Build(Version9())})},
  };
}
