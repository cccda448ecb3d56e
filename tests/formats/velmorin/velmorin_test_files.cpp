/*
 * Lays out whole files in memory from plain structs: a Bytes() method writes the header, pads it
 * with zeros to a fixed offset and appends the data blocks in file order. Where a count can be -1
 * it is derived from the contents; another value is written as given, so a header can disagree
 * with its data. The sample charts, motifs and alphabets are filled by hand with literal words,
 * while WriterShapedChart fills a chart from a model through the Velmorin encoders. A library
 * embeds the finished bytes of other files.
 */
#include "velmorin_test_files.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_count_code.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "formats/velmorin/velmorin_notes.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"

namespace {

// Pads the builder with zeros up to an offset.
void ZerosTo(ByteBuilder& b, std::size_t offset) {
  // A builder already past the offset is left alone, so fields that outgrow it push the later ones
  // back instead of being cut.
  if (b.Size() < offset) b.Zeros(offset - b.Size());
}

}  // namespace

std::string TestChartFile::Bytes() const {
  ByteBuilder b;
  b.FixedText(Version, 4).I16(static_cast<std::int16_t>(BlocksAcross)).I16(static_cast<std::int16_t>(BlocksDown));
  b.I16(static_cast<std::int16_t>(BlocksAcross)).I16(static_cast<std::int16_t>(BlocksDown));
  b.I16(static_cast<std::int16_t>(CountCode)).Zeros(8).I16(1);
  b.I16(static_cast<std::int16_t>(ColourCount == -1 ? static_cast<int>(Colours.size()) : ColourCount));
  b.FixedText(Kind, 10).U8(Fabric).Bytes({0, 1, 4, 0, 3}).U8(Selector).Zeros(3);
  b.I16(1).I16(static_cast<std::int16_t>(BlocksAcross * CountCode));
  b.I16(1).I16(static_cast<std::int16_t>(BlocksDown * CountCode)).Zeros(2);
  // Converted before the header is finished, because the length field counts the converted bytes
  // and stands ahead of the text.
  const std::string notes = ByteBuilder().Text(Notes).Data();  // Windows-1252
  b.I16(static_cast<std::int16_t>(BackStitchRecords));
  b.I16(static_cast<std::int16_t>(NotesLength == -1 ? static_cast<int>(notes.size()) : NotesLength));
  b.U8(0).U8(GridFlags).Zeros(13).U8(0).FixedText(Author, 20);
  ZerosTo(b, 118);
  b.U8(255).Zeros(2).I32(CodedBytes).I16(static_cast<std::int16_t>(BackStitches.size()));
  ZerosTo(b, kVelmorinColourRecordsOffset);
  std::string records;
  ByteWriter out(records);
  for (const VelmorinColourRecord& record : Colours) WriteVelmorinColourRecord(out, record);
  b.Bytes(records).Bytes(Grid).Bytes(BackStitches).Bytes(notes);
  return b.Data();
}

std::string TestMotifFile::Bytes() const {
  ByteBuilder b;
  b.FixedText(Version, 4).FixedText(Kind, 10).I16(static_cast<std::int16_t>(Width)).I16(static_cast<std::int16_t>(Height));
  b.I16(static_cast<std::int16_t>(ColourCount == -1 ? static_cast<int>(Codes.size()) : ColourCount));
  b.I16(static_cast<std::int16_t>(BackStitchRecords)).U8(GridFlags).U8(0).I32(CodedBytes).Zeros(2);
  // The length is stored in a single byte, so the text must stay within 255 bytes. It goes after
  // the colour codes and before the grid.
  const std::string copyright = ByteBuilder().Text(Copyright).Data();  // Windows-1252
  b.U8(static_cast<std::uint8_t>(copyright.size()));
  ZerosTo(b, 128);
  for (std::int16_t code : Codes) b.I16(code);
  b.Bytes(copyright).Bytes(Grid).Bytes(BackStitches);
  return b.Data();
}

std::string TestAlphabetFile::Bytes() const {
  ByteBuilder b;
  b.FixedText(Version, 4).FixedText(Kind, 10);
  b.I16(static_cast<std::int16_t>(LetterColumnsLess1)).I16(static_cast<std::int16_t>(LetterRowsLess1)).Zeros(2);
  b.I16(static_cast<std::int16_t>(ColourCount == -1 ? static_cast<int>(Codes.size()) : ColourCount));
  b.I16(static_cast<std::int16_t>(BackStitchRecords)).Zeros(4).U8(GridFlags).U8(Fabric).U8(0).U8(Style);
  b.I32(CodedBytes);
  ZerosTo(b, 128);
  for (std::int16_t code : Codes) b.I16(code);
  b.Bytes(Grid).Bytes(BackStitches);
  return b.Data();
}

std::string TestLibraryFile::Bytes() const {
  ByteBuilder b;
  b.FixedText(Version, 4).FixedText(Kind, 10);
  b.I16(static_cast<std::int16_t>(MemberCount == -1 ? static_cast<int>(Members.size()) : MemberCount));
  b.FixedText(Title, 32);
  ZerosTo(b, 128);
  for (const Member& m : Members) b.I32(m.Offset).Zeros(4).FixedText(m.Name, 8).Zeros(16);
  std::string bytes = b.Data();
  for (const Member& m : Members) {
    // A negative offset or empty content leaves only the directory entry. Otherwise the file grows
    // first, since std::copy needs the room to exist; a member placed inside bytes already written
    // overwrites them.
    if (m.Offset < 0 || m.Bytes.empty()) continue;
    const auto at = static_cast<std::size_t>(m.Offset);
    if (bytes.size() < at + m.Bytes.size()) bytes.resize(at + m.Bytes.size(), '\0');
    std::copy(m.Bytes.begin(), m.Bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return bytes;
}

std::string WriterShapedChart(const PatternModel& pattern, const std::string& preamble) {
  const int k = VelmorinCountCode(pattern.FabricCountX);
  const VelmorinColourTable table = BuildVelmorinColourTable(pattern);
  TestChartFile file;
  // Rounds up to whole blocks: 20 cells with a k of 14 make 2 blocks, and the grid is then encoded
  // 28 cells wide.
  file.BlocksAcross = (pattern.PatternWidth + k - 1) / k;
  file.BlocksDown = (pattern.PatternHeight + k - 1) / k;
  file.CountCode = k;
  file.Fabric = VelmorinFabricByte(pattern.Palette[0].Rgb[0]);
  // The default record takes index 0 of the list, so palette colour i lands at index i. The
  // numbers used for the grid and back stitches have to agree with this order.
  file.Colours.push_back(kVelmorinDefaultRecord);
  for (int i = 1; i <= pattern.ColorCount; ++i) file.Colours.push_back(table.Records[static_cast<std::size_t>(i)]);
  ByteWriter grid(file.Grid);
  EncodeVelmorinGrid(pattern.Grid, file.BlocksAcross * k, file.BlocksDown * k, table.Numbers, grid);
  ByteWriter back(file.BackStitches);
  file.BackStitchRecords = EncodeVelmorinBackStitches(pattern, table.Numbers, back).Records;
  file.Notes = BuildVelmorinNotes(preamble, VelmorinNoteFieldsOf(pattern), pattern.PatternNotes);
  return file.Bytes();
}

std::string TestWords(std::initializer_list<std::uint16_t> words) {
  ByteBuilder b;
  for (std::uint16_t w : words) b.U16(w);
  return b.Data();
}

// A 4 x 4 chart in three colours: a row of full crosses, a row of partial
// stitches, two empty rows; two back stitches and a knot.
TestChartFile SampleChartFile() {
  TestChartFile f;
  f.CountCode = 4;
  f.Colours = {{310, 0x2100, 1}, {321, 0x1000, 2}, {2, 0x0000, 0}};
  // Four full crosses in colour 1; form 1 in colour 2, form 5 in colour 3, an empty cell and form
  // 10 in colour 1; then eight empty cells, 16 in all.
  f.Grid = TestWords({0x8004, 0x0001, 0x0102, 0x0503, 0x0000, 0x0A01, 0x8008, 0x0000});
  ByteBuilder back;
  back.U16(1).I16(1).U16(VelmorinDeltaWord(2, 0)).I16(2);
  // The second stitch is a single word continuing the first, without a start or colour of its own.
  // The zero delta in the last record makes the knot.
  back.U16(VelmorinCompactDelta(VelmorinDeltaWord(0, 2), kVelmorinContinuedRecord));
  back.U16(4).I16(4).U16(VelmorinDeltaWord(0, 0)).I16(3);
  f.BackStitchRecords = 3;
  f.BackStitches = back.Data();
  f.Author = "marie CURIE";
  f.Notes = "Titre: Roses\r\nSociété: ACME\r\n\r\nStitch from the centre.";
  return f;
}

// A 3 x 2 motif in two colours with one back stitch from grid line (0, 0).
TestMotifFile SampleMotifFile() {
  TestMotifFile f;
  f.Version = "1.10";
  f.Width = 3;
  f.Height = 2;
  f.Codes = {310, 1};
  f.GridFlags = 0x03;  // order bits a motif does not follow
  f.Grid = TestWords({0x8002, 0x0001, 0x0002, 0x8003, 0x0000});
  ByteBuilder back;
  back.U16(0).I16(0).U16(VelmorinDeltaWord(1, 1)).I16(2);
  f.BackStitchRecords = 1;
  f.BackStitches = back.Data();
  // The explicit length of 15 keeps the zero byte and the text after it; without it the string
  // would end at the zero.
  f.Copyright = std::string("  (c) Anne\0junk", 15);
  return f;
}

TestLibraryFile SampleLibraryFile() {
  TestLibraryFile f;
  f.Title = "  Flowers  ";
  f.Members = {{1000, " Rose ", SampleMotifFile().Bytes()}, {1500, "Tulip", SampleMotifFile().Bytes()}};
  return f;
}


// An alphabet of two letters, 8 x 12 cells each, on Ecru, in columns.
TestAlphabetFile SampleAlphabetFile() {
  TestAlphabetFile f;
  f.LetterColumnsLess1 = 1;
  f.Style = 1;
  f.Fabric = 9;
  f.Codes = {321, 310};
  f.GridFlags = 0x02;
  // Two letters make a grid of 16 x 12, 192 cells. Two columns of 12 are stitched and the last run
  // covers the other 168.
  f.Grid = TestWords({0x8000 + 12, 0x0001, 0x8000 + 12, 0x0502, 0x8000 + 16 * 12 - 24, 0x0000});
  ByteBuilder back;
  back.U16(9).I16(1).U16(VelmorinDeltaWord(0, 12)).I16(2);
  f.BackStitchRecords = 1;
  f.BackStitches = back.Data();
  return f;
}

PatternModel SampleWriterModel() {
  ModelBuilder m;
  m.Chart(20, 10).FabricCount(14, 14).Fabric(MakeColor(255, 255, 255));
  m.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0).AddColor(3, "ANC", "403", MakeColor(250, 250, 249));
  m.AddColor(4, "DMC", "310", 0).AddColor(5, "DMC", "E3821", 0);
  // Colours 1 and 4 are one thread under two indexes, and their crosses stand side by side in the
  // first row. The cross at (20, 10) fills the far corner.
  m.Full(1, 1, 1).Full(2, 1, 4).Full(20, 10, 2).Full(3, 3, 3).Full(4, 4, 5).Back(0, 0, 4, 4, 4).Knot(2, 2, 2);
  m.Texts("Roses", "anne", "Stitch with care.");
  return m.Build();
}
