/*
 * Builds in memory the files that carry thread colours beside a stitch file, and decides which of
 * them may replace what is on disk. BuildColorCompanions follows the thread blocks in sewing
 * order, not the palette, so a thread sewn in two blocks appears twice and record n belongs to
 * block n. CompanionsToWrite then removes the files that must stay as they are. Nothing is written
 * to disk here: the caller gets paths and bytes.
 */
#include "formats/embroidery/companion_writer.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/byte_writer.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "base/text_fields.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace fs = std::filesystem;

namespace {

// Worksheet writes this label and IsDesignWorksheet looks for it. If the two differed, the
// program's own worksheets would be taken for notes and never replaced.
constexpr std::string_view kProductName = "Product Name:";
// Head and stitch count fill 75 + 4 = 79 bytes, which puts the block count at offset 79, where
// ReadTenOColours looks for it. These sizes and that reader must change together.
constexpr std::size_t kTenOHeadBytes = 75;
constexpr std::size_t kTenOGapBytes = 47;
constexpr std::size_t kTenOTextBytes = 31;
constexpr std::size_t kTenOTailBytes = 8;

// Control characters would break a worksheet value onto lines of its own.
std::string Blanked(std::string_view text) {
  // The characters are compared as unsigned: the bytes of accented letters in UTF-8 are 0x80 and
  // up, and as signed values they would fall below 0x20 and be blanked.
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

const PaletteEntry& BlockEntry(const PatternModel& pattern, std::int16_t index) {
  if (index < 1 || index > PatternModel::kMaxColors) throw std::out_of_range("thread block outside the palette");
  return pattern.Palette[static_cast<std::size_t>(index)];
}

// A count as the worksheet has always shown it: a blank for the sign, the
// digits and a blank.
std::string CountText(std::int64_t value) {
  // 12 becomes " 12 ", so the labels that call this end in a colon without a blank of their own.
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

std::string ColourList(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  std::string bytes;
  ByteWriter out(bytes);
  // Four bytes a block and no count in front, the form ReadColourList takes.
  for (int n = 1; n <= blocks.Count(); ++n) out.I32(BlockEntry(pattern, blocks[n]).Rgb[0]);
  return bytes;
}

// The short brand name the worksheet readers know a line description by.
std::string BrandText(const OneBasedList<BrandFlossEntry>& aliases, const std::string& description) {
  // In this table FlossNumber holds the long description and FlossName the short name. The first
  // match wins, and a description without one is used as it is.
  for (int i = 1; i <= aliases.Count(); ++i)
    if (aliases[i].FlossNumber == description) return aliases[i].FlossName;
  return description;
}

std::string SizeLine(const PatternModel& pattern) {
  const OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
  for (int i = 1; i <= stitches.Count(); ++i) {
    const PointStitch& s = stitches[i];
    // The first stitch sets all four bounds. Starting from the zeros instead would measure a
    // design lying between 100 and 200 as 200 wide. Without stitches the size is 0 by 0.
    if (i == 1 || s.X < min_x) min_x = s.X;
    if (i == 1 || s.X > max_x) max_x = s.X;
    if (i == 1 || s.Y < min_y) min_y = s.Y;
    if (i == 1 || s.Y > max_y) max_y = s.Y;
  }
  // Tenths of a millimetre, the halving cut toward zero.
  const int w = (max_x - min_x) / 2;
  const int h = (max_y - min_y) / 2;
  // An X span of 509 gives w = 254, which is 254 / 254.0 = 1 inch and 254 * 0.1 = 25.4
  // millimetres.
  auto inches = [](int tenths) { return FormatRounded(static_cast<float>(tenths / 254.0), 2); };
  auto millimetres = [](int tenths) { return FormatRounded(static_cast<float>(tenths * 0.1), 1); };
  return "Size: " + inches(w) + "(w) X " + inches(h) + "(h) (" + millimetres(w) + " X " + millimetres(h) + "mm)";
}

std::string Worksheet(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks, const std::string& path) {
  OneBasedList<BrandFlossEntry> aliases;
  LoadFlossTable(AddBackslash(MainState().FlossFolder) + std::string(kBrandAliasFile), aliases, true);

  std::string text;
  // Text is put together in UTF-8 and encoded a line at a time, so a caller passes UTF-8 and no
  // line end.
  auto line = [&text](std::string_view utf8) { text += EncodeWindows1252(utf8) + "\r\n"; };
  line(std::string(kProductName) + " " + Blanked(fs::path(path).stem().string()));
  line("Number of colors used in sewout:" + CountText(blocks.Count()));
  line(SizeLine(pattern));
  line("Stitches:" + CountText(pattern.EmbroideryStitchCount()));
  for (int n = 1; n <= blocks.Count(); ++n) {
    const PaletteEntry& entry = BlockEntry(pattern, blocks[n]);
    line("CC" + std::to_string(n) + ": " + Blanked(entry.FlossName[0]) + " " +
         Blanked(BrandText(aliases, entry.LineDescription[0])) + " " + Blanked(entry.FlossNumber[0]));
  }
  if (!pattern.PatternAuthor.empty() || !pattern.PatternCopyright.empty()) {
    line("");
    if (!pattern.PatternAuthor.empty()) line("Author:  " + Blanked(pattern.PatternAuthor));
    if (!pattern.PatternCopyright.empty()) line("Copyright:  " + Blanked(pattern.PatternCopyright));
  }
  return text;
}

std::string TenOColours(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  std::string bytes;
  ByteWriter out(bytes);
  out.Bytes(std::string(kTenOHeadBytes, '\0'));
  out.I32(pattern.EmbroideryStitchCount());
  out.I32(blocks.Count());
  out.Bytes(std::string(kTenOGapBytes, '\0'));
  for (int n = 1; n <= blocks.Count(); ++n) {
    const PaletteEntry& entry = BlockEntry(pattern, blocks[n]);
    std::string name = entry.FlossNumber[0];
    // The blank is added only with a name after it, since ReadTenOColours splits number from name
    // at the first blank.
    if (!entry.FlossName[0].empty()) name += " " + entry.FlossName[0];
    // Encoded before it is sized, because the field is 31 bytes in the file: an accented letter
    // takes two bytes in UTF-8 but one in Windows-1252. The resize then both pads short texts and
    // cuts long ones.
    std::string field = EncodeWindows1252(Blanked(name));
    field.resize(kTenOTextBytes, ' ');
    out.Bytes(field);
    out.I32(entry.Rgb[0]);
    out.Bytes(std::string(kTenOTailBytes, '\0'));
  }
  return bytes;
}

bool Exists(const std::string& path) {
  std::error_code error;
  // The link itself is examined, not its target, so a symbolic link pointing nowhere still counts
  // as a file in the way.
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

bool IsDesignWorksheet(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    // Either character ends a line, so CR LF yields an extra empty line, which cannot match.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.substr(0, kProductName.size()) == kProductName) return true;
    start = end + 1;
  }
  return false;
}

std::vector<CompanionFile> BuildColorCompanions(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                                                const std::string& path, bool with_ten_o_colours) {
  const std::span<const std::string_view> kinds =
      with_ten_o_colours ? std::span<const std::string_view>(kTenOCompanionKinds) : kColourCompanionKinds;
  // Built once for both list kinds. A block outside the palette throws here, before any file is
  // put together.
  const std::string colours = ColourList(pattern, blocks);
  std::vector<CompanionFile> files;
  for (std::string_view kind : kinds) {
    CompanionFile file{CompanionPathOf(path, kind), {}};
    if (kind == "txt") file.Bytes = Worksheet(pattern, blocks, path);
    else if (kind == "00o") file.Bytes = TenOColours(pattern, blocks);
    else file.Bytes = colours;  // .edr and .rgb hold the same list
    files.push_back(std::move(file));
  }
  return files;
}

bool IsKeptCompanion(const std::string& path) {
  if (fs::path(path).extension() != ".txt" || !Exists(path)) return false;
  // Someone's own notes share the name: only a worksheet is ours to replace.
  std::string old;
  // A .txt that cannot be read is kept too, as nothing shows it to be a worksheet.
  return !ReadSmallFile(path, old) || !IsDesignWorksheet(old);
}

std::vector<CompanionFile> CompanionsToWrite(std::vector<CompanionFile> companions, CompanionPolicy policy) {
  // Files not yet on disk always stay in the list. Of those that exist, kKeepExisting drops all,
  // while kReplace drops just the .txt that is no worksheet.
  std::erase_if(companions, [policy](const CompanionFile& file) {
    if (!Exists(file.Path)) return false;
    return policy == CompanionPolicy::kKeepExisting || IsKeptCompanion(file.Path);
  });
  return companions;
}
