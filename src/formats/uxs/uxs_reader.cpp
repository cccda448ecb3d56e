#include "formats/uxs/uxs_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "formats/uxs/uxs_format.h"
#include "model/record_limits.h"

namespace {

using namespace uxs;

std::string Text16(ByteReader& in) { return ReadPrefixedString(kLength16, in); }
std::string Text32(ByteReader& in) { return ReadPrefixedString(kLength32, in); }

// Counts come from the file: each is checked against the bytes left before
// anything is allocated for it.
void CheckCount(std::int64_t count, std::int64_t record_size, const ByteReader& in) {
  if (count < 0 || count * record_size > in.Remaining()) throw FieldError("count beyond the data");
  CheckRecordCount(count);
}

StitchCell ReadCell(ByteReader& in) {
  const std::string_view b = in.Bytes(kCellSize);
  return {static_cast<std::uint8_t>(b[0]), static_cast<std::uint8_t>(b[1]), static_cast<std::uint8_t>(b[2]),
          static_cast<std::uint8_t>(b[3]), static_cast<std::uint8_t>(b[4])};
}

// The fixed-size records are decoded from bytes already checked as a whole.
std::int16_t LittleI16(const unsigned char* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::int32_t LittleI32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

PointStitch DecodePoint(const unsigned char* b) { return {LittleI16(b), LittleI16(b + 2), b[4], b[5]}; }
PointStitch DecodeWidePoint(const unsigned char* b) { return {LittleI32(b), LittleI32(b + 4), b[8], b[9]}; }

BackStitch DecodeBackStitch(const unsigned char* b) {
  return {LittleI16(b), LittleI16(b + 2), LittleI16(b + 4), LittleI16(b + 6), b[8], b[9]};
}

ShapeMark DecodeShapeMark(const unsigned char* b) {
  return {LittleI16(b), LittleI16(b + 2), LittleI16(b + 4), LittleI16(b + 6), b[8], b[9]};
}

QuiltPoint DecodeQuiltPoint(const unsigned char* b) { return {LittleI32(b), LittleI32(b + 4), b[8]}; }

ColorBlock ReadColorBlock(ByteReader& in) {
  ColorBlock b;
  b.Name = Text16(in);
  b.ReservedWord = in.I16();
  b.BlockColor = in.I32();
  b.X1 = in.I16();
  b.X2 = in.I16();
  b.Y1 = in.I16();
  b.Y2 = in.I16();
  b.ReservedText = Text16(in);
  b.DisplayColor = in.I32();
  return b;
}

NameTallyEntry ReadNameEntry(ByteReader& in) {
  NameTallyEntry e;
  e.Count = in.I16();
  e.Name = Text16(in);
  return e;
}

// Files before the strand counts lack ReservedByte and both strand counts.
void ReadPaletteEntry(ByteReader& in, PaletteEntry& e, bool with_strand_counts) {
  e.SourceFlag = in.U8();
  for (auto& t : e.BrandCode) t = Text16(in);
  for (auto& t : e.BrandName) t = Text16(in);
  e.MakerBrandId = in.U8();
  e.ReservedByte = with_strand_counts ? in.U8() : 0;
  e.CraftProductId = in.U8();
  e.CraftBrandId = in.U8();
  for (auto& t : e.LineDescription) t = Text16(in);
  for (auto& c : e.Rgb) c = in.I32();
  for (auto& t : e.FlossNumber) t = Text16(in);
  for (auto& t : e.FlossName) t = Text16(in);
  for (auto& n : e.StrandCount) n = with_strand_counts ? in.U8() : 0;
  for (auto& n : e.StrandsByKind) n = in.U8();
  e.SymbolCode = in.I16();
  e.DisplaySymbolCode = in.I16();
  e.SymbolFont = Text16(in);
  e.DefaultBackStitchStyle = in.U8();
  e.DefaultKnotStyle = in.U8();
  e.UsageFlags = in.U8();
  for (Color* c : {&e.FillColor, &e.BlendFillColor, &e.SymbolColor, &e.SymbolEdgeColor, &e.LightEdgeColor,
                   &e.DarkEdgeColor})
    *c = in.I32();
}

template <class T, class ReadOne>
void ReadList(OneBasedList<T>& list, std::int64_t count, int min_record_size, PatternFile& file, ReadOne read) {
  ByteReader& in = file.Reader();
  CheckCount(count, min_record_size, in);
  list.Resize(static_cast<int>(count));
  for (int i = 1; i <= list.Count(); ++i) {
    list[i] = read(in);
    file.UpdateReadProgress();
  }
}

// A list of fixed-size records, checked as a whole and decoded in batches
// between progress reports.
template <int kRecordSize, class T, class Decode>
void ReadRecords(OneBasedList<T>& list, std::int64_t count, PatternFile& file, Decode decode) {
  constexpr int kBatch = 1024;
  ByteReader& in = file.Reader();
  CheckCount(count, kRecordSize, in);
  list.Resize(static_cast<int>(count));
  for (int first = 1; first <= list.Count(); first += kBatch) {
    const int n = std::min(kBatch, list.Count() - first + 1);
    const auto* b = reinterpret_cast<const unsigned char*>(in.Bytes(std::int64_t{n} * kRecordSize).data());
    T* out = &list[first];
    for (int i = 0; i < n; ++i, b += kRecordSize) out[i] = decode(b);
    file.UpdateReadProgress(n);
  }
}

// A dictionary entry repeated kSpan times. Most runs are short, and a run
// of up to kSpan cells is written as one fixed-size copy: a loop whose
// length changes from run to run costs a mispredicted branch per run. The
// copy may spill past the run into cells of the same row that the
// following runs then write, so every run writes its cells, empty or not.
constexpr int kSpan = 8;
struct CellSpan {
  std::uint64_t words[kSpan * sizeof(StitchCell) / 8];
  StitchCell Cell() const {
    StitchCell cell;
    std::memcpy(&cell, words, sizeof cell);
    return cell;
  }
  // Two 16-byte stores and one of 8: a plain 40-byte memcpy became a slow
  // string move, and five word stores cost more than three.
  void CopyTo(StitchCell* cells) const {
    using Block = char __attribute__((vector_size(16)));
    Block first, second;
    std::memcpy(&first, words, sizeof first);
    std::memcpy(&second, words + 2, sizeof second);
    auto* out = reinterpret_cast<unsigned char*>(cells);
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 16, &second, sizeof second);
    std::memcpy(out + 32, words + 4, sizeof words[4]);
  }
};

CellSpan SpanOf(const StitchCell& cell) {
  StitchCell cells[kSpan];
  std::fill_n(cells, kSpan, cell);
  CellSpan span;
  std::memcpy(span.words, cells, sizeof span.words);
  return span;
}

std::uint16_t LittleU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct GridRun {
  int count;
  const CellSpan* span;
};

// Fills the grid in row order from fixed-size run records decoded straight
// from the bytes that remain; a run that passes the last cell, or is empty,
// fails the read. The position, the row and the cells left stay in locals:
// the cell stores may alias any memory, and members would be reloaded after
// each of them; kept out of line so that they keep their registers. The
// reader moves past the runs as the progress is reported.
template <int kRecordSize, class Decode>
[[gnu::noinline]] void FillRuns(StitchGrid& grid, PatternFile& file, Decode decode) {
  constexpr int kRunsPerReport = 1024;
  ByteReader& in = file.Reader();
  const std::string_view rest = in.Rest();
  const auto* const end = reinterpret_cast<const unsigned char*>(rest.data()) + rest.size();
  const auto* run = reinterpret_cast<const unsigned char*>(rest.data());
  const auto* reported = run;
  const std::size_t width = static_cast<std::size_t>(grid.Width());
  std::int64_t left = std::int64_t{grid.Width()} * grid.Height();
  int y = 1;
  StitchCell* row = grid.Row(y).data();
  std::size_t x = 0;  // 0-based within the row
  int runs = 0;
  while (left > 0) {
    if (end - run < kRecordSize) throw FieldError("read past the end of the data");
    const GridRun r = decode(run);
    run += kRecordSize;
    if (r.count <= 0 || r.count > left) throw FieldError("run outside the grid");
    left -= r.count;
    if (r.count <= kSpan && x + kSpan <= width) {
      r.span->CopyTo(row + x);
      x += static_cast<std::size_t>(r.count);
    } else {
      const StitchCell cell = r.span->Cell();
      std::size_t count = static_cast<std::size_t>(r.count);
      for (;;) {
        const std::size_t part = std::min(count, width - x);
        std::fill_n(row + x, part, cell);
        count -= part;
        x += part;
        if (count == 0) break;
        row = grid.Row(++y).data();
        x = 0;
      }
    }
    if (x == width && left > 0) {
      row = grid.Row(++y).data();
      x = 0;
    }
    if (++runs == kRunsPerReport) {
      in.Skip(run - reported);
      reported = run;
      file.UpdateReadProgress(runs);
      runs = 0;
    }
  }
  in.Skip(run - reported);
}

void ReadGrid(PatternModel& p, PatternFile& file, std::int32_t version) {
  ByteReader& in = file.Reader();
  const bool indexed = version >= kCellDictionaryVersion;
  std::vector<CellSpan> dictionary(1);  // entry 0, the empty cell, is not stored
  if (indexed) {
    const std::int16_t n = in.I16();
    CheckCount(n, kCellSize, in);
    dictionary.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) dictionary[static_cast<std::size_t>(i)] = SpanOf(ReadCell(in));
  }
  // The grid is allocated only once the bytes left can hold its runs.
  const std::int64_t min_runs = (std::int64_t{p.PatternWidth} * p.PatternHeight + kMaxRun - 1) / kMaxRun;
  CheckCount(min_runs, indexed ? kRunSize : kOldRunSize, in);
  if (!p.Grid.Allocate(p.PatternWidth, p.PatternHeight)) throw FieldError("chart size out of range");
  if (indexed) {
    const CellSpan* const entries = dictionary.data();
    const std::size_t size = dictionary.size();
    FillRuns<kRunSize>(p.Grid, file, [entries, size](const unsigned char* run) {
      const std::uint16_t index = LittleU16(run + 2);
      if (index >= size) throw FieldError("dictionary index outside the dictionary");
      return GridRun{static_cast<std::int16_t>(LittleU16(run)), &entries[index]};
    });
  } else {
    CellSpan span;
    FillRuns<kOldRunSize>(p.Grid, file, [&span](const unsigned char* run) {
      span = SpanOf(StitchCell{run[2], run[3], run[4], run[5], run[6]});
      return GridRun{static_cast<std::int16_t>(LittleU16(run)), &span};
    });
  }
}

}  // namespace

bool ReadUxsFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadUxsContent); }

bool ReadUxsContent(PatternModel& p, PatternFile& file) {
  ByteReader& in = file.Reader();
  if (in.Bytes(static_cast<std::int64_t>(kSignature.size())) != kSignature) return false;
  const std::int32_t version = in.I32();
  p.FileVersionText = FormatVersionNumber(version);
  if (file.ScanOnly()) return true;
  if (version > kCurrentVersion) return false;

  p.LoadedFormatFamily = in.I16();
  p.LoadedFormatVariant = in.I16();
  p.PatternMakerKind = in.I16();
  p.SourceFormatText = Text32(in);
  in.I16();    // reserved
  Text32(in);  // reserved
  p.FileVersionReal = in.F32();
  p.FileVersionNumber = in.I32();
  p.FileVersionText = Text32(in);
  p.PatternWidth = in.I16();
  p.PatternHeight = in.I16();
  if (file.SizeOnly()) return true;

  p.FabricCountX = in.I16();
  p.FabricCountY = in.I16();
  p.ColorCount = in.I16();
  if (p.ColorCount < 0 || p.ColorCount > PatternModel::kMaxColors) return false;
  std::int16_t kind = kKindChart;
  if (version >= kKindWordVersion) kind = in.I16();
  p.IsQuiltPattern = kind == kKindQuilt;
  p.IsEmbroideryPattern = kind != kKindChart && !p.IsQuiltPattern;

  std::int64_t count = 0;  // stitches or points
  std::int64_t back_stitches = 0, knots = 0, beads = 0, marks = 0, blocks = 0, tally_bound = 0;
  if (p.IsEmbroideryPattern) {
    count = in.I32();
    if (version >= kEmbroideryJumpsVersion) p.EmbroideryJumpCount = in.I32();
  } else if (p.IsQuiltPattern) {
    count = in.I32();
    p.QuiltJumpCount = in.I32();
  } else {
    back_stitches = in.I32();
    knots = in.I32();
    beads = in.I32();
    marks = in.I16();
    blocks = in.I16();
  }
  for (std::string* text : {&p.PatternAuthor, &p.PatternCopyright, &p.PatternTitle, &p.FabricColorName,
                            &p.FabricName, &p.PatternNotes, &p.PatternKeywords, &p.PatternCompany,
                            &p.PatternWebPage, &p.PatternInfoText})
    *text = Text32(in);
  if (p.IsChart()) {
    tally_bound = in.I32();
    if (tally_bound < 0) return false;
  }

  const bool with_strand_counts = version >= kStrandCountsVersion;
  for (int i = 0; i <= p.ColorCount; ++i)
    ReadPaletteEntry(in, p.Palette[static_cast<std::size_t>(i)], with_strand_counts);

  if (p.IsEmbroideryPattern) {
    if (!p.Grid.AllocateVirtual(p.PatternWidth, p.PatternHeight)) return false;
    if (version >= kWideStitchesVersion) {
      ReadRecords<kWidePointSize>(p.EmbroideryStitches, count, file, DecodeWidePoint);
    } else {
      ReadRecords<kPointSize>(p.EmbroideryStitches, count, file, DecodePoint);
    }
  } else if (p.IsQuiltPattern) {
    if (!p.Grid.AllocateVirtual(p.PatternWidth, p.PatternHeight)) return false;
    ReadRecords<kQuiltPointSize>(p.QuiltPoints, count, file, DecodeQuiltPoint);
  } else {
    ReadGrid(p, file, version);
    ReadRecords<kLineSize>(p.BackStitches, back_stitches, file, DecodeBackStitch);
    ReadRecords<kPointSize>(p.FrenchKnots, knots, file, DecodePoint);
    // Files before beads may count them in the header but store none; with
    // no records to fill them the count is dropped, rather than giving that
    // many empty beads at the chart's corner.
    if (version >= kBeadsVersion) ReadRecords<kPointSize>(p.Beads, beads, file, DecodePoint);
    ReadRecords<kLineSize>(p.ShapeMarks, marks, file, DecodeShapeMark);
    ReadList(p.ColorBlocks, blocks, kMinBlockSize, file, ReadColorBlock);
    if (tally_bound != 0) {
      const int first = version >= kTallyHeadingVersion ? 0 : 1;
      CheckCount(tally_bound + 1 - first, kMinNameEntrySize, in);
      p.NameTally.Resize(static_cast<int>(tally_bound));
      for (int i = first; i <= tally_bound; ++i) {
        p.NameTally[i] = ReadNameEntry(in);
        file.UpdateReadProgress();
      }
    }
  }
  return IsPatternSizeValid(p);
}
