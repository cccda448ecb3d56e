#include "formats/embroidery/pes_reader.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/pes_stitch_blocks.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/embroidery/thread_brands.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kPesVariant = 3;
// The sections are looked for in the file's first bytes only.
constexpr std::size_t kSectionSearchBytes = 4096;
constexpr std::string_view kSizeSection = "CEmbOne";
constexpr std::string_view kStitchSection = "CSewSeg";
constexpr std::int64_t kSizeOffset = 53;        // from the size section's name
constexpr std::int64_t kFirstBlockOffset = 7;   // from the stitch section's name
constexpr std::int64_t kPecColourCountOffset = 48;
constexpr std::int64_t kThreadListOffset = 16;
constexpr int kPesThreadCount = 61;

bool HasThreadList(double version) { return version == 50 || version == 56 || version == 60; }

struct PesThread {
  std::string Code;
  Color Rgb = 0;
  std::string Name;
  std::string BrandCode;
};

std::string BrandCodeOfText(std::string_view text) {
  if (text == "MA Rayon") return "MAR";
  if (text == "RA Polyester") return "RAP";
  if (text == "RA Rayon") return "RAR";
  return "BRP";
}

// The thread list of versions 50, 56 and 60. Makers list threads the design
// does not sew, so it may be longer than the palette; a list cut short keeps
// the threads read.
std::vector<PesThread> ReadThreadList(ByteReader& in, std::int64_t start, double version) {
  std::vector<PesThread> threads;
  try {
    in.Seek(start + kThreadListOffset);
    for (int text = 0; text < 3; ++text) SkipInFile(kLength8, in);
    in.Skip(version == 60 ? 69 : 57);
    const int count = in.I16();
    for (int i = 0; i < count; ++i) {
      PesThread thread;
      thread.Code = ReadPrefixedString(kLength8, in);
      thread.Rgb = static_cast<Color>(in.U32());
      in.Skip(4);
      thread.Name = ReadPrefixedString(kLength8, in);
      thread.BrandCode = BrandCodeOfText(ReadPrefixedString(kLength8, in));
      in.Skip(1);
      threads.push_back(std::move(thread));
    }
  } catch (const FieldError&) {
    // The entries of the missing slots take the chart's threads.
  }
  return threads;
}

// Each entry takes the record of its thread slot; an entry whose slot lies
// beyond the list keeps its chart thread. A list of exactly one thread per
// entry whose colour words are no list positions is in palette order.
// Until the palette is completed the thread's code and colour wait in the
// blend fields and its name in FlossNumber.
void HoldThreads(PatternModel& pattern, const std::vector<PesThread>& threads, std::vector<int> slots) {
  const int listed = static_cast<int>(threads.size());
  const auto beyond = [listed](int slot) { return slot < 1 || slot > listed; };
  if (listed == pattern.ColorCount && std::any_of(slots.begin() + 1, slots.end(), beyond)) {
    for (int k = 1; k <= pattern.ColorCount; ++k) slots[static_cast<std::size_t>(k)] = k;
  }
  for (int k = 1; k <= pattern.ColorCount; ++k) {
    const int slot = slots.at(static_cast<std::size_t>(k));
    if (beyond(slot)) continue;
    const PesThread& thread = threads[static_cast<std::size_t>(slot - 1)];
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(k)];
    entry.FlossNumber[1] = thread.Code;
    entry.Rgb[1] = thread.Rgb;
    entry.FlossNumber[0] = thread.Name;
    entry.BrandCode[0] = thread.BrandCode;
  }
}

void CompleteThread(PaletteEntry& entry, int index) {
  if (entry.BrandCode[0].empty()) entry.BrandCode[0] = "BRP";
  const std::string code = entry.BrandCode[0];
  if (code != "BRP") {
    entry.FlossName[0] = entry.FlossNumber[0];
    entry.FlossNumber[0] = entry.FlossNumber[1];
    entry.Rgb[0] = entry.Rgb[1];
    SetThreadBrand(entry, code);
    return;
  }
  const double number = NumberAtStart(entry.FlossNumber[0]);
  if (number >= 1 && number <= kPesThreadCount) {
    const MachineThreadEntry& chart = MachineThreadChart()[static_cast<std::size_t>(RoundHalfEven(number))];
    entry.FlossNumber[0] = std::to_string(chart.Code);
    entry.FlossName[0] = chart.Name;
    entry.Rgb[0] = chart.Rgb;
    SetThreadBrand(entry, code);
    return;
  }
  if (!entry.FlossNumber[1].empty()) {
    entry.FlossNumber[0] = entry.FlossNumber[1];
    entry.Rgb[0] = entry.Rgb[1];
  } else {
    entry.FlossNumber[0] = "#" + std::to_string(index);
    entry.Rgb[0] = 0;
  }
  entry.FlossName[0].clear();
  SetCustomThreadBrand(entry);
}

void CompletePesPalette(PatternModel& pattern) {
  const bool from_worksheet = ReadDesignWorksheet(pattern, MainState().CurrentPatternPath);
  if (!from_worksheet) FillBrotherChart();
  for (int i = 1; i <= pattern.ColorCount; ++i) {
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    if (!from_worksheet) {
      CompleteThread(entry, i);
      SetThreadSymbol(entry, i);
    }
    // The holding places never stay a blend thread, whoever named the
    // threads.
    entry.FlossNumber[1].clear();
    entry.Rgb[1] = kNoColor;
  }
}

}  // namespace

bool ReadPesContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kPesVariant;
  pattern.IsEmbroideryPattern = true;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const bool recognised = in.Bytes(4) == "#PES";
  const double version = NumberAtStart(in.Bytes(4));
  pattern.FileVersionReal = static_cast<float>(version);
  if (file.ScanOnly() || !recognised) return recognised;

  const std::int64_t pec_offset = in.I32();
  in.Skip(4);
  pattern.PatternTitle = TrimNuls(ReadPrefixedString(kLength8, in), true);
  int pec_colour_count = 0;
  if (!HasThreadList(version)) {
    in.Seek(start + pec_offset + kPecColourCountOffset);
    pec_colour_count = in.U8() + 1;
  }

  in.Seek(start);
  const std::string_view head = in.Rest().substr(0, kSectionSearchBytes);
  const std::size_t size_section = head.find(kSizeSection);
  if (size_section == std::string_view::npos) return false;
  in.Seek(start + static_cast<std::int64_t>(size_section) + kSizeOffset);
  pattern.PatternWidth = in.I16();
  pattern.PatternHeight = in.I16();
  if (file.SizeOnly()) return true;

  const std::size_t stitch_section = head.find(kStitchSection);
  if (stitch_section == std::string_view::npos) return false;
  in.Seek(start + static_cast<std::int64_t>(stitch_section) + kFirstBlockOffset);
  StitchReadState& state = StitchRead();
  const PesStitchBlocks blocks = DecodePesStitchBlocks(in, pec_colour_count, pattern, state, file);

  if (HasThreadList(version))
    HoldThreads(pattern, ReadThreadList(in, start, version), blocks.ThreadSlots);
  // The file gives its size in 16 bits, and its stitches as positions of
  // such a size: stitches that span more than the program reads are blocks
  // read in a layout the file does not have (a converter's own), so the file
  // is refused as damaged, not as a design too large.
  const StitchExtents& extents = state.DesignExtents;
  if (!extents.IsEmpty() && (std::int64_t{extents.MaxX} - extents.MinX > kMaxDesignSide ||
                             std::int64_t{extents.MaxY} - extents.MinY > kMaxDesignSide))
    throw std::runtime_error("PES stitches beyond any size the file can give");
  CompletePesPalette(pattern);
  NormalizeStitchDesign(pattern, state.DesignExtents, true);
  return IsPatternSizeValid(pattern);
}

bool ReadPESFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPesContent); }
