#include "formats/kreuz/kreuz_reader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "formats/kreuz/kreuz_body.h"
#include "formats/kreuz/kreuz_floss.h"
#include "model/palette_usage.h"

namespace {

constexpr std::string_view kMagic = "KRZv2";

// A strand count (code + 1) x 2 as the byte the palette keeps; 0 when the
// file gives no code.
std::uint8_t StrandCount(const std::optional<std::int64_t>& code) {
  if (!code) return 0;
  const std::int64_t strands = (*code + 1) * 2;
  if (strands < 0 || strands > 255) throw std::out_of_range("strand count beyond a byte");
  return static_cast<std::uint8_t>(strands);
}

// Strand counts for entry 0 and every colour, then each colour snapped to
// DMC. A stitch naming an entry past the file's colour count raises the
// count, so that the entry is listed and completed like the others.
void FinishKreuzPalette(PatternModel& pattern, const KreuzBody& body) {
  PaletteEntry& fabric = pattern.Palette[0];
  const std::uint8_t cross = StrandCount(body.CrossStrandCode);
  const std::uint8_t line = StrandCount(body.LineStrandCode);
  for (int kind = kStrandsFull; kind <= kStrandsPetite; ++kind) fabric.StrandsByKind[kind] = cross;
  fabric.StrandsByKind[kStrandsBackStitch] = line;
  fabric.StrandsByKind[kStrandsKnot] = line;

  pattern.ColorCount = static_cast<std::int16_t>(std::max<int>(pattern.ColorCount, HighestUsedEntry(pattern)));
  const std::vector<DmcSearchChannels> dmc = DmcSearchTable();
  for (int i = 1; i <= pattern.ColorCount; ++i) {
    pattern.Palette[static_cast<std::size_t>(i)].StrandsByKind = fabric.StrandsByKind;
    MatchKreuzFloss(pattern, i, dmc);
  }
}

}  // namespace

std::int16_t KreuzSide(std::int64_t value) {
  if (value < -32768 || value > 32767) throw std::out_of_range("size beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

void SetKreuzFabricCount(PatternModel& pattern, std::int64_t cell_size) {
  if (cell_size == 0) throw std::out_of_range("cell size 0");
  // 254 tenths of a millimetre to the inch, rounded down after adding a
  // half; |254 / size| <= 254 always fits.
  const auto count = static_cast<std::int16_t>(std::floor(254.0 / static_cast<double>(cell_size) + 0.5));
  pattern.FabricCountX = count;
  pattern.FabricCountY = count;
}

bool ReadKreuzFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadKreuzContent); }

bool ReadKreuzContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  if (in.Remaining() < static_cast<std::int64_t>(kMagic.size()) || in.Bytes(kMagic.size()) != kMagic) return false;
  pattern.LoadedFormatVariant = 1;
  SkipKreuzBytes(in, 3);
  const int minor = in.I16();
  pattern.FileVersionReal = static_cast<float>(2 + minor / 10.0);
  SkipKreuzBytes(in, 4);
  if (file.ScanOnly()) return true;

  KreuzBody body;
  if (minor == 0 || minor == 1) {
    if (!ReadKreuzStream(pattern, file, minor == 0, body)) return true;
  } else if (minor == 2) {
    ReadKreuzChunks(pattern, file, body);
  }
  // Any other version has no body we know: the size check refuses it.
  FinishKreuzPalette(pattern, body);
  return IsPatternSizeValid(pattern);
}
