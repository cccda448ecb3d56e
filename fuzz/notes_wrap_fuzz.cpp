// Wraps any text at any width on the recording surface: the first two bytes
// give the line width and the tab allowance (also the tab column's offset)
// in characters (a width of 0 makes every glyph too wide), the rest is the
// text, its second half also the pattern notes. Every run must end, and
// together the lines must hold every byte of the text but blanks and tabs,
// less only the ends of rules cut to the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawing/recording_surface.h"
#include "printing/notes_pages_wrap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const float width = static_cast<float>(data[0]) * 80 - 40;
  const float tab = static_cast<float>(data[1] % 64) * 80;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  RecordingSurface surface;
  surface.SetFontSize(8);
  const std::vector<NotesLine> lines = WrapNotesText(surface, text, {width, tab, tab}, text.substr(text.size() / 2));
  // Blanks join words and tabs mark the value column: neither is counted.
  const auto counted = [](std::string_view part) {
    std::size_t n = 0;
    for (char c : part)
      if (c != ' ' && c != '\t') ++n;
    return n;
  };
  std::size_t printed = 0;
  for (const NotesLine& line : lines) printed += counted(line.Text);
  // Paragraphs end at CR LF; a lone CR or LF stays in its paragraph's words.
  std::size_t expected = 0;
  std::size_t rules = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(at, end - at);
    at = end + 2;
    const std::size_t first = paragraph.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    paragraph = paragraph.substr(first, paragraph.find_last_not_of(' ') - first + 1);
    (IsNotesRule(paragraph) ? rules : expected) += counted(paragraph);
  }
  if (printed < expected || printed > expected + rules) std::abort();
  return 0;
}
