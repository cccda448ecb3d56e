/*
 * Builds small embroidery files in memory for formats that store stitches as relative moves, and
 * flattens a pattern into points that can be compared. Record helpers return the bytes of one move
 * or code, callers join them in sewing order, and a file builder wraps the result in a header,
 * colour tables and offsets. Move and record counts are written as the caller gives them, so a
 * file can announce more than it holds.
 */
#include "move_file_fixtures.h"

#include "kit/byte_builder.h"
#include "model/pattern_model.h"

// Both steps must fit a signed byte. A dx of -128 gives the byte 0x80, which also starts the
// two-byte codes below: MovePair(-128, 1) is the same as 80 01.
std::string MovePair(int dx, int dy) {
  return ByteBuilder().I8(static_cast<std::int8_t>(dx)).I8(static_cast<std::int8_t>(dy)).Data();
}

std::string StxFile(std::string_view version, std::int32_t move_count, std::string_view records,
                    const std::vector<StxColor>& colors) {
  // The header fields add up to this: 3 + 4 + 13 + 4 + 4 + 4 + 4 = 36. A change to any of them
  // must change it too.
  constexpr std::int32_t kRecords = 36;
  // Without colours the offset stays 0 and no table is written. With 18 bytes of records it is 54.
  const std::int32_t table = colors.empty() ? 0 : kRecords + static_cast<std::int32_t>(records.size());
  ByteBuilder file;
  file.Bytes("STX").FixedText(version, 4).Zeros(13).I32(kRecords).Zeros(4).I32(table).I32(move_count);
  file.Bytes(records);
  if (!colors.empty()) {
    file.Zeros(2);
    for (const StxColor& color : colors) {
      file.Text8(color.Code).Text8(color.Name).U32(color.Rgb).Text8("unused").Zeros(12).I16(
          static_cast<std::int16_t>(color.SubRecords));
      // The loop must write as many sub-records as the count just stored, or the next colour would
      // start at the wrong byte.
      for (int i = 0; i < color.SubRecords; ++i) file.Zeros(6).Text8("a").Text8("bc").Zeros(4);
    }
  }
  return file.Data();
}

// No colour count is stored, and the end mark is not added here: the caller puts kXxxEnd last in
// the records.
std::string XxxFile(std::string_view records, const std::vector<std::uint32_t>& colors) {
  ByteBuilder file;
  file.Zeros(256).Bytes(records).Zeros(5);
  for (std::uint32_t color : colors) file.U32(color);
  return file.Data();
}

std::string XxxLongMove(int dx, int dy, std::uint8_t code) {
  return ByteBuilder().U8(code).I16(static_cast<std::int16_t>(dx)).I16(static_cast<std::int16_t>(dy)).Data();
}

// Built from a byte list because a plain string literal would be cut at its first zero byte when
// joined.
std::string XxxColorChange() { return ByteBuilder().Bytes({0x7F, 0x08, 0x00, 0x00}).Data(); }

std::string EmdFile(std::int32_t move_count, std::string_view records) {
  return ByteBuilder().Bytes("JEMD").Zeros(12).I32(move_count).Zeros(28).Bytes(records).Data();
}

// Steps are stored as magnitudes, dy before dx, with the signs in the flags: (0x80, -3, -5) gives
// E0 05 03.
std::string PsfRecord(std::uint8_t code, int dx, int dy) {
  std::uint8_t flags = code;
  if (dx < 0) flags |= 0x20;
  if (dy < 0) flags |= 0x40;
  return ByteBuilder().U8(flags).U8(static_cast<std::uint8_t>(dy < 0 ? -dy : dy))
      .U8(static_cast<std::uint8_t>(dx < 0 ? -dx : dx)).Data();
}

std::string PsfFile(std::int32_t record_count, std::string_view records, const std::vector<PsfColor>& colors,
                    const std::vector<std::uint8_t>& changes) {
  // 5 + 4 + 4 + 15 + 4 + 10 + 4 = 46, the first byte after the header, where the colour list is
  // placed.
  constexpr std::int32_t kColorList = 46;
  ByteBuilder list;
  list.Zeros(5).I16(static_cast<std::int16_t>(colors.size()));
  for (const PsfColor& color : colors)
    list.Zeros(5).Text16("Unknown").Text16(color.Name).Text16("16871").Zeros(12).U8(color.Red).U8(color.Green)
        .U8(color.Blue);
  ByteBuilder table;
  table.Zeros(2).I32(static_cast<std::int32_t>(changes.size()));
  for (std::uint8_t color : changes) table.Zeros(4).U32(color).Zeros(8);
  // The lists are built first because the header needs this offset, which depends on the length of
  // the colour names.
  const std::int32_t change_table = kColorList + static_cast<std::int32_t>(list.Size());

  ByteBuilder file;
  file.Bytes("V9.99").Zeros(4).I32(record_count).Zeros(15).I32(change_table).Zeros(10).I32(kColorList);
  file.Bytes(list.Data()).Bytes(table.Data());
  // Records start at byte 260, so header, colour list and change table together must not exceed
  // that.
  file.Zeros(260 - file.Size()).Bytes(records);
  return file.Data();
}

std::string ShvLongMove(int dx, int dy) {
  return ByteBuilder().Bytes({0x80, 0x01}).U16BE(static_cast<std::uint16_t>(dx))
      .U16BE(static_cast<std::uint16_t>(dy)).Data();
}

std::string ShvFile(std::string_view name, std::uint8_t picture_width, std::uint8_t picture_height,
                    const std::vector<ShvColor>& colors, std::string_view records, std::int16_t design_word) {
  // An odd height is padded to an even number of rows: 5 by 7 takes 5 * 8 / 2 = 20 bytes.
  const int rows = picture_height + picture_height % 2;
  ByteBuilder file;
  file.Zeros(86).Text8(name).U8(picture_width).U8(picture_height);
  // A picture of 0x11 nibbles, so a wrong size shows as a wrong colour count.
  file.Bytes(std::string(static_cast<std::size_t>(picture_width * rows / 2), '\x11')).Zeros(4);
  file.U8(static_cast<std::uint8_t>(colors.size())).I16(design_word).Zeros(16);
  for (const ShvColor& color : colors)
    file.U32BE(color.Length).U8(color.Thread).Zeros(5).U16BE(static_cast<std::uint16_t>(color.X))
        .U16BE(static_cast<std::uint16_t>(color.Y));
  file.Bytes(records);
  return file.Data();
}

// Adding up the moves from (0, 0) gives (1, 151) first, then (11, 151), (11, 161), (1, 161), (1,
// 156) and (31, 176), so the path comes near the second start but does not return to it.
std::string ShvByStitchLengths(std::uint32_t first_length, std::uint32_t second_length) {
  // The first long move leaves colour 1's start and arrives at colour 2's;
  // no later one meets colour 2's start again.
  return ShvFile("clover", 4, 2, {{2, 0, 0, first_length}, {41, 1, 151, second_length}},
                 ShvLongMove(1, 151) + MovePair(10, 0) + MovePair(0, 10) + MovePair(-10, 0) + MovePair(0, -5) +
                     ShvLongMove(30, 20) + MovePair(5, 5) + MovePair(5, -5) + MovePair(-5, 0));
}

std::vector<MoveFileFixture> MoveFileFixtures() {
  std::vector<MoveFileFixture> fixtures;
  // Two colours from the table, a jump code, a trailing colour change.
  fixtures.push_back({"stx", "two_colours.stx",
                      StxFile("1.10", 7,
                              MovePair(10, 20) + MovePair(5, 0) + MovePair(0, -10) + "\x80\x01" + "\x80\x04" +
                                  MovePair(20, 0) + MovePair(0, 5) + MovePair(-3, 0) + "\x80\x01",
                              {{"1147", "Light Blue", 0x00C08040, 1}, {"NO NAME", "NO NAME", 0x000000FF, 0}})});
  // More moves announced than held, no colour table.
  fixtures.push_back({"stx", "short_count.stx", StxFile("0.05", 9, MovePair(4, 4) + MovePair(8, 0) + MovePair(0, 8))});
  // The second colour change stands right before the end mark, with no stitch after it.
  fixtures.push_back({"xxx", "long_moves.xxx",
                      XxxFile("\x7F\x01" + MovePair(5, 5) + MovePair(10, 0) + XxxLongMove(200, -100) +
                                  MovePair(1, 1) + MovePair(0, 10) + XxxColorChange() + MovePair(-10, 0) +
                                  XxxColorChange() + std::string(kXxxEnd),
                              {0x0000FF00, 0x00FF0000})});
  fixtures.push_back({"emd", "jumps_and_colours.emd",
                      EmdFile(8, MovePair(3, 3) + MovePair(10, 0) + "\x80\x80" + MovePair(0, 30) + "\x80\x7D" +
                                     MovePair(-10, 0) + "\x80\x2A" + MovePair(5, 5) + "\x80\x90" +
                                     MovePair(0, -20))});
  fixtures.push_back({"psf", "star.psf",
                      PsfFile(7,
                              PsfRecord(0x81, 20, 30) + PsfRecord(0x80, 10, 0) + PsfRecord(0x80, -3, -5) +
                                  PsfRecord(0x88, 0, 0) + PsfRecord(0x80, 0, 10) + PsfRecord(0x88, 0, 0) +
                                  PsfRecord(0x80, -7, 0),
                              {{"Unknown", 0xE7, 0x41, 0x00}, {"Sky Blue", 0xF7, 0xF3, 0xF7}}, {0, 2})});
  // The moves add up to (30, 40) after the third and (50, 0) after the fifth, exactly the starts
  // of the second and third colours. Changing a step means changing those starts.
  fixtures.push_back({"shv", "three_colours.shv",
                      ShvFile("rose", 5, 7, {{2, 0, 0}, {14, 30, 40}, {41, 50, 0}},
                              ShvLongMove(10, 10) + MovePair(20, 0) + MovePair(0, 30) + "\x80\x02" +
                                  ShvLongMove(0, 0) + MovePair(20, -40) + ShvLongMove(-5, 0) + MovePair(0, 5))});
  fixtures.push_back({"shv", "stitch_lengths.shv", ShvByStitchLengths()});
  return fixtures;
}

// Googletest calls this to show a point in a failure message, such as (10, 20 colour 1 jump).
// Kinds other than 1 look alike in it.
void PrintTo(const MovePoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << " colour " << point.color << (point.kind == 1 ? " jump)" : ")");
}

// Keeps the stitch order, but the result counts from 0 while EmbroideryStitches is indexed from 1.
std::vector<MovePoint> MovePoints(const PatternModel& pattern) {
  std::vector<MovePoint> points;
  for (const PointStitch& s : pattern.EmbroideryStitches) points.push_back({s.X, s.Y, s.ColorIndex, s.Style});
  return points;
}
