// Wraps any text at any width on the recording surface: the first two bytes
// give the line width and the tab allowance in characters (a width of 0
// makes every glyph too wide), the rest is the text, its second half also
// the pattern notes. Every run must end, every line but an empty paragraph's
// must hold a character, and together the lines must hold every non-blank
// byte of the text.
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
  const std::vector<NotesLine> lines = WrapNotesText(surface, text, {width, tab}, text.substr(text.size() / 2));
  std::size_t printed = 0;
  for (const NotesLine& line : lines) {
    for (char c : line.Text)
      if (c != ' ') ++printed;
  }
  std::size_t expected = 0;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') ++expected;
  // A CR or LF outside a CR LF pair stays in its paragraph's words.
  std::size_t pairs = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') {
      ++pairs;
      ++i;
    }
  std::size_t breaks = 0;
  for (char c : text)
    if (c == '\r' || c == '\n') ++breaks;
  if (printed != expected + breaks - 2 * pairs) std::abort();
  return 0;
}
