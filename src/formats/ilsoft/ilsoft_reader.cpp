/*
 * Reads a chart from front to back: version and identification, canvas size, grid, colours, names,
 * objects, texts and font. The identification and version choose a Layout, whose skips and record
 * counts steer the later steps. All steps move the same reader, so their order must stay that of
 * the file. Grid and objects grow the extents of one Canvas, and only after the last text is read
 * is the palette compacted and the canvas cropped. Scan-only and size-only reads return early.
 */
#include "formats/ilsoft/ilsoft_reader.h"

#include <string>
#include <string_view>

#include "base/text_fields.h"
#include "formats/ilsoft/ilsoft_crop.h"
#include "formats/ilsoft/ilsoft_format.h"
#include "formats/ilsoft/ilsoft_grid.h"
#include "formats/ilsoft/ilsoft_names.h"
#include "formats/ilsoft/ilsoft_objects.h"
#include "formats/ilsoft/ilsoft_texts.h"
#include "model/floss_completion.h"

namespace {

using namespace ilsoft;

// The sub-format of a recognised file, 0 for an X-Stitch Designer Gold
// version whose layout is unknown.
std::int16_t VariantOf(std::string_view identification, float version) {
  // The version decides only for X-Stitch Designer Gold; the two names tested first are accepted
  // with any version.
  if (identification == kStitchRXP) return kVariantStitchRXP;
  if (identification == kStitch2000) return kVariantStitch2000;
  if (version == 3.0F) return kVariantGold3;
  if (version == 2.0F) return kVariantGold2;
  return 0;
}

void DecodeGrid(PatternFile& file, const Layout& layout, Canvas& canvas) {
  const GridProgress progress = [&file](int items) { file.UpdateReadProgress(items); };
  switch (layout.Variant) {
    case kVariantGold3:
      DecodeRunWords(file.Reader(), canvas, progress);
      break;
    case kVariantGold2:
      DecodeCountedRunWords(file.Reader(), canvas, progress);
      break;
    default:
      DecodeItemStream(file.Reader(), canvas, progress);
      break;
  }
}

// Colour records of entries first..first + count - 1: red, green, blue and
// a reserved byte in 4-byte records. Each entry takes the fabric's strands.
void ReadColourRecords(PatternFile& file, PatternModel& pattern, const Layout& layout, int first, int count) {
  ByteReader& in = file.Reader();
  for (int i = first; i < first + count; ++i) {
    PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(i));
    const int red = in.U8();
    const int green = in.U8();
    const int blue = in.U8();
    if (layout.ColourRecordSize == 4) in.U8();
    // Red sits in the lowest byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
    e.Rgb[0] = red + 256 * green + 65536 * blue;
    e.StrandsByKind = pattern.Palette[0].StrandsByKind;
    file.UpdateReadProgress();
  }
}

// Name records of entries first..first + count - 1 (record 0 is ignored);
// `extra` numbers unnamed entries by their place in the extra block.
void ReadNameRecords(PatternFile& file, PatternModel& pattern, int first, int count, bool extra) {
  ByteReader& in = file.Reader();
  for (int i = first; i < first + count; ++i) {
    const std::string text = FixedText(in, kNameLength);
    // Record 0 still has to be read above to move past it, but entry 0 gets no name.
    if (i >= 1) {
      // Unnamed entry 5 of the main block becomes "#5", while the first entry of the extra block
      // becomes "#1" wherever that block starts in the palette.
      const std::string number = "#" + std::to_string(extra ? i - first + 1 : i);
      ApplyNameRecord(pattern.Palette.at(static_cast<std::size_t>(i)), text, number, !extra);
      CompleteFlossEntry(pattern, i, false);
    }
    file.UpdateReadProgress();
  }
}

}  // namespace

bool ReadILSoftContent(PatternModel& pattern, PatternFile& file) {
  ByteReader& in = file.Reader();
  const std::int16_t major = in.I16();
  const std::int16_t minor = in.I16();
  pattern.FileVersionReal = static_cast<float>(major) + static_cast<float>(minor) * 0.1F;
  const std::string_view identification = in.Bytes(kIdentificationLength);
  if (identification != kStitchRXP && identification != kStitch2000 && identification != kIlsoftDesignerGold)
    return false;
  if (file.ScanOnly()) return true;

  // Only two versions of X-Stitch Designer Gold have a known layout.
  const std::int16_t variant = VariantOf(identification, pattern.FileVersionReal);
  if (variant == 0) return false;
  pattern.LoadedFormatVariant = variant;
  const Layout& layout = LayoutOf(variant);

  // The stored size is only the designer's page: the crop finds the chart.
  in.Skip(layout.HeaderSkip);
  in.I16();
  in.I16();
  pattern.PatternWidth = static_cast<std::int16_t>(layout.CanvasSide);
  pattern.PatternHeight = static_cast<std::int16_t>(layout.CanvasSide);
  // A size-only read therefore reports the side of the whole canvas, not the size of the stitched
  // area.
  if (file.SizeOnly()) return true;

  in.Skip(layout.SizeSkip);
  Canvas canvas(layout.CanvasSide);
  DecodeGrid(file, layout, canvas);
  // This assignment replaces the usage flags, so it has to come before the objects are read, which
  // add their own flags to the same entries.
  for (std::size_t i = 0; i < canvas.ColourUsed.size(); ++i)
    if (canvas.ColourUsed[i] != 0) pattern.Palette[i].UsageFlags = kUsedByCells;

  // Colours come before names because a blend copies the first thread's colour while its name
  // record is applied.
  ReadColourRecords(file, pattern, layout, 0, layout.ColourRecords);
  in.Skip(layout.PaletteSkip);
  ReadNameRecords(file, pattern, 0, layout.NameRecords, false);
  if (layout.ExtraRecords > 0) {
    // The extra block repeats the pattern of colours, then names, and its entries follow directly
    // on those of the main block.
    ReadColourRecords(file, pattern, layout, layout.ColourRecords, layout.ExtraRecords);
    ReadNameRecords(file, pattern, layout.ColourRecords, layout.ExtraRecords, true);
  }

  in.Skip(layout.ObjectSkip);
  if (variant == kVariantGold2) {
    ReadGold2BackStitches(file, pattern, canvas.Extents);
  } else {
    ReadObjectRecords(file, pattern, canvas.Extents);
  }

  // The boxes precede the notes in the file but follow them in the pattern, so their text is held
  // here until the notes are read.
  std::string text_boxes;
  if (layout.HasTextBoxes) {
    in.Skip(kTextBoxSkip);
    text_boxes = ReadTextBoxes(in);
    ReadSymbolWords(in, pattern);
  }
  in.Skip(layout.TrailerSkip);
  const std::string notes = FixedText(in, layout.NotesLength);
  pattern.PatternNotes = variant == kVariantGold2 ? notes : TrimLineBreaks(notes + text_boxes);
  const std::string font = layout.HasTextBoxes ? ReadSymbolFontName(in) : "Arial";

  // Objects and symbol words have been stored by the file's palette indices, so compacting has to
  // wait until they are all in. The translation is handed to the crop because the canvas cells
  // still carry the old indices. The last index is the record total less 1, as entries count from
  // 0.
  const ColourTranslation translation =
      CompactPalette(pattern, layout.ColourRecords + layout.ExtraRecords - 1, font);
  CropCanvas(pattern, canvas, translation);
  return IsPatternSizeValid(pattern);
}

bool ReadILSoftFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadILSoftContent); }
