/*
 * Reads the texts behind the objects, each function taking up where the one before left the
 * reader. Loops consume their blocks whole, even when a record adds nothing to the result. Text is
 * cut and trimmed as raw bytes and only then decoded.
 */
#include "formats/ilsoft/ilsoft_texts.h"

#include <algorithm>
#include <array>

#include "base/text_codec.h"
#include "base/text_fields.h"
#include "formats/ilsoft/ilsoft_format.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace ilsoft {

namespace {

constexpr int kFirstSymbolCode = 32;
constexpr int kLastSymbolCode = 255;
constexpr std::string_view kDefaultFont = "Arial";

}  // namespace

std::string FixedText(ByteReader& in, int length) {
  return DecodeWindows1252(TrimNuls(in.Bytes(length), true));
}

std::string ReadTextBoxes(ByteReader& in) {
  std::string notes;
  int number = 0;
  for (;;) {
    std::array<std::int16_t, 4> box{};
    for (std::int16_t& value : box) value = in.I16();
    // The test is on the file's byte, before the text becomes UTF-8.
    const std::string raw = TrimNuls(in.Bytes(kTextBoxLength), true);
    // Tested only after the text is read, so the box that ends the list is consumed in full.
    const bool inside = std::all_of(box.begin(), box.end(), [](std::int16_t v) {
      return v >= kTextBoxLowest && v <= kTextBoxHighest;
    });
    if (!inside) break;
    // A skipped box takes no number, so the headings stay consecutive.
    if (raw == std::string_view(&kSkippedBoxText, 1)) continue;
    ++number;
    notes += "\r\n\r\n" + GetText(text_key::kTextBoxHeading, std::to_string(number)) + "\r\n" +
             DecodeWindows1252(raw);
  }
  return notes;
}

void ReadSymbolWords(ByteReader& in, PatternModel& pattern) {
  // A stored 300 gives 332 and is limited to 255; a stored -5 gives 27 and is raised to 32.
  for (int i = 0; i < kSymbolWords; ++i) {
    // In 32 bits: the largest words would overflow 16.
    const int code = std::clamp(in.I16() + kFirstSymbolCode, kFirstSymbolCode, kLastSymbolCode);
    pattern.Palette.at(static_cast<std::size_t>(i)).SymbolCode = static_cast<std::int16_t>(code);
  }
}

std::string ReadSymbolFontName(ByteReader& in) {
  in.Skip(kFontSkip);
  std::string font;
  // Goes on after the symbol font is found, so that the reader passes all the font records.
  for (int record = 0; record < kFontRecords; ++record) {
    in.Skip(kFontRecordSkip);
    std::string name = FixedText(in, kFontNameLength);
    if (record == kSymbolFontRecord) font = std::move(name);
  }
  return font.empty() ? std::string(kDefaultFont) : font;
}

}  // namespace ilsoft
