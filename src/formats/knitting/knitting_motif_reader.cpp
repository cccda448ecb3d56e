#include "formats/knitting/knitting_motif_reader.h"

#include <string>

#include "base/numbers.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/replacement/unique_file.h"
#include "base/text_fields.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kKnittingMotifVariant = 1;
constexpr float kKnittingMotifVersion = 3;
constexpr std::int64_t kNumberFieldLength = 5;
constexpr unsigned kPictureFileMode = 0600;

// A 5-character number: blanks and NULs trimmed, the leading number read,
// rounded to 16 bits.
std::int16_t HeaderNumber(ByteReader& in) {
  return RoundToInt16(NumberAtStart(TrimNuls(in.Bytes(kNumberFieldLength), true)));
}

}  // namespace

bool ReadKnittingMotifContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  if (in.I32() != kKnittingMotifMagic) return false;
  pattern.LoadedFormatVariant = kKnittingMotifVariant;
  pattern.FileVersionReal = kKnittingMotifVersion;
  if (file.ScanOnly()) return true;

  in.Skip(9);
  pattern.FabricCountX = HeaderNumber(in);
  in.Skip(1);
  pattern.FabricCountY = HeaderNumber(in);
  in.Skip(1);
  pattern.PatternWidth = HeaderNumber(in);
  in.Skip(1);
  pattern.PatternHeight = HeaderNumber(in);
  in.Skip(kKnittingMotifHeaderBytes - in.Position() + 1);
  // The size is known: a probe makes no picture.
  if (file.SizeOnly()) return true;

  // Each read gets a picture of its own, which goes with the work folder.
  UniqueFile picture(MainState().InstanceTempFolder, "Smm", ".bmp");
  if (!picture.Created() || !WriteFileReplacing(picture.Path(), in.Rest(), kPictureFileMode)) {
    pattern.PictureViewMode = 0;
    return false;
  }
  picture.Keep();
  pattern.TempPictureFilePath = picture.Path();
  pattern.PictureViewMode = kKnittingMotifPictureView;
  return true;
}

bool ReadKnittingMotif(PatternModel& pattern) { return ReadPatternFile(pattern, ReadKnittingMotifContent); }
