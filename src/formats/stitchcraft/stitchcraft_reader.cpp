#include "formats/stitchcraft/stitchcraft_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/text_fields.h"
#include "formats/stitchcraft/stitchcraft_format.h"
#include "formats/stitchcraft/stitchcraft_tables.h"

namespace {

using namespace scc;

// Reads at the file's own zero-based offsets, whatever position the file
// starts at in the reader.
class SccFile {
 public:
  explicit SccFile(ByteReader& in) : in_(in), start_(in.Position()) {}

  ByteReader& In() { return in_; }
  void Seek(std::int64_t offset) {
    if (offset < 0) throw FieldError("negative offset");
    in_.Seek(start_ + offset);
  }
  // A text field cleaned as the format's texts are.
  std::string Field(int size) { return TrimNuls(in_.Text(size), true); }
  std::string FieldAt(std::int64_t offset, int size) {
    Seek(offset);
    return Field(size);
  }
  std::int16_t I16At(std::int64_t offset) {
    Seek(offset);
    return in_.I16();
  }
  std::int32_t I32At(std::int64_t offset) {
    Seek(offset);
    return in_.I32();
  }
  // Goes to the block whose offset is stored at `slot` and checks that
  // `count` records of `size` bytes follow before anything is allocated.
  void GoToBlock(std::int64_t slot, std::int64_t count, std::int64_t size) {
    Seek(I32At(slot));
    Need(count, size);
  }
  void Need(std::int64_t count, std::int64_t size) {
    if (count < 0 || count * size > in_.Remaining()) throw FieldError("count beyond the data");
  }

 private:
  ByteReader& in_;
  std::int64_t start_;
};

// The version is the text after the field's first blank, without the
// blanks that follow it; a field without a blank is the version itself.
std::string VersionOf(const std::string& field) {
  const std::size_t blank = field.find(' ');
  if (blank == std::string::npos) return field;
  const std::size_t first = field.find_first_not_of(' ', blank);
  return first == std::string::npos ? std::string() : field.substr(first);
}

bool IsReadVersion(std::string_view version) {
  return std::ranges::find(kReadVersions, version) != std::end(kReadVersions);
}

// Stitches per 10 cm to stitches per inch, halves rounded up; a count the
// 16-bit field cannot hold fails the read.
std::int16_t FabricCount(float per_10cm) {
  const double count = std::floor(static_cast<double>(per_10cm) * 0.1 * kCentimetresPerInch + 0.5);
  if (!(count >= INT16_MIN && count <= INT16_MAX)) throw FieldError("fabric count out of range");
  return static_cast<std::int16_t>(count);
}

// The colour codes of the colour blocks: black, red, green, blue.
Color BlockColorOf(std::uint8_t code) {
  static constexpr std::array<Color, 4> kColors{0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
  if (code < 1 || code > kColors.size()) throw FieldError("unknown colour-block colour");
  return kColors[code - 1u];
}

void ReadColors(PatternModel& p, SccFile& scc, PatternFile& file) {
  ByteReader& in = scc.In();
  scc.GoToBlock(kColorBlockOffsetAt, p.ColorCount, kColorRecordSize);
  for (int i = 1; i <= p.ColorCount; ++i) {
    PaletteEntry& e = p.Palette.at(static_cast<std::size_t>(i));
    e.CraftProductId = in.U8();
    e.CraftBrandId = in.U8();
    e.FlossNumber[0] = scc.Field(kFlossNumberSize);
    StitchCraftFlossName(e);
    e.Rgb[0] = in.I32();
    e.SymbolCode = in.I16();
    in.Skip(kColorRecordSize - 16);
    e.StrandsByKind = p.Palette[0].StrandsByKind;
    StitchCraftBrandTable(e);
    file.UpdateReadProgress();
  }
}

// The grid is stored column by column; it is copied a band of columns at a
// time, so that the cells are written row by row.
void ReadGrid(PatternModel& p, SccFile& scc, PatternFile& file) {
  constexpr int kBand = 16;
  const int width = p.PatternWidth;
  const int height = p.PatternHeight;
  scc.GoToBlock(kGridOffsetAt, std::int64_t{width} * std::max(height, 0), kGridValueSize);
  if (!p.Grid.Allocate(width, height)) throw FieldError("chart size out of range");
  const auto* values = reinterpret_cast<const unsigned char*>(
      scc.In().Bytes(std::int64_t{width} * height * kGridValueSize).data());
  const std::size_t column_bytes = static_cast<std::size_t>(height) * kGridValueSize;
  std::array<bool, 256> used{};
  for (int first = 1; first <= width; first += kBand) {
    const int last = std::min(width, first + kBand - 1);
    for (int y = 1; y <= height; ++y) {
      StitchCell* row = p.Grid.Row(y).data() - 1;  // row[x] is cell x
      const unsigned char* value = values + static_cast<std::size_t>(first - 1) * column_bytes +
                                   static_cast<std::size_t>(y - 1) * kGridValueSize;
      for (int x = first; x <= last; ++x, value += column_bytes) {
        const std::uint8_t index = value[0];  // the high byte is not used
        row[x] = StitchCell{index, index, index, index, 0};
        used[index] = true;
      }
    }
    file.UpdateReadProgress(last - first + 1);
  }
  for (std::size_t i = 1; i < used.size(); ++i)
    if (used[i]) p.Palette[i].UsageFlags = kUsedByCells;
}

void ReadBackStitches(PatternModel& p, SccFile& scc, PatternFile& file, std::int16_t count) {
  ByteReader& in = scc.In();
  scc.GoToBlock(kBackStitchOffsetAt, count, kBackStitchRecordSize);
  p.BackStitches.Resize(count);
  for (BackStitch& b : p.BackStitches) {
    b.ColorIndex = static_cast<std::uint8_t>(in.I16() & 0xFF);
    b.X1 = in.I16();
    b.Y1 = in.I16();
    b.X2 = in.I16();
    b.Y2 = in.I16();
    in.Skip(kBackStitchRecordSize - 10);
    p.Palette[b.ColorIndex].UsageFlags |= kUsedByBackStitches;
    file.UpdateReadProgress();
  }
}

// Shape marks follow the back stitches directly.
void ReadShapeMarks(PatternModel& p, SccFile& scc, PatternFile& file, std::int16_t count) {
  ByteReader& in = scc.In();
  scc.Need(count, kShapeMarkRecordSize);
  p.ShapeMarks.Resize(count);
  for (ShapeMark& m : p.ShapeMarks) {
    const std::int16_t code = in.I16();
    m.ShapeKind = code == kRectangleCode || code == kOtherRectangleCode ? 1 : 2;
    m.X1 = in.I16();
    m.Y1 = in.I16();
    m.X2 = in.I16();
    m.Y2 = in.I16();
    in.Skip(kShapeMarkRecordSize - 10);
    file.UpdateReadProgress();
  }
}

// The block records, then their texts in the same order. The model's
// ColorBlock keeps the name in Name, the text length in ReservedWord and
// the text in ReservedText.
void ReadColorBlocks(PatternModel& p, SccFile& scc, PatternFile& file, std::int16_t count) {
  ByteReader& in = scc.In();
  scc.Need(count, kColorBlockRecordSize);
  p.ColorBlocks.Resize(count);
  for (ColorBlock& b : p.ColorBlocks) {
    in.Skip(kBlockNameAt);
    b.Name = scc.Field(kBlockNameSize);
    in.Skip(1);
    b.BlockColor = BlockColorOf(in.U8());
    b.ReservedWord = in.I16();
    b.X1 = in.I16();
    b.Y1 = in.I16();
    b.X2 = in.I16();
    b.Y2 = in.I16();
    in.Skip(2);
    file.UpdateReadProgress();
  }
  for (ColorBlock& b : p.ColorBlocks) {
    // A negative length is no length the format can hold.
    if (b.ReservedWord < 0) throw FieldError("negative block text length");
    b.ReservedText = b.ReservedWord == 0 ? std::string() : scc.Field(b.ReservedWord);
  }
}

}  // namespace

bool ReadStitchCraftFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadStitchCraftContent); }

bool ReadStitchCraftContent(PatternModel& p, PatternFile& file) {
  SccFile scc(file.Reader());
  ByteReader& in = scc.In();
  const std::string mark = scc.Field(kTextFieldSize);
  if (mark != kProductMark && mark != kOlderProductMark) return false;
  p.FileVersionText = VersionOf(scc.Field(kTextFieldSize));
  if (file.ScanOnly()) return true;
  if (!scc.Field(kTextFieldSize).starts_with(kKindPrefix)) return false;
  // Another version is recognised; the version check reports it.
  if (!IsReadVersion(p.FileVersionText)) return true;

  p.LoadedFormatVariant = 1;
  p.PatternWidth = scc.I16At(kWidthAt);
  p.PatternHeight = in.I16();
  if (file.SizeOnly()) return true;

  const std::int16_t back_stitches = in.I16();
  p.ColorCount = scc.I16At(kColorCountAt);
  p.CraftExtraRecordCount = scc.I16At(kExtraRecordCountAt);
  const std::int16_t marks = in.I16();
  const std::int16_t blocks = in.I16();
  if (back_stitches < 0 || p.ColorCount < 0 || p.ColorCount > PatternModel::kMaxColors ||
      p.CraftExtraRecordCount < 0 || marks < 0 || blocks < 0)
    return false;

  scc.Seek(kFabricCountXAt);
  p.FabricCountX = FabricCount(in.F32());
  p.FabricCountY = FabricCount(in.F32());
  const std::uint8_t fabric_kind = in.U8();
  const std::uint8_t fabric_maker = in.U8();
  p.FabricName = StitchCraftFabricText(fabric_kind, fabric_maker);
  p.FabricColorName = scc.Field(kFabricColorNameSize);
  p.Palette[0].Rgb[0] = scc.I32At(kFabricColorAt);

  ReadColors(p, scc, file);
  ReadGrid(p, scc, file);
  ReadBackStitches(p, scc, file, back_stitches);
  ReadShapeMarks(p, scc, file, marks);
  scc.Need(p.CraftExtraRecordCount, kExtraRecordSize);
  in.Skip(std::int64_t{p.CraftExtraRecordCount} * kExtraRecordSize);
  ReadColorBlocks(p, scc, file, blocks);
  // Two reserved bytes and whatever follows them are not read. Every file
  // ends with the size check, also one that ends right here, as the
  // writer's files do.
  return IsPatternSizeValid(p);
}
