#include "printing/notes_pages_wrap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <unordered_map>

#include "base/value_helpers.h"

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset `count` characters after `from`, or the end.
std::size_t Advance(std::string_view text, std::size_t from, std::size_t count) {
  std::size_t at = from;
  for (std::size_t k = 0; k < count && at < text.size(); ++k) {
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
  }
  return at;
}

float Width(const DrawingSurface& surface, std::string_view text) { return surface.TextWidth(std::string(text)); }

class Wrapper {
 public:
  Wrapper(const DrawingSurface& surface, const NotesWrapWidths& widths, std::string_view notes,
          std::vector<NotesLine>& lines)
      : surface_(surface), widths_(widths), notes_(notes), lines_(lines) {}

  void Paragraph(std::string_view paragraph) {
    if (paragraph.empty()) {
      lines_.emplace_back();
      return;
    }
    const std::size_t first = paragraph.find_first_not_of(' ');
    if (first == std::string_view::npos) return;  // blanks only
    paragraph = paragraph.substr(first, paragraph.find_last_not_of(' ') - first + 1);
    if (IsNotesRule(paragraph)) {
      lines_.emplace_back().Text.assign(paragraph.substr(0, FittingPrefix(surface_, paragraph, widths_.UsableWidth)));
      return;
    }
    const std::size_t tab = paragraph.find('\t');
    if (tab != std::string_view::npos && notes_.find(paragraph) == std::string_view::npos) {
      LabelledParagraph(paragraph.substr(0, tab), paragraph.substr(tab + 1));
      return;
    }
    pending_.clear();
    tab_pending_ = false;
    float pending_width = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      std::size_t end = paragraph.find(' ', at);
      if (end == std::string_view::npos) end = paragraph.size();
      const std::string_view word = paragraph.substr(at, end - at);
      at = end + 1;
      if (word.empty()) continue;  // a run of blanks
      const std::size_t kept = pending_.size();
      const float kept_width = pending_width;
      float kerning = 0;
      if (!pending_.empty()) {
        kerning = BlankKerning(LastCharacter(pending_));
        pending_ += ' ';
      }
      pending_ += word;
      if (word.find('\t') != std::string_view::npos) tab_pending_ = true;
      // Shaping the whole line again for every word costs a measure of the
      // line per word. A piece (the blank and the word) is shaped with the
      // kerning inside it; what the sum of the pieces lacks is the kerning
      // of each word's last character with the blank after it. So the line
      // is measured whole only where rounding could tip it over the edge,
      // or where a tab's advance depends on where it stands.
      pending_width = kept_width + kerning + PieceWidth(std::string_view(pending_).substr(kept));
      if (tab_pending_ || std::abs(pending_width - widths_.UsableWidth) <= EdgeSlack())
        pending_width = Width(surface_, pending_);
      if (pending_width > widths_.UsableWidth) {
        pending_.resize(kept);
        Emit(kept_width);
        pending_.assign(word);
        tab_pending_ = word.find('\t') != std::string_view::npos;
        pending_width = PieceWidth(word);
      }
    }
    Emit(pending_width);
  }

 private:
  // The label at the left edge, the value's words from the tab column on:
  // gathered into lines within the room right of it, a word wider than the
  // room cut by characters.
  void LabelledParagraph(std::string_view label, std::string_view value) {
    const float room = widths_.UsableWidth - widths_.TabColumnOffset;
    std::string line;
    bool first = true;
    const auto emit = [&] {
      NotesLine& out = lines_.emplace_back();
      if (first) out.Text.assign(label);
      out.Text += '\t';
      out.Text += line;
      out.AtTabColumn = true;
      first = false;
      line.clear();
    };
    std::size_t at = 0;
    while (at <= value.size()) {
      std::size_t end = value.find(' ', at);
      if (end == std::string_view::npos) end = value.size();
      std::string_view word = value.substr(at, end - at);
      at = end + 1;
      if (word.empty()) continue;
      std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
      if (Width(surface_, candidate) <= room) {
        line = std::move(candidate);
        continue;
      }
      if (!line.empty()) emit();
      // Cut by the prefix that fits, never measuring the whole of a long
      // word again.
      for (;;) {
        const std::size_t length = FittingPrefix(surface_, word, room);
        line.assign(word.substr(0, length));
        word.remove_prefix(length);
        if (word.empty()) break;
        emit();
      }
    }
    if (!line.empty() || first) emit();
  }

  // Prints the gathered words as lines, cut by characters where they do
  // not fit.
  // `width` is the gathered words' measure; a line of them that fits is
  // not measured again.
  void Emit(float width) {
    const std::string_view text = pending_;
    if (!text.empty() && width <= widths_.UsableWidth && text.find('\t') == std::string_view::npos) {
      lines_.emplace_back().Text.assign(text);
      pending_.clear();
      return;
    }
    std::size_t start = 0;
    std::size_t next_tab = text.find('\t');
    while (start < text.size()) {
      if (next_tab != std::string_view::npos && next_tab < start) next_tab = text.find('\t', start);
      const bool has_tab = next_tab != std::string_view::npos;
      const float room = widths_.UsableWidth - (has_tab ? widths_.TabAllowance : 0);
      const std::string_view rest = text.substr(start);
      const std::size_t length = FittingPrefix(surface_, rest, room);
      NotesLine& line = lines_.emplace_back();
      line.Text.assign(rest.substr(0, length));
      const bool piece_has_tab = has_tab && next_tab < start + length;
      line.AtTabColumn = piece_has_tab && notes_.find(line.Text) == std::string_view::npos;
      start += length;
    }
    pending_.clear();
  }

  // Words recur through a text: each piece (a word with its blank) is
  // measured once a wrap.
  float PieceWidth(std::string_view piece) {
    const auto known = piece_widths_.find(std::string(piece));
    if (known != piece_widths_.end()) return known->second;
    const float width = Width(surface_, piece);
    piece_widths_.emplace(std::string(piece), width);
    return width;
  }

  // What a character and the blank after it add to their own widths.
  float BlankKerning(std::string_view character) {
    const auto known = blank_kerning_.find(std::string(character));
    if (known != blank_kerning_.end()) return known->second;
    if (blank_width_ < 0) blank_width_ = Width(surface_, " ");
    const float kerning = Width(surface_, std::string(character) + ' ') - PieceWidth(character) - blank_width_;
    blank_kerning_.emplace(std::string(character), kerning);
    return kerning;
  }

  static std::string_view LastCharacter(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && IsContinuation(text[start])) --start;
    return text.substr(start);
  }

  // Far more than the sums of a line's measures can drift by rounding.
  float EdgeSlack() const { return surface_.TwipsPerPixelX(); }

  const DrawingSurface& surface_;
  NotesWrapWidths widths_;
  std::string_view notes_;
  std::vector<NotesLine>& lines_;
  std::string pending_;
  std::unordered_map<std::string, float> piece_widths_;
  std::unordered_map<std::string, float> blank_kerning_;
  float blank_width_ = -1;
  bool tab_pending_ = false;  // the gathered words hold a tab
};

}  // namespace

// One line-drawing character repeated (ASCII punctuation, the middle
// dot, dashes, box lines): a drawn rule, not words.
bool IsNotesRule(std::string_view paragraph) {
  static constexpr std::string_view kRuleMarks[] = {"\u00B7", "\u2013", "\u2014", "\u2500", "\u2550"};
  const std::string_view unit = paragraph.substr(0, Advance(paragraph, 0, 1));
  const bool mark = unit.size() == 1 ? std::ispunct(static_cast<unsigned char>(unit[0])) != 0
                                     : std::find(std::begin(kRuleMarks), std::end(kRuleMarks), unit) !=
                                           std::end(kRuleMarks);
  if (!mark || paragraph.size() < 2 * unit.size()) return false;
  for (std::size_t at = 0; at < paragraph.size(); at += unit.size()) {
    if (paragraph.substr(at, unit.size()) != unit) return false;
  }
  return true;
}

std::string ComposeNotesText(std::string_view label, std::string_view file_name, std::string_view info_text,
                             bool remove_empty_lines) {
  std::string text;
  text.reserve(label.size() + file_name.size() + info_text.size() + 5);
  text.append(label).append("\t").append(file_name).append(kCrLf).append(info_text).append(kCrLf);
  if (remove_empty_lines) text = ReplaceAll("\r\n\r\n", kCrLf, text);
  return text;
}

std::size_t FittingPrefix(const DrawingSurface& surface, std::string_view text, float width) {
  if (text.empty()) return 0;
  // lo characters (lo_end bytes) fit, or are the one-character minimum; hi
  // characters (0: none known) do not fit.
  std::size_t lo = 1;
  std::size_t lo_end = Advance(text, 0, 1);
  if (Width(surface, text.substr(0, lo_end)) > width) return lo_end;
  std::size_t hi = 0;
  while (lo_end < text.size()) {
    std::size_t probe = lo;
    std::size_t probe_end = lo_end;
    while (probe < 2 * lo && probe_end < text.size()) {
      probe_end = Advance(text, probe_end, 1);
      ++probe;
    }
    if (Width(surface, text.substr(0, probe_end)) > width) {
      hi = probe;
      break;
    }
    lo = probe;
    lo_end = probe_end;
  }
  if (hi == 0) return lo_end;  // the whole text fits
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::size_t mid_end = Advance(text, lo_end, mid - lo);
    if (Width(surface, text.substr(0, mid_end)) <= width) {
      lo = mid;
      lo_end = mid_end;
    } else {
      hi = mid;
    }
  }
  return lo_end;
}

std::vector<NotesLine> WrapNotesText(const DrawingSurface& surface, std::string_view text,
                                     const NotesWrapWidths& widths, std::string_view pattern_notes) {
  std::vector<NotesLine> lines;
  Wrapper wrapper(surface, widths, pattern_notes, lines);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find(kCrLf, at);
    if (end == std::string_view::npos) {
      wrapper.Paragraph(text.substr(at));
      break;
    }
    wrapper.Paragraph(text.substr(at, end - at));
    at = end + kCrLf.size();
  }
  return lines;
}
