/*
 * Steps the relative-move stitch readers share: each checks its limit before it changes the design
 * or the read position, so a throw leaves both as they were.
 */
#include "formats/embroidery/move_reader_steps.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/field_error.h"
#include "formats/embroidery/thread_brands.h"
#include "services/language_texts.h"

void BeginNextColor(PatternModel& pattern) {
  // The test comes before the increment, so 255 may still become 256; the next call throws.
  if (pattern.ColorCount > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
  ++pattern.ColorCount;
}

void SeekOffset(ByteReader& in, std::int64_t start, std::int64_t offset) {
  // Length less start - 1 is the bytes from the first one on: with start 1 and 100 bytes, offset
  // 100 passes and 101 throws.
  if (offset < 0 || offset > in.Length() - (start - 1)) throw FieldError("offset outside the file");
  in.Seek(start + offset);
}

void SetCustomThread(PatternModel& pattern, int index, text_key::Key brand_text) {
  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  entry.BrandCode[0] = "CUS";
  entry.FlossNumber[0] = std::to_string(index);
  entry.BrandName[0] = GetText(brand_text);
  entry.LineDescription[0] = entry.BrandName[0];
  entry.MakerBrandId = 253;
  entry.CraftProductId = 254;
  entry.CraftBrandId = 254;
  SetThreadSymbol(entry, index);
}
