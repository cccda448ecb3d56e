// Builds a small chart from arbitrary bytes, writes it as a Velmorin chart
// and reads that back with the chart reader: the read must succeed and hold
// the chart as the format keeps it. The bytes give, in order: width, height,
// fabric count, colour count, the fabric's red, green and blue, a thread and
// its strands per colour, a byte per cell (more for cells of quarters), back
// stitches, knots and beads, and the notes.
#include <cstdlib>
#include <exception>
#include <string>

#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_chart_writer.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "fuzz_reader.h"

namespace {

struct Thread {
  const char* brand;
  const char* number;
};
const Thread kThreads[] = {{"DMC", "310"},  {"DMC", "Blanc"},  {"DMC", "B5200"}, {"DMC", "Ecru"},
                               {"DMC", "321"},  {"DLE", "E3821"},  {"DCV", "4030"},  {"DMC", "Erased"},
                               {"DMC", "5282"}, {"DMC", "Unused"}, {"DMC", "310"}};

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Build(PatternModel& p, ByteReader& in) {
  if (in.Remaining() < 7) return false;
  const int width = 1 + in.U8() % 48;
  const int height = 1 + in.U8() % 48;
  p.PatternWidth = static_cast<std::int16_t>(width);
  p.PatternHeight = static_cast<std::int16_t>(height);
  p.FabricCountX = p.FabricCountY = static_cast<std::int16_t>(in.U8() % 30);
  const int colours = 1 + in.U8() % 24;
  const std::uint8_t r = in.U8(), g = in.U8(), b = in.U8();
  p.Palette[0].Rgb[0] = MakeColor(r, g, b);
  p.ColorCount = static_cast<std::int16_t>(colours);
  for (int i = 1; i <= colours; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    const std::uint8_t t = in.Remaining() > 0 ? in.U8() : 0;
    // 255 an Anchor thread, which needs DMC records to be written.
    const Thread& thread = t == 255 ? Thread{"ANC", "403"} : kThreads[t % std::size(kThreads)];
    e.BrandCode[0] = thread.brand;
    e.FlossNumber[0] = thread.number;
    e.Rgb[0] = MakeColor(t, static_cast<std::uint8_t>(t * 7), static_cast<std::uint8_t>(t * 13));
    e.StrandsByKind[kStrandsFull] = static_cast<std::uint8_t>(t >> 4);
    e.StrandsByKind[kStrandsBackStitch] = static_cast<std::uint8_t>(t & 15);
  }
  const auto colour = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v % (colours + 1)); };
  if (!p.Grid.Allocate(width, height)) return false;
  for (int y = 1; y <= height && in.Remaining() > 0; ++y) {
    for (int x = 1; x <= width && in.Remaining() > 0; ++x) {
      const std::uint8_t v = in.U8();
      if ((v & 3) == 1) {
        const std::uint8_t c = static_cast<std::uint8_t>(1 + (v >> 2) % colours);
        p.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
      } else if ((v & 3) == 2 && in.Remaining() >= 4) {
        StitchCell c;
        c.TopLeft = colour(in.U8());
        c.TopRight = colour(in.U8());
        c.BottomLeft = colour(in.U8());
        c.BottomRight = colour(in.U8());
        c.FormFlags = static_cast<std::uint8_t>(v >> 4);
        p.Grid.At(x, y) = c;
      }
    }
  }
  for (int n = in.Remaining() > 0 ? in.U8() % 48 : 0; n > 0 && in.Remaining() >= 5; --n) {
    BackStitch s;
    s.X1 = in.I8();
    s.X2 = in.I8();
    s.Y1 = in.I8();
    s.Y2 = in.I8();
    s.ColorIndex = colour(in.U8());
    p.BackStitches.Add(s);
  }
  for (int n = in.Remaining() > 0 ? in.U8() % 24 : 0; n > 0 && in.Remaining() >= 3; --n) {
    const PointStitch k{in.I8(), in.I8(), colour(in.U8()), 0};
    (n % 3 == 0 ? p.Beads : p.FrenchKnots).Add(k);
  }
  const std::int64_t notes = std::min<std::int64_t>(in.Remaining(), 300);
  p.PatternNotes = std::string(in.Bytes(static_cast<std::size_t>(notes)));
  return true;
}

bool WriteAndReadBack(PatternModel& source, PatternFile& file) {
  if (file.ScanOnly() || file.SizeOnly()) return true;
  if (!Build(source, file.Reader())) return false;
  std::string bytes;
  VelmorinColourTable table;
  try {
    table = BuildVelmorinColourTable(source);
    bytes = EncodeVelmorinChart(source);
  } catch (const std::exception&) {
    // Refused only for another brand without DMC records to match it.
    for (int i = 1; i <= source.ColorCount; ++i)
      if (source.Palette[static_cast<std::size_t>(i)].BrandCode[0] == "ANC") return false;
    std::abort();
  }

  PatternModel read;
  Check(ReadPatternBytes(read, bytes, ReadVelmorinChartContent));
  Check(read.ColorCount == source.ColorCount + 1);
  Check(read.PatternWidth >= source.PatternWidth && read.PatternHeight >= source.PatternHeight);
  for (int y = 1; y <= read.PatternHeight; ++y) {
    for (int x = 1; x <= read.PatternWidth; ++x) {
      const StitchCell& r = read.Grid.Get(x, y);
      const StitchCell s = x <= source.PatternWidth && y <= source.PatternHeight ? source.Grid.Get(x, y) : StitchCell{};
      const std::uint8_t sq[4] = {s.TopLeft, s.TopRight, s.BottomLeft, s.BottomRight};
      const std::uint8_t rq[4] = {r.TopLeft, r.TopRight, r.BottomLeft, r.BottomRight};
      const bool any_source = (sq[0] | sq[1] | sq[2] | sq[3]) != 0;
      Check(any_source == !r.IsEmpty());
      for (int i = 0; i < 4; ++i) {
        if (rq[i] == 0) continue;
        // A quarter the source filled, in the written number of one of the
        // cell's colours.
        Check(sq[i] != 0);
        bool named = false;
        for (int j = 0; j < 4; ++j) named = named || (sq[j] != 0 && table.Numbers[sq[j]] == rq[i]);
        Check(named);
      }
    }
  }
  const int records = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[56]) |
                                                (static_cast<unsigned char>(bytes[57]) << 8));
  Check(read.BackStitchCount() + read.KnotCount() == records);
  Check(records <= source.BackStitchCount() + source.KnotCount() + source.BeadCount());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, WriteAndReadBack);
}
