/*
 * Builds the whole file as one string in memory, then stores it through a writer that replaces the
 * target on commit. EncodeXSPro puts the sections down in the fixed order the layout demands, and
 * PutCell picks a short record for a cell where its colours allow one. Threads and names are
 * filled up to their full number, so these blocks keep their size however few colours the chart
 * uses. WriteXSProFile reports its progress through the shared ExportRun state.
 */
#include "formats/crossstitchpro/xspro_writer.h"

#include <exception>

#include "base/binary_fields.h"
#include "base/replacing_file_writer.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "formats/crossstitchpro/xspro_format.h"
#include "formats/crossstitchpro/xspro_preview.h"
#include "formats/notes_preamble.h"
#include "model/cell_classification.h"
#include "model/export_state.h"
#include "services/settings.h"

namespace {

using namespace xspro;

constexpr Color kUnusedColor = 0xFFFFFF;
constexpr std::int32_t kTrailingColor = 0x64000000;

void Put3(std::string& out, int first, int a, int b) {
  out += static_cast<char>(first);
  out += static_cast<char>(a);
  out += static_cast<char>(b);
}

// BL + 3, TL, TR, BR + 3, BL: the first byte tells it from the shorter forms.
void PutQuarters(std::string& out, const StitchCell& c) {
  // The bottom-left byte comes first, so it must stay below kEmptyRecord, while the bottom-right
  // one need only fit a byte: index 252 gives 255, and 253 is refused. The check precedes the
  // first append, so a refused cell leaves no partial record.
  if (c.BottomLeft + kQuarterOffset >= kEmptyRecord || c.BottomRight + kQuarterOffset > 255)
    throw FieldError("palette index too large for a quarter record");
  out += static_cast<char>(c.BottomLeft + kQuarterOffset);
  out += static_cast<char>(c.TopLeft);
  out += static_cast<char>(c.TopRight);
  out += static_cast<char>(c.BottomRight + kQuarterOffset);
  out += static_cast<char>(c.BottomLeft);
}

void PutCell(std::string& out, const StitchCell& c, std::int16_t flags) {
  const std::int16_t kind = ClassifyCellStitches(c, flags);
  // The part list takes no cell as argument, so it is read right after this cell's classification.
  // The entry before its first holds the number of parts.
  const int parts = CellPartList()[-1];
  const int extra = parts > 0 ? parts - 1 : 0;
  switch (kind) {
    case kCellEmpty: out += static_cast<char>(kEmptyRecord); return;
    case kCellFull: Put3(out, kRisingRecord, c.TopLeft, c.TopLeft); return;
    case kCellFullRising: Put3(out, kRisingRecord, c.TopRight, c.TopRight); return;
    case kCellThreeQuarter012:
    case kCellThreeQuarter123: Put3(out, kFallingRecord, c.TopLeft, c.BottomRight); return;
    case kCellThreeQuarter013:
    case kCellThreeQuarter023: Put3(out, kRisingRecord, c.TopRight, c.BottomLeft); return;
    // The short form stores two colours, one for each diagonal, so it fits a lone half stitch or
    // one crossed by a second half. With 5 on the falling diagonal and 9 on the other, it stores 5
    // and 9. If the other corners are 9 (top right) and 7 (bottom left), the long form goes out as
    // 10, 5, 9, 8, 7.
    case kCellHalfFalling:
      if (extra == 0 || (extra == 2 && c.TopRight == c.BottomLeft)) return Put3(out, kHalvesRecord, c.TopLeft, c.TopRight);
      return PutQuarters(out, c);
    // The mirrored case: here the top-left and bottom-right corners must agree.
    case kCellHalfRising:
      if (extra == 0 || (extra == 2 && c.TopLeft == c.BottomRight)) return Put3(out, kHalvesRecord, c.TopLeft, c.TopRight);
      return PutQuarters(out, c);
    default: return PutQuarters(out, c);
  }
}

// The fields before the preview, and the same after the chart's size.
void PutFrameFields(ByteWriter& out) {
  out.I16(3).I16(10).I32(0).I32(0x808080).I32(0x808080).I32(10).I32(10).I16(5).U8(0);
}

// Floor division: a point's cell, whatever its sign.
std::int32_t CellOf(std::int16_t half_cells) { return half_cells >= 0 ? half_cells / 2 : (half_cells - 1) / 2; }

void PutPoint(ByteWriter& out, const PointStitch& s, const std::uint8_t (&kinds)[4]) {
  // The reverse of the reader's sum: X 7, Y 4 gives corner 1 in cell (3, 2). X -1 gives cell -1
  // with the right bit set, and 2 * -1 + 1 is -1 again.
  const int corner = (s.X & 1) | ((s.Y & 1) << 1);
  out.U8(kinds[corner]).I32(CellOf(s.X)).I32(CellOf(s.Y)).I32(2).I32(2).U8(s.ColorIndex);
}

}  // namespace

std::string EncodeXSProCell(const StitchCell& cell, std::int16_t flags) {
  std::string out;
  PutCell(out, cell, flags);
  return out;
}

std::int16_t XSProCellFlags() {
  std::int16_t flags = kIgnorePetites;
  if (Setting().CvQuaPCS) flags |= kQuartersAsThreeQuarters;
  if (Setting().CvHlfPCS) flags |= kHalvesAsFull;
  return flags;
}

std::vector<std::string> XSProNotePieces(const PatternModel& pattern) {
  // The closing CR LF ends the last line too, so the loop below needs no case for a remainder.
  const std::string text = NotesPreambleProductLine() + "\r\n" + NotesPreambleSourceLine(pattern) + "\r\n" +
                           pattern.PatternNotes + "\r\n";
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", from)) {
    // Encoding comes before cutting, so the limit counts bytes as written: 600 bytes become pieces
    // of 255, 255 and 90. An empty line never enters the inner loop.
    const std::string line = EncodeWindows1252(std::string_view(text).substr(from, end - from));
    for (std::size_t at = 0; at < line.size(); at += kMaxNotePiece) pieces.push_back(line.substr(at, kMaxNotePiece));
    from = end + 2;
  }
  return pieces;
}

std::string EncodeXSPro(const PatternModel& p) {
  if (p.ColorCount > kMaxWrittenColors) throw FieldError("more colours than the format holds");
  const std::int16_t flags = XSProCellFlags();
  std::string bytes;
  // Only an estimate: a cell may take 1 or 5 bytes instead of 3, and the string grows if needed. A
  // negative side counts as 0, since it would turn into a huge unsigned size.
  bytes.reserve(static_cast<std::size_t>(kGridOffset) +
                static_cast<std::size_t>(std::max<int>(p.PatternWidth, 0)) * std::max<int>(p.PatternHeight, 0) * 3 +
                static_cast<std::size_t>(p.BackStitchCount()) * 11 +
                static_cast<std::size_t>(p.KnotCount() + p.BeadCount()) * kObjectRecordSize + 8192);
  ByteWriter out(bytes);
  out.U8(kVersion133).U32(kWrittenMark).U8(kWrittenBuild).I32(0x04B50EA0);
  PutFrameFields(out);
  out.I32(kPreviewSide).I32(kPreviewSide);
  // The preview has its full number of pixels even when nothing could be drawn, so it matches the
  // size written just before.
  for (Color pixel : DrawXSProPreview(p)) out.I32(pixel);

  out.I32(0);
  PutFillBytes(out, 14, 0);
  out.I32(129).I16(0).I16(-9086).I16(-12416).I16(18703);
  out.I32(p.PatternWidth).I32(p.PatternHeight).I32(0);
  PutFrameFields(out);
  for (int i = 0; i <= kThreads; ++i)
    out.I32(i <= p.ColorCount ? p.Palette[static_cast<std::size_t>(i)].Rgb[0] : kUnusedColor);
  for (int i = 1; i <= kThreads; ++i) {
    const PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    // Number and name are joined by one blank, the point where the reader splits them.
    const std::string name = i <= p.ColorCount ? e.FlossNumber[0] + " " + e.FlossName[0] : "Unused";
    out.Text(PadText(name, kNameTextSize, ' ', false));
    PutFillBytes(out, kNameRecordSize - kNameTextSize, 0);
  }
  PutInt32Repeated(out, kThreads + 1, kTrailingColor);

  // Cells are appended directly to the string that `out` also writes to, so they land between its
  // fields in call order.
  for (int y = 1; y <= p.PatternHeight; ++y)
    for (int x = 1; x <= p.PatternWidth; ++x) PutCell(bytes, p.Grid.Get(x, y), flags);

  out.I32(p.BackStitchCount());
  // Each record takes 11 bytes and uses the half-cell form, which keeps odd coordinates exact. The
  // 1 is the byte that the reader skips in version 1.33.
  for (const BackStitch& b : p.BackStitches)
    out.I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2).U8(kHalfCellStitch).U8(1).U8(b.ColorIndex);
  out.I32(p.KnotCount() + p.BeadCount());
  for (const PointStitch& k : p.FrenchKnots) PutPoint(out, k, kKnotKinds);
  for (const PointStitch& b : p.Beads) PutPoint(out, b, kBeadKinds);

  out.I32(0);
  for (std::int16_t i = 1; i <= kThreads; ++i) out.I16(i);
  const std::vector<std::string> pieces = XSProNotePieces(p);
  out.I32(static_cast<std::int32_t>(pieces.size()));
  // No piece is longer than 255 bytes, so its length fits the one-byte prefix.
  for (const std::string& piece : pieces) out.U8(static_cast<std::uint8_t>(piece.size())).Bytes(piece);

  out.U8(static_cast<std::uint8_t>(kSymbolFont.size())).Text(kSymbolFont);
  PutFillBytes(out, 16, 0);
  return bytes;
}

void WriteXSProFile(const PatternModel& pattern, const std::string& path) {
  ExportRunState& run = ExportRun();
  // The stage is set before each step, so an early return leaves behind the step that failed; only
  // the last line marks success.
  run.ExportStage = kStageDeleting;
  ReplacingFileWriter file(path);
  if (file.TargetProtected()) return;
  run.ExportStage = kStageOpening;
  if (!file.IsOpen()) return;
  run.ExportStage = kStageWriting;
  try {
    if (!file.Write(EncodeXSPro(pattern))) return;
    if (!file.Commit()) {
      // A commit refused because of the target counts as a failure to replace it, not as a failed
      // write.
      if (file.TargetProtected()) run.ExportStage = kStageDeleting;
      return;
    }
  } catch (const std::exception&) {
    return;  // the temporary file goes with the writer
  }
  run.ExportStage = kStageIdle;
}
