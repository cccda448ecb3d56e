/*
 * Exports a pattern as PCStitch 7, 8 or 9 and supplies the parts that go with it: the notes as
 * RTF, the checksum, the preview bitmap and the logo. ExportPCStitchFile picks the encoder by
 * variant and hands it to WriteExportFile as a callable. Versions 8 and 9 first need a preview,
 * and failing to make one ends the export, whereas a logo that cannot be read is simply left
 * empty. Drawing the preview changes the palette's display colours for a while, and a scope object
 * puts them back.
 */
#include "formats/pcstitch/pcstitch_export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "base/field_error.h"
#include "base/file_bytes.h"
#include "base/path_helpers.h"
#include "drawing/bitmap_file.h"
#include "drawing/file_preview_drawing.h"
#include "drawing/picture_surface_port.h"
#include "formats/embroidery/conversion/back_stitch_view.h"
#include "formats/export_file_writer.h"
#include "formats/notes_preamble.h"
#include "formats/pcstitch/pcstitch7_writer.h"
#include "formats/pcstitch/pcstitch89_writer.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// The sum of all bytes, eight at a time: the bytes go into four 16-bit lanes
// (even and odd bytes apart), which cannot overflow within 128 words.
std::int64_t SumOfBytes(std::string_view bytes) {
  constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFULL;
  std::int64_t sum = 0;
  std::size_t at = 0;
  while (bytes.size() - at >= 8) {
    // Each word adds at most 2 * 255 = 510 to a lane, so 128 words reach 65280, still below 65536;
    // the lanes are emptied into the sum after each such batch.
    const std::size_t words = std::min<std::size_t>((bytes.size() - at) / 8, 128);
    std::uint64_t lanes = 0;
    for (std::size_t w = 0; w < words; ++w, at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      // Only the total matters, so the byte order in which memcpy fills the word has no effect on
      // the result.
      lanes += (word & kLowBytes) + ((word >> 8) & kLowBytes);
    }
    for (int lane = 0; lane < 4; ++lane) sum += static_cast<std::int64_t>((lanes >> (16 * lane)) & 0xFFFF);
  }
  for (; at < bytes.size(); ++at) sum += static_cast<unsigned char>(bytes[at]);
  return sum;
}

// The preamble is centred and uses colour 1, red. The string kRtfPreambleEnd resets the paragraph
// and returns to colour 0, black, for the notes themselves. The outer brace opened here is closed
// at the end of PCStitchNotesRtf.
constexpr std::string_view kRtfHead =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}}{\\colortbl\\red0\\green0\\blue0;"
    "\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs18\\cf1 \\par ";
constexpr std::string_view kRtfPreambleEnd = "\\par \\pard\\cf0 \\par ";
constexpr std::string_view kInternalLogo = "internal";
constexpr std::string_view kInternalLogoFile = "PcsIco1.tbl";

constexpr int kPreviewPixels = 120;
constexpr float kPreviewTwips = 1800;

// Text as RTF content: the three characters RTF reserves as hexadecimal
// escapes, every CR LF as a paragraph mark before it.
std::string RtfText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\'5c";
    } else if (c == '{') {
      out += "\\'7b";
    } else if (c == '}') {
      out += "\\'7d";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\\par \r\n";
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The display colours of every palette entry come back as they were.
class DisplayColorsScope {
 public:
  // Covers entry 0 as well as the kMaxColors colours. The destructor restores them on every way
  // out of the scope, an exception while drawing included.
  explicit DisplayColorsScope(PatternModel& pattern) : pattern_(pattern) {
    for (std::size_t i = 0; i < saved_.size(); ++i) saved_[i] = Colours(pattern.Palette[i]);
  }
  ~DisplayColorsScope() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      PaletteEntry& e = pattern_.Palette[i];
      const auto& c = saved_[i];
      e.FillColor = c[0];
      e.BlendFillColor = c[1];
      e.SymbolColor = c[2];
      e.SymbolEdgeColor = c[3];
      e.LightEdgeColor = c[4];
      e.DarkEdgeColor = c[5];
    }
  }
  DisplayColorsScope(const DisplayColorsScope&) = delete;
  DisplayColorsScope& operator=(const DisplayColorsScope&) = delete;

 private:
  static std::array<Color, 6> Colours(const PaletteEntry& e) {
    return {e.FillColor, e.BlendFillColor, e.SymbolColor, e.SymbolEdgeColor, e.LightEdgeColor, e.DarkEdgeColor};
  }
  PatternModel& pattern_;
  std::array<std::array<Color, 6>, PatternModel::kMaxColors + 1> saved_{};
};

}  // namespace

std::string PCStitchNotesRtf(const PatternModel& pattern) {
  std::string rtf(kRtfHead);
  // Only the inserted texts go through RtfText; escaping the fixed parts too would turn their
  // control words into visible text.
  rtf += RtfText(NotesPreambleProductLine());
  rtf += "\\par ";
  rtf += RtfText(NotesPreambleSourceLine(pattern));
  rtf += kRtfPreambleEnd;
  rtf += RtfText(pattern.PatternNotes);
  rtf += '}';
  return rtf;
}

// The field must be zeroed before summing, or its old content would count towards the sum and
// patching twice would give different results. The sum is stored low byte first: 74565, or
// 0x12345, becomes 45 23 01 00. Call this once all other bytes are final, since any later change
// makes the stored sum stale.
void PatchPCStitchChecksum(std::string& bytes, int layout) {
  const std::size_t at = layout == kPCStitchChecksum7 ? 260 : 23;
  if (bytes.size() < at + 4) throw FieldError("file shorter than its checksum field");
  // The field holds 0 while the file is summed.
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = 0;
  const std::int64_t sum = SumOfBytes(bytes);
  if (sum > std::numeric_limits<std::int32_t>::max()) throw FieldError("checksum beyond 32 bits");
  const auto v = static_cast<std::uint32_t>(sum);
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::optional<std::string> DrawPCStitchPreview(PatternModel& pattern) {
  const Color back = Setting().TransparentBackground[0] ? kWhite : pattern.Palette[0].FillColor;
  std::unique_ptr<DrawingSurface> picture;
  try {
    // Running out of memory here is turned into an empty result, which the export reports as a
    // failure of the picture stage.
    picture = PictureSurfaces().CreatePicture(kPreviewPixels, kPreviewPixels, back);
  } catch (const std::bad_alloc&) {
    picture = nullptr;
  }
  if (!picture) return std::nullopt;
  {
    // The scope must be opened before UpdateDisplayColors, so that it saves the colours from
    // before the change. It closes before the bitmap is encoded, which needs only the finished
    // picture.
    DisplayColorsScope colours(pattern);
    UpdateDisplayColors(pattern, 0, 0);  // true colours, no highlight
    DrawFilePreview(pattern, *picture, kPreviewTwips, kPreviewTwips);
  }
  std::string bitmap = EncodeBitmapFile(*picture);
  if (bitmap.empty()) return std::nullopt;
  return bitmap;
}

// An empty setting and a file that cannot be read both give an empty string, so the caller cannot
// tell them apart and goes on without a logo. The setting is a path, except for the word
// "internal", which selects a file in the floss folder.
std::string ReadPCStitchLogo() {
  const std::string& setting = Setting().LogoPCS8;
  if (setting.empty()) return {};
  const std::string path =
      setting == kInternalLogo ? AddBackslash(MainState().FlossFolder) + std::string(kInternalLogoFile) : setting;
  std::string bytes;
  if (!ReadFileBytes(path, kMaxPCStitchLogoBytes, bytes)) return {};
  return bytes;
}

void ExportPCStitchFile(PatternModel& pattern, int variant, const std::string& path) {
  ExportRunState& run = ExportRun();
  // An unknown variant sets the writing stage and returns before any file is written.
  if (variant != kPCStitchExport7 && variant != kPCStitchExport8 && variant != kPCStitchExport9) {
    run.ExportStage = kStageWriting;
    return;
  }
  // The view stays alive until the function returns, so the preview and the encoders all work
  // while it is in place.
  BackStitchView view(pattern, kMakeBackStitches);
  if (variant == kPCStitchExport7) {
    WriteExportFile(path, [&] { return EncodePCStitch7(pattern); });
    return;
  }
  // Drawn before WriteExportFile is called, so a failed preview leaves the target path untouched.
  const std::optional<std::string> preview = DrawPCStitchPreview(pattern);
  if (!preview) {
    run.ExportStage = kStageSavingPicture;
    return;
  }
  const std::string logo = ReadPCStitchLogo();
  const int version = variant == kPCStitchExport8 ? 8 : 9;
  WriteExportFile(path, [&] { return EncodePCStitch89(pattern, version, *preview, logo); });
}
