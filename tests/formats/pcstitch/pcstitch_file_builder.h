#pragma once
// Writes PCStitch pattern files of versions 4 to 10 and border files field
// by field, the way the reader's layouts describe them, for the tests, the
// benchmarks and the fuzz seeds. Every field the reader passes over is written as zeros
// (blocks with a length as empty blocks) unless a test asks otherwise.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/byte_builder.h"

namespace pcs {

// One cell layer: the file's colour number (from 0) and stitch kind.
struct Layer {
  std::int32_t colour = 0;
  std::int32_t kind = 1;
};

// A run of cells down the block's columns; without layers it is written
// with the layer count -1 (an empty run) unless `layer_count` says
// otherwise.
struct Run {
  std::int32_t count = 1;
  std::vector<Layer> layers;
  std::optional<std::int32_t> layer_count;
};

struct BackStitch {
  std::int16_t x1 = 0, y1 = 0, p1 = 1, x2 = 0, y2 = 0, p2 = 9;
  std::int32_t colour = 0;
  std::int32_t style = 0;
};

// A French knot (with a style) or a bead.
struct Point {
  std::int16_t x = 0, y = 0, p = 5;
  std::int32_t colour = 0;
  std::int32_t style = -1;
};

struct Block {
  std::vector<Run> runs;
  std::vector<BackStitch> back_stitches;
  std::vector<Point> knots;
  std::vector<Point> beads;
};

struct Colour {
  std::string brand_code = "DMC";
  std::string number = "310";
  std::string brand_name = "DMC";
  std::int32_t source = 0;
  std::string name = "Black";
  std::array<std::int16_t, 3> rgb{0, 0, 0};
  bool blend = false;
  std::string blend_brand_code;
  std::string blend_number;
  std::string blend_name;
  std::array<std::int16_t, 3> blend_rgb{0, 0, 0};
  std::int32_t line_style = 1;
  std::int32_t knot_style = 0;
  std::string symbol_font = "PCStitch Symbols";
  std::int32_t symbol = 65;
  // In the file's order: full, half, quarter, petite, three-quarter, back
  // stitch.
  std::array<std::int32_t, 6> strands{0, 0, 0, 0, 0, 0};
  std::int16_t note_count = 0;  // version 8 sub-version 5: the note records
};

// A group member (versions 9 and 10): x, y, size, kind (13: no stitches).
struct GroupMember {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::int32_t kind = 1;
  Block block;
};

// A version 8 object member: x and the word v (y in the low 16 bits; upper
// bits set: no stitches).
struct Member8 {
  std::int32_t x = 0, v = 0, w = 0, h = 0;
  Block block;
};

struct Object {
  std::int32_t type = 1;  // 1 lettering, 4 group
  std::string font;
  std::int32_t x0 = 0, y0 = 0, w = 0, h = 0;
  Block block;                       // types other than 4 (versions 9, 10)
  std::vector<GroupMember> members;  // type 4 (versions 9, 10)
  std::vector<Member8> members8;     // version 8
};

struct ExtraBlock {
  std::int32_t x0 = 0, y0 = 0, w = 0, h = 0;
  Block block;
};

struct Pattern {
  char version = '9';  // the head's tenth character
  std::int32_t number = 90001;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::int32_t fabric_x = 14;
  std::int32_t fabric_y = 14;
  // Fabric name, notes, keywords, web page, copyright, author, title,
  // company.
  std::array<std::string, 8> texts;
  std::uint32_t fabric_colour = 0xFFFFFF;  // 0x00BBGGRR
  std::int16_t g = 0;
  std::int32_t table_count = 1;  // the header's n
  // In the file's order: full, half, quarter, petite, three-quarter, knot,
  // back stitch.
  std::array<std::int32_t, 7> default_strands{2, 2, 2, 2, 2, 1, 1};
  std::vector<Colour> colours;
  std::optional<std::int32_t> colour_count;  // written instead of the real count
  std::int16_t colour_list_flag = 0;          // f of the last colour (9, 10)
  std::int16_t colour_list_count = 0;         // m
  std::vector<std::string> notes;
  std::int32_t note_length = 0;  // version 8 sub-version 4: L
  std::optional<std::int32_t> width_check;  // sub-version 5's v; the width when unset
  Block block;
  std::vector<Object> objects;
  std::int16_t trailing = 0;  // -1: the extra blocks follow
  std::vector<ExtraBlock> extra_blocks;
};

// Version 4: a palette slot (colour -1 unused), a run of the two grid
// passes (cells and colour or form code), a back stitch in whole cells, a
// partial stitch laid over a cell (column and row from 0, colour from 0).
struct Slot4 {
  std::int32_t colour = -1;
  std::int16_t number = 0;
  std::string name;  // NUL-padded to 25 bytes
  std::int16_t symbol = 0;
};
struct Run4 {
  std::uint8_t count = 1;
  std::uint8_t value = 0;
};
struct BackStitch4 {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, colour = 0;
};
struct Overlay4 {
  std::int16_t column = 0, row = 0;
  std::uint16_t word = 0;
};

struct Pattern4 {
  bool leading_byte = false;  // the byte 4 instead of a head
  char version = '4';
  std::int16_t width = 1;
  std::int16_t height = 1;
  std::string notes;  // NUL-padded to 255 bytes
  std::vector<Slot4> slots;  // slots 1.., the rest unused
  std::vector<Run4> colour_runs;
  std::vector<Run4> form_runs;
  std::vector<BackStitch4> back_stitches;
  std::optional<std::int16_t> back_stitch_count;  // written instead of the real count
  std::vector<Overlay4> overlays;
};

// Versions 5 to 7.
struct Colour7 {
  std::string brand_code = "DMC";  // version 7
  std::string brand_name = "DMC";  // version 7
  std::string number = "310";
  std::string name = "Black";
  std::int32_t rgb = 0;
  std::string blend_brand_code;  // version 7
  std::string blend_brand_name;
  std::string blend_number;
  std::string blend_name;
  std::int32_t blend_rgb = -1;
  std::string symbol_font = "PCStitch 7";  // version 7
  std::uint8_t symbol = 65;
  std::int16_t cross_strands = 0;
  std::int16_t back_strands = 0;
  std::uint8_t line_style = 0;  // versions 6 and 7
  std::int16_t source = 1;      // version 7: the n of SourceFlag
};
struct Run7 {
  std::int16_t count = 1;
  std::uint16_t word = 0xFF00;
};
struct Partial7 {
  std::int16_t column = 1, row = 1;
  std::array<std::uint16_t, 4> words{0xFF00, 0xFF00, 0xFF00, 0xFF00};
};
// A knot (version 7: with its kind, 5 a bead); version 5's further knots
// use `kind` as the knot style code.
struct Knot7 {
  std::int16_t x = 1, y = 1;
  std::uint8_t index = 1;
  std::uint8_t kind = 0;
};
struct BackStitch7 {
  std::int16_t x1 = 1, y1 = 1, p1 = 1, x2 = 1, y2 = 1, p2 = 9;
  std::uint8_t index = 1;
  std::uint8_t style = 0;  // versions 6 and 7
};
struct Style5 {
  std::int16_t number = 1;
  std::uint8_t style = 0;
};

struct Pattern7 {
  char version = '7';
  std::int32_t number = 70022;
  std::int16_t width = 1;
  std::int16_t height = 1;
  std::int16_t fabric_x = 14;
  std::int16_t fabric_y = 14;
  std::int32_t fabric_colour = 0xFFFFFF;  // version 7
  // Author, copyright, title, fabric name, notes.
  std::array<std::string, 5> texts;
  std::string keywords;  // version 7
  std::string web_page;  // version 7
  std::int16_t default_cross = 0;  // version 7
  std::int16_t default_back = 0;   // version 7
  std::string symbol_font = "PCStitch 5";  // versions 5 and 6
  std::int16_t palette_kind = 1;            // version 6
  std::string palette_brand_name = "DMC";   // version 6
  std::string palette_brand_code = "DMC";   // version 6
  std::vector<Colour7> colours;
  std::optional<std::int16_t> colour_count;
  std::vector<Run7> runs;
  std::vector<Partial7> partials;
  std::vector<Knot7> knots;
  std::vector<BackStitch7> back_stitches;
  // Version 5: further knots and back-stitch styles; without them the file
  // ends after its back stitches. `knot_count_word` is written instead of
  // the further knots' count.
  bool version5_lists = true;
  std::optional<std::int32_t> knot_count_word;
  std::vector<Knot7> extra_knots;
  std::vector<Style5> styles;
};

// A border file around a pattern file's bytes.
struct Border {
  std::string head = "PCStitch Border File";
  std::int32_t number = 80202;
  std::string name = "Border";
  std::string pattern;
};

// The version 8 sub-version of a number, 0 for an unknown one.
int SubVersion(std::int32_t number);

// The whole file.
std::string Build(const Pattern& pattern);
std::string Build(const Pattern4& pattern);
std::string Build(const Pattern7& pattern);
std::string Build(const Border& border);

// The pieces, for tests that assemble files of their own.
void PutHead(ByteBuilder& out, char version);
void PutBlock(ByteBuilder& out, const Block& block);
void PutColour(ByteBuilder& out, const Colour& colour, int version, int sub_version, bool last,
               std::int16_t list_flag, std::int16_t list_count);

}  // namespace pcs
