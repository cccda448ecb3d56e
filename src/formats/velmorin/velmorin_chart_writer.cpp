#include "formats/velmorin/velmorin_chart_writer.h"

#include <algorithm>
#include <limits>

#include "base/byte_writer.h"
#include "base/field_error.h"
#include "base/text_codec.h"
#include "formats/embroidery/conversion/back_stitch_view.h"
#include "formats/export_file_writer.h"
#include "formats/notes_preamble.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_corner_snap.h"
#include "formats/velmorin/velmorin_count_code.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "formats/velmorin/velmorin_notes.h"

namespace {

constexpr std::string_view kWrittenVersion = "1.11";
constexpr std::string_view kWrittenChartKind = "QUIBEX CRX";
constexpr std::string_view kLineBreak = "\r\n";
// The header ends here; the empty colour record and "Default" follow.
constexpr std::size_t kHeaderBytes = 256;

// Every value the header holds in 16 bits goes through here: one that does
// not fit stops the write rather than wrapping.
std::int16_t Narrow16(std::int64_t value, const char* what) {
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw FieldError(std::string(what) + " beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

void PutZeros(ByteWriter& out, int count) {
  for (int i = 0; i < count; ++i) out.U8(0);
}

// The notes as written: preamble, header lines, notes, in Windows-1252 and
// cut to the 4096 bytes the length field counts.
std::string NotesBytes(const PatternModel& pattern) {
  const std::string preamble = NotesPreambleProductLine() + std::string(kLineBreak) +
                               NotesPreambleSourceLine(pattern) + std::string(kLineBreak);
  std::string bytes =
      EncodeWindows1252(BuildVelmorinNotes(preamble, VelmorinNoteFieldsOf(pattern), pattern.PatternNotes));
  if (bytes.size() > static_cast<std::size_t>(kVelmorinMostNoteCharacters)) bytes.resize(kVelmorinMostNoteCharacters);
  return bytes;
}

}  // namespace

std::string EncodeVelmorinChart(const PatternModel& p) {
  const int k = VelmorinCountCode(p.FabricCountX);
  const std::int64_t blocks_across = (std::max<std::int64_t>(p.PatternWidth, 0) + k - 1) / k;
  const std::int64_t blocks_down = (std::max<std::int64_t>(p.PatternHeight, 0) + k - 1) / k;
  const std::int16_t width = Narrow16(blocks_across * k, "written width");
  const std::int16_t height = Narrow16(blocks_down * k, "written height");
  const VelmorinColourTable table = BuildVelmorinColourTable(p);
  const std::int16_t records = Narrow16(std::int64_t{std::max<int>(p.ColorCount, 0)} + 1, "colour records");
  const std::uint8_t fabric = VelmorinFabricByte(p.Palette[0].Rgb[0]);

  // The back stitches and the notes first, so the header holds their final
  // counts; the grid needs none and goes straight to the file's bytes.
  std::string stitch_bytes;
  ByteWriter stitches_out(stitch_bytes);
  const VelmorinEncodedRecords stitches = EncodeVelmorinBackStitches(p, table.Numbers, stitches_out);
  const std::string notes = NotesBytes(p);

  std::string bytes;
  // Room for a grid of a run every few cells.
  bytes.reserve(kHeaderBytes + static_cast<std::size_t>(records + 1) * kVelmorinColourRecordBytes +
                static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + stitch_bytes.size() +
                notes.size());
  ByteWriter out(bytes);
  // Version record.
  out.Bytes(kWrittenVersion);
  out.I16(Narrow16(blocks_across, "blocks across")).I16(Narrow16(blocks_down, "blocks down"));
  out.I16(Narrow16(blocks_across, "blocks across")).I16(Narrow16(blocks_down, "blocks down"));
  out.I16(Narrow16(k, "count code"));
  PutZeros(out, 8);
  out.I16(1).I16(records);
  // Header record.
  out.Bytes(kWrittenChartKind).U8(fabric).U8(0).U8(1).U8(4).U8(0).U8(3);
  out.U8(0);  // colour-value selector: DMC colour value 2
  PutZeros(out, 3);
  out.I16(1).I16(width).I16(1).I16(height);
  PutZeros(out, 2);
  out.I16(Narrow16(stitches.Records, "back-stitch records"));
  out.I16(Narrow16(static_cast<std::int64_t>(notes.size()), "notes length"));
  out.U8(0).U8(kVelmorinWriterFlags);
  PutZeros(out, 13);
  out.U8(0);        // back-stitch flags
  PutZeros(out, 20);  // author: it goes into the notes
  PutZeros(out, 22);
  out.U8(255);
  PutZeros(out, 2);
  out.I32(0);  // no coded byte count: readers take the codes word by word
  out.I16(Narrow16(stitches.Bytes, "back-stitch bytes"));
  PutZeros(out, static_cast<int>(kHeaderBytes - bytes.size()));

  WriteVelmorinColourRecord(out, VelmorinColourRecord{});
  WriteVelmorinColourRecord(out, kVelmorinDefaultRecord);
  for (int i = 1; i <= p.ColorCount; ++i) WriteVelmorinColourRecord(out, table.Records[static_cast<std::size_t>(i)]);
  EncodeVelmorinGrid(p.Grid, width, height, table.Numbers, out);
  out.Bytes(stitch_bytes).Bytes(notes);
  return bytes;
}

void WriteVelmorinChart(const PatternModel& pattern, const std::string& path) {
  WriteExportFile(path, [&] { return EncodeVelmorinChart(pattern); });
}

void ExportVelmorinChart(PatternModel& pattern, const std::string& path) {
  const BackStitchView view(pattern, kStopAboveBackStitchLimit);
  if (view.GaveUp()) return;
  // The view's back stitches are the export's own: the view removes them.
  if (pattern.IsEmbroideryPattern) SnapEndsToCellCorners(pattern.BackStitches);
  WriteVelmorinChart(pattern, path);
}
