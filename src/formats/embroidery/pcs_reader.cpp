/*
 * Decodes the PCS family in one pass: signature, colour table, stitch count, then nine-byte
 * records that either select a colour or place an absolute point. The variants differ only in byte
 * order, table entry size and coordinate layout, which a single pcm flag settles. Points go
 * through the shared stitch state, which must be started before the records are decoded, because
 * pen and extents build up in it. The palette is filled from the table first, and the colour count
 * is then rebuilt from the colours the records select.
 */
#include "formats/embroidery/pcs_reader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "model/record_limits.h"

namespace {

constexpr std::uint8_t kSignature = 0x32;  // "2"
constexpr std::size_t kPcsRecordBytes = 9;
constexpr std::uint8_t kColourChange = 3;
constexpr std::uint8_t kJump = 4;
// The factor is the single-precision value nearest 1.666.
constexpr double kUnitsToTenthsOfMm = static_cast<double>(1.666f);

std::int16_t FormatVariant(PcsVariant variant) {
  switch (variant) {
    case PcsVariant::kPcs: return 5;
    case PcsVariant::kPcd: return 13;
    case PcsVariant::kPcq: return 14;
    case PcsVariant::kPcm: return 15;
  }
  // A value outside the enumerators counts as .pcs, as it does in PcsContent.
  return 5;
}

// The colour table: R, G, B, 0 per colour, or for .pcm a big-endian number
// that the colour companions replace.
void ReadColourTable(ByteReader& in, bool pcm, PatternModel& pattern) {
  const int count = pcm ? in.I16BE() : in.I16();
  const std::int64_t entry_bytes = pcm ? 2 : 4;
  if (count > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
  // Checked before any entry is read, so a table cut short changes no palette entry: 16 colours
  // need 64 bytes, or 32 in .pcm.
  if (static_cast<std::int64_t>(count) * entry_bytes > in.Remaining()) throw FieldError("colour table beyond the file");
  for (int i = 1; i <= count; ++i) {
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    entry.Rgb[0] = pcm ? static_cast<Color>(in.I16BE()) : static_cast<Color>(in.U32());
    entry.FlossName[0] = GetText(text_key::kColourFileThread);
  }
}

struct PcsRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t colour = 0;
  std::uint8_t flags = 0;
};

// The bytes are joined unsigned, so a top byte of 0x80 or more does not overflow a signed shift;
// the cast then gives the negative value.
std::int32_t BigEndian32(const std::uint8_t* b) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
                                   (static_cast<std::uint32_t>(b[2]) << 8) | b[3]);
}

PcsRecord DecodeRecord(const std::uint8_t* b, bool pcm, int colour_count) {
  PcsRecord r;
  // The low eight bits are a fraction: -384 gives -1, where a shift would give -2.
  if (pcm) {
    // Integer division rounds toward zero.
    r.x = BigEndian32(b) / 256;
    r.y = BigEndian32(b + 4) / 256;
    // The record's own bytes give no colour here. A colour change thus selects the zero-based
    // index after the last one: with 2 colours counted it selects 2, and the count becomes 3.
    r.colour = static_cast<std::uint8_t>(colour_count);
  } else {
    // Byte 4, between the two coordinates, is not read.
    r.colour = b[0];
    r.x = PcsCoordinate(b[1], b[2], b[3]);
    r.y = PcsCoordinate(b[5], b[6], b[7]);
  }
  r.flags = b[8];
  return r;
}

// The records until the stitch count is used up (colour changes do not
// count) or the file ends (an incomplete record is ignored). The pen, the
// colours and the jump flag live in locals while the records are decoded,
// so that the stores into the stitch list cannot make the compiler reload
// them.
void DecodePcsRecords(std::string_view records, std::int64_t remaining, bool pcm, PatternModel& pattern,
                      StitchReadState& state, PatternFile& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % kPcsRecordBytes;
  // Sized by the records present, not by the count the file states, and capped at the most a
  // design may have.
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>(kMaxPatternRecords, complete / kPcsRecordBytes)));
  StitchReadState pen = state;
  int colour_count = pattern.ColorCount;
  int colour = 0;
  // Set from the start, so the first point stored is a jump.
  bool jump = true;
  // Runs on both ways out, so that after an exception the caller's state and colour count still
  // match the points already stored.
  auto store = [&] {
    state = pen;
    pattern.ColorCount = static_cast<std::int16_t>(colour_count);
  };
  try {
    for (std::size_t at = 0; at < complete; at += kPcsRecordBytes) {
      const PcsRecord r = DecodeRecord(bytes + at, pcm, colour_count);
      if (r.flags == kColourChange) {
        colour = r.colour;
        // The file counts colours from 0 and the palette from 1: byte 254 selects entry 255, and
        // byte 255 throws.
        if (colour + 1 > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
        // A file may go back to an earlier colour, so the count only grows.
        colour_count = std::max(colour_count, colour + 1);
        jump = true;
      } else {
        if (r.flags == kJump) jump = true;
        --remaining;
      }
      // A record at the origin selects a colour at most.
      if (r.x != 0 || r.y != 0) {
        const std::int64_t x = ScalePcsCoordinate(r.x);
        const std::int64_t y = ScalePcsCoordinate(r.y);
        StitchExtents& e = pen.DesignExtents;
        // Narrowing loses nothing: coordinates of either layout stay within 8388608 units, about
        // 13975000 after scaling.
        e.MinX = static_cast<std::int32_t>(std::min<std::int64_t>(e.MinX, x));
        e.MaxX = static_cast<std::int32_t>(std::max<std::int64_t>(e.MaxX, x));
        e.MinY = static_cast<std::int32_t>(std::min<std::int64_t>(e.MinY, y));
        e.MaxY = static_cast<std::int32_t>(std::max<std::int64_t>(e.MaxY, y));
        pen.PenPosition = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        const int before = pattern.EmbroideryStitchCount();
        AppendDecodedPoint(pattern, pen, colour + 1, jump);
        // A point that adds no record leaves the jump flag set for the next one that does.
        if (pattern.EmbroideryStitchCount() > before) {
          pattern.Palette[static_cast<std::size_t>(colour + 1)].UsageFlags = kUsedByMachineStitches;
          jump = false;
        }
      }
      file.UpdateReadProgress();
      // Tested after the record is handled, so the last counted stitch is kept; a colour change
      // that follows it is not read.
      if (remaining == 0) break;
    }
  } catch (...) {
    store();
    throw;
  }
  store();
}

bool ReadPcsContent(PatternModel& pattern, PatternFile& file, PcsVariant variant) {
  pattern.LoadedFormatVariant = FormatVariant(variant);
  pattern.IsEmbroideryPattern = true;
  ByteReader& in = file.Reader();
  const bool recognised = in.U8() == kSignature;
  pattern.FileVersionReal = 1;
  // Scans end here, before the colour table, so they leave palette and stitches alone.
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  const bool pcm = variant == PcsVariant::kPcm;
  in.Skip(1);
  ReadColourTable(in, pcm, pattern);
  const std::int64_t stitch_count = pcm ? in.U16BE() : in.U16();

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 0;
  DecodePcsRecords(in.Rest(), stitch_count, pcm, pattern, state, file);
  // Points before any colour change are stored under colour 1 without raising the count, so a file
  // that has no colour change would otherwise end with 0 colours.
  pattern.ColorCount = std::max<std::int16_t>(pattern.ColorCount, 1);
  DropUnusedLastColor(pattern);
  // Only .pcm has no colours of its own.
  return CompleteStitchDesign(pattern, state, MainState().CurrentPatternPath, false, {.UseCompanions = pcm});
}

// Fixes the variant at compile time, since a content reader is called with only the pattern and
// the file.
template <PcsVariant kVariant>
bool ReadVariantContent(PatternModel& pattern, PatternFile& file) {
  return ReadPcsContent(pattern, file, kVariant);
}

}  // namespace

std::int32_t PcsCoordinate(std::uint8_t low, std::uint8_t middle, std::uint8_t high) {
  // Bit 23 is the sign: FF FF FF is 16777215, less 16777216 gives -1.
  const std::int32_t value = low | (middle << 8) | (high << 16);
  return (value & 0x800000) != 0 ? value - 0x1000000 : value;
}

std::int64_t ScalePcsCoordinate(std::int32_t value) {
  // Adding 0.5 before the floor rounds to the nearest on both sides of zero: 3 gives 4.998 and so
  // 5, -3 gives -4.998 and so -5.
  return static_cast<std::int64_t>(std::floor(static_cast<double>(value) * kUnitsToTenthsOfMm + 0.5));
}

PatternReadContent PcsContent(PcsVariant variant) {
  switch (variant) {
    case PcsVariant::kPcs: return ReadVariantContent<PcsVariant::kPcs>;
    case PcsVariant::kPcd: return ReadVariantContent<PcsVariant::kPcd>;
    case PcsVariant::kPcq: return ReadVariantContent<PcsVariant::kPcq>;
    case PcsVariant::kPcm: return ReadVariantContent<PcsVariant::kPcm>;
  }
  return ReadVariantContent<PcsVariant::kPcs>;
}

bool ReadPCSFile(PatternModel& pattern, PcsVariant variant) { return ReadPatternFile(pattern, PcsContent(variant)); }
