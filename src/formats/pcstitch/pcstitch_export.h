#pragma once
// Export of the loaded pattern as a PCStitch pattern of version 7.00.22,
// 8.03.08 or 9.00.01, and what the three layouts share: the notes as RTF
// behind the preamble, the preview picture and the logo of versions 8 and 9,
// and the checksum over the finished bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/pattern_model.h"

// Variants of the export codes 257, 258 and 260 (family 1 x 256 + variant).
inline constexpr int kPCStitchExport7 = 1;
inline constexpr int kPCStitchExport8 = 2;
inline constexpr int kPCStitchExport9 = 4;

// Layouts of the checksum: version 7, versions 8 and 9.
inline constexpr int kPCStitchChecksum7 = 1;
inline constexpr int kPCStitchChecksum89 = 2;

// The logo is a file the user chose: a larger one is left out.
inline constexpr std::int64_t kMaxPCStitchLogoBytes = 16 * 1024 * 1024;

// Writes the pattern to `path` as the variant asks, reading the options
// (CvQuaPCS, CvHlfPCS, LogoPCS8) from Setting(). An embroidery design goes
// out as its back stitches and is itself again afterwards. The old file is
// replaced only by a complete new one. ExportRun().ExportStage is 0
// afterwards, or where the write stopped: 1 a target that may not be
// replaced, 2 creating the file, 3 writing it (an unknown variant too,
// before anything else), 4 no preview picture could be drawn.
void ExportPCStitchFile(PatternModel& pattern, int variant, const std::string& path);

// The notes as the files store them (UTF-8; encoded with the file): an RTF
// document with the preamble centred in red, then the notes, each CR LF
// made "\par " CR LF and "\", "{", "}" written as \'5c, \'7b, \'7d so that
// no RTF reader takes them for control text.
std::string PCStitchNotesRtf(const PatternModel& pattern);

// Sets the checksum field of a finished file's bytes (at offset 260 for
// the version 7 layout, 23 for versions 8 and 9) to the sum of all other
// bytes. Throws FieldError when the sum leaves the signed 32-bit range.
void PatchPCStitchChecksum(std::string& bytes, int layout);

// The preview of versions 8 and 9: the pattern drawn in true colours on a
// 120 x 120 picture, as a Windows bitmap file's bytes. The pattern's view
// settings and display colours are as before, however the drawing ends.
// Nothing when no picture can be made.
std::optional<std::string> DrawPCStitchPreview(PatternModel& pattern);

// The logo LogoPCS8 names: "" none, "internal" PcsIco1.tbl of the floss
// folder, else a path. Empty (the block then holds no bytes) when the
// setting is empty or the path is no readable regular file of at most
// kMaxPCStitchLogoBytes.
std::string ReadPCStitchLogo();
