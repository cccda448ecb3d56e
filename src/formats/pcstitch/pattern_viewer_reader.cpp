/*
 * Recognises a viewer file by its head, takes the version and three texts into the pattern, then
 * copies the embedded picture and PDF into new work files whose paths the pattern keeps. Fields
 * are consumed strictly in file order, so each skip and read depends on those before it. Scan-only
 * and size-only requests leave early, before a work file is created.
 */
#include "formats/pcstitch/pattern_viewer_reader.h"

#include <ctime>
#include <string>
#include <string_view>

#include "base/binary_fields.h"
#include "base/day_and_version.h"
#include "base/field_error.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/replacement/unique_file.h"
#include "formats/pcstitch/pcstitch_fields.h"
#include "model/main_state.h"

using pcstitch::SkipForward;

namespace {

constexpr std::string_view kHead = "Pattern Viewer Data File";
constexpr std::string_view kPdfStart = "%PDF";
constexpr std::int16_t kViewerVariant = 5;
constexpr std::int16_t kViewerPictureMode = 1;
constexpr float kVersionUnit = 10000;
constexpr unsigned kWorkFileMode = 0600;

// A block after its 32-bit length, as the file holds it.
std::string_view Block32(ByteReader& in) {
  const std::int32_t length = in.I32();
  if (length < 0) throw FieldError("negative block length");
  return in.Bytes(length);  // throws beyond the data
}

// The local time as hhnnss, which names the work files of one read.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Six digits and the terminator need 7 of the 8 bytes. The stamp changes once a second, so two
  // reads can share a prefix and UniqueFile has to tell their files apart.
  char text[8];
  std::strftime(text, sizeof text, "%H%M%S", &local);
  return text;
}

// Clears what would show the pattern as a picture, and returns false so that a caller can fail in
// one statement.
bool Fail(PatternModel& pattern) {
  pattern.EmbeddedPdfPath.clear();
  pattern.PictureViewMode = 0;
  return false;
}

}  // namespace

bool ReadPatternViewerContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  // The length is tested first because Bytes throws beyond the data; a shorter file is thus
  // answered with false, not an exception.
  if (in.Remaining() < static_cast<std::int64_t>(kHead.size()) ||
      in.Bytes(static_cast<std::int64_t>(kHead.size())) != kHead)
    return false;
  SkipForward(in, 12 + 30);
  const std::int32_t version = in.I32();
  pattern.FileVersionNumber = version;
  pattern.FileVersionText = FormatVersionNumber(version);
  pattern.LoadedFormatVariant = kViewerVariant;
  // A version number of 70022 becomes about 7.0022.
  pattern.FileVersionReal = static_cast<float>(version) / kVersionUnit;
  if (file.ScanOnly()) return true;

  SkipForward(in, 19);
  pattern.PatternAuthor = ReadPrefixedString(kLength16, in);
  pattern.PatternCopyright = ReadPrefixedString(kLength16, in);
  pattern.PatternTitle = ReadPrefixedString(kLength16, in);
  pattern.PatternWidth = 0;
  pattern.PatternHeight = 0;
  // A probe learns the size 0 x 0 and writes nothing.
  if (file.SizeOnly()) return true;

  try {
    SkipForward(in, 4);
    const std::string_view picture = Block32(in);
    const std::string_view document = Block32(in);
    // Checked before the work files are created; a block shorter than the mark, even an empty one,
    // fails here too.
    if (!document.starts_with(kPdfStart)) return Fail(pattern);
    // Each read gets files of its own, created afresh in the work folder.
    const std::string prefix = "Pvf" + TimeStamp() + "_";
    const std::string& folder = MainState().InstanceTempFolder;
    UniqueFile picture_file(folder, prefix, ".jpg");
    UniqueFile document_file(folder, prefix, ".pdf");
    if (!picture_file.Created() || !document_file.Created() ||
        !WriteFileReplacing(picture_file.Path(), picture, kWorkFileMode) ||
        !WriteFileReplacing(document_file.Path(), document, kWorkFileMode))
      return Fail(pattern);
    // Reached only when both files are written, so a failure of either keeps neither and stores no
    // path.
    picture_file.Keep();
    document_file.Keep();
    pattern.TempPictureFilePath = picture_file.Path();
    pattern.EmbeddedPdfPath = document_file.Path();
  } catch (...) {
    Fail(pattern);
    throw;
  }
  pattern.PictureViewMode = kViewerPictureMode;
  return true;
}

bool ReadPatternViewerFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadPatternViewerContent); }
