#include "model/uxs_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "model/binary_fields.h"
#include "model/day_and_version.h"
#include "model/uxs_format.h"

namespace {

using namespace uxs;

std::string Text16(ByteReader& in) { return ReadPrefixedString(kLength16, in); }
std::string Text32(ByteReader& in) { return ReadPrefixedString(kLength32, in); }

// Counts come from the file: each is checked against the bytes left before
// anything is allocated for it.
void CheckCount(std::int64_t count, std::int64_t record_size, const ByteReader& in) {
  if (count < 0 || count * record_size > in.Remaining()) throw FieldError("count beyond the data");
}

// Fixed-size records are taken as one checked slice and decoded from a
// reader over that slice alone, whose bounds the compiler can see.
StitchCell ReadCell(ByteReader& in) {
  const std::string_view b = in.Bytes(kCellSize);
  return {static_cast<std::uint8_t>(b[0]), static_cast<std::uint8_t>(b[1]), static_cast<std::uint8_t>(b[2]),
          static_cast<std::uint8_t>(b[3]), static_cast<std::uint8_t>(b[4])};
}

PointStitch ReadPoint(ByteReader& in) {
  ByteReader r(in.Bytes(kPointSize));
  PointStitch p;
  p.X = r.I16();
  p.Y = r.I16();
  p.ColorIndex = r.U8();
  p.Style = r.U8();
  return p;
}

BackStitch ReadBackStitch(ByteReader& in) {
  ByteReader r(in.Bytes(kLineSize));
  BackStitch b;
  b.X1 = r.I16();
  b.X2 = r.I16();
  b.Y1 = r.I16();
  b.Y2 = r.I16();
  b.ColorIndex = r.U8();
  b.Style = r.U8();
  return b;
}

ShapeMark ReadShapeMark(ByteReader& in) {
  ByteReader r(in.Bytes(kLineSize));
  ShapeMark m;
  m.X1 = r.I16();
  m.X2 = r.I16();
  m.Y1 = r.I16();
  m.Y2 = r.I16();
  m.Unused = r.U8();
  m.ShapeKind = r.U8();
  return m;
}

QuiltPoint ReadQuiltPoint(ByteReader& in) {
  ByteReader r(in.Bytes(kQuiltPointSize));
  QuiltPoint q;
  q.X = r.I32();
  q.Y = r.I32();
  q.Jump = r.U8();
  return q;
}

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

// A dictionary entry repeated kSpan times. Most runs are short, and a run
// of up to kSpan cells is written as one fixed-size copy: a loop whose
// length changes from run to run costs a mispredicted branch per run. The
// copy may spill past the run into cells of the same row that the
// following runs then write, so every run writes its cells, empty or not.
constexpr int kSpan = 8;
struct CellSpan {
  StitchCell cells[kSpan];
  // The same bytes as words, copied a word at a time (a 40-byte memcpy
  // became a slow string move).
  std::uint64_t words[kSpan * sizeof(StitchCell) / 8];
};

CellSpan SpanOf(const StitchCell& cell) {
  CellSpan span;
  std::fill_n(span.cells, kSpan, cell);
  std::memcpy(span.words, span.cells, sizeof span.words);
  return span;
}

// Fills the cells in row order, a run at a time; a run that passes the last
// cell, or is empty, fails the read.
class GridFiller {
 public:
  explicit GridFiller(StitchGrid& grid) : grid_(grid), left_(std::int64_t{grid.Width()} * grid.Height()) {
    NextRow();
  }
  bool Done() const { return left_ == 0; }

  void Run(int count, const CellSpan& span) {
    if (count > 0 && count <= kSpan && x_ + kSpan <= row_.size() && count <= left_) {
      auto* out = reinterpret_cast<unsigned char*>(row_.data() + x_);
      for (const std::uint64_t word : span.words) {
        std::memcpy(out, &word, sizeof word);
        out += sizeof word;
      }
      x_ += static_cast<std::size_t>(count);
      left_ -= count;
      if (x_ == row_.size() && left_ > 0) NextRow();
      return;
    }
    Run(count, span.cells[0]);
  }

  void Run(int count, const StitchCell& cell) {
    if (count <= 0 || count > left_) throw FieldError("run outside the grid");
    left_ -= count;
    const StitchCell value = cell;  // a copy, so the loop need not reload it
    while (count > 0) {
      const std::size_t part = std::min(static_cast<std::size_t>(count), row_.size() - x_);
      StitchCell* out = row_.data() + x_;
      for (std::size_t i = 0; i < part; ++i) out[i] = value;
      count -= static_cast<int>(part);
      x_ += part;
      if (x_ == row_.size() && left_ + count > 0) NextRow();
    }
  }

 private:
  void NextRow() {
    row_ = grid_.Row(++y_);
    x_ = 0;
  }

  StitchGrid& grid_;
  std::int64_t left_;
  int y_ = 0;
  std::span<StitchCell> row_;
  std::size_t x_ = 0;  // 0-based within row_
};

std::uint16_t LittleU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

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
  GridFiller filler(p.Grid);
  if (!indexed) {
    while (!filler.Done()) {
      const std::int16_t count = in.I16();
      filler.Run(count, ReadCell(in));
      file.UpdateReadProgress();
    }
    return;
  }
  // The indexed runs are fixed 4-byte records, decoded straight from the
  // bytes that remain; the reader moves past those used at the end.
  const std::string_view rest = in.Rest();
  const auto* const start = reinterpret_cast<const unsigned char*>(rest.data());
  const auto* const end = start + rest.size();
  const auto* run = start;
  const std::size_t entries = dictionary.size();
  while (!filler.Done()) {
    if (end - run < kRunSize) throw FieldError("read past the end of the data");
    const auto count = static_cast<std::int16_t>(LittleU16(run));
    const std::uint16_t index = LittleU16(run + 2);
    run += kRunSize;
    if (index >= entries) throw FieldError("dictionary index outside the dictionary");
    filler.Run(count, dictionary[index]);
    file.UpdateReadProgress();
  }
  in.Skip(run - start);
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
    ReadList(p.EmbroideryStitches, count, kPointSize, file, ReadPoint);
  } else if (p.IsQuiltPattern) {
    if (!p.Grid.AllocateVirtual(p.PatternWidth, p.PatternHeight)) return false;
    ReadList(p.QuiltPoints, count, kQuiltPointSize, file, ReadQuiltPoint);
  } else {
    ReadGrid(p, file, version);
    ReadList(p.BackStitches, back_stitches, kLineSize, file, ReadBackStitch);
    ReadList(p.FrenchKnots, knots, kPointSize, file, ReadPoint);
    // Files before beads count them in the header but store none.
    if (version >= kBeadsVersion) ReadList(p.Beads, beads, kPointSize, file, ReadPoint);
    ReadList(p.ShapeMarks, marks, kLineSize, file, ReadShapeMark);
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
