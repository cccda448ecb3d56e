// Feeds arbitrary bytes to the Velmorin grid and back-stitch decoders. The
// first ten bytes choose the coding: grid flags, width and height (1..64
// each), bit 0 motif and bits 1..2 the version (1.09, 1.10, 1.11), the
// back-stitch record count (16-bit) and the coded byte count (32-bit); the
// grid and the records follow. What decodes is coded again in the writer's
// coding, which must decode to a grid that codes the same once more.
#include <cstdlib>
#include <string>

#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_grid.h"
#include "fuzz_reader.h"

namespace {

constexpr float kVersions[] = {1.09f, 1.10f, 1.11f, 1.11f};

std::string EncodeGrid(const StitchGrid& grid, const VelmorinColorNumbers& numbers) {
  std::string bytes;
  ByteWriter out(bytes);
  EncodeVelmorinGrid(grid, grid.Width(), grid.Height(), numbers, out);
  return bytes;
}

bool ReadCodecsContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::uint8_t flags = in.U8();
  const int width = 1 + in.U8() % 64;
  const int height = 1 + in.U8() % 64;
  const std::uint8_t kind = in.U8();
  const bool motif = kind & 1;
  const float version = kVersions[(kind >> 1) & 3];
  const std::uint16_t records = in.U16();
  const std::int32_t coded = in.I32();
  if (file.ScanOnly()) return true;

  if (!pattern.Grid.Allocate(width, height)) return false;
  VelmorinUsage usage{};
  const VelmorinProgress progress = [&](int items) { file.UpdateReadProgress(items); };
  DecodeVelmorinGrid(in, ParseVelmorinGridFlags(flags), coded,
                     motif ? VelmorinGridKind::kMotif : VelmorinGridKind::kChart, pattern.Grid, usage, progress);
  if (file.SizeOnly()) return true;
  DecodeVelmorinBackStitches(in, records, version, motif, pattern.BackStitches, pattern.FrenchKnots, usage, progress);

  VelmorinColorNumbers numbers{};
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const std::string once = EncodeGrid(pattern.Grid, numbers);
  ByteReader again_in(once);
  StitchGrid again;
  again.Allocate(width, height);
  VelmorinUsage again_usage{};
  DecodeVelmorinGrid(again_in, ParseVelmorinGridFlags(kVelmorinWriterFlags), 0, VelmorinGridKind::kChart, again,
                     again_usage, nullptr);
  if (!again_in.AtEnd() || EncodeGrid(again, numbers) != once) std::abort();

  std::string records_out;
  ByteWriter out(records_out);
  EncodeVelmorinBackStitches(pattern, numbers, out);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadCodecsContent);
}
