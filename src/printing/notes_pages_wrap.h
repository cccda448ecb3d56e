#pragma once
// The word wrap of the notes pages: the notes text cut into paragraphs at
// CR LF, each paragraph into words at blanks, the words gathered into lines
// no wider than the printable width, and a line that still does not fit cut
// by characters. Works on any surface's text measures, so tests use the
// recording surface's fixed ones.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_surface.h"

// One printed line. A line of the information part holding a tab prints in
// two parts: the text before its first tab at the left edge, the rest at the
// tab column (a continuation of a value has nothing before its tab). Every
// other line prints whole, each tab as four blanks. An empty Text is an
// empty line.
struct NotesLine {
  std::string Text;
  bool AtTabColumn = false;
};

struct NotesWrapWidths {
  float UsableWidth = 0;  // the width of a line
  float TabAllowance = 0;  // taken off it for a line of the notes holding a tab
  float TabColumnOffset = 0;  // the tab column's distance from the line's start
};

// The text the notes pages print: the heading label, a tab and the file
// name, CR LF, the information text and CR LF. With remove_empty_lines every
// CR LF CR LF becomes CR LF in one left-to-right pass, so a run of n line
// breaks becomes n/2 rounded up.
std::string ComposeNotesText(std::string_view label, std::string_view file_name, std::string_view info_text,
                             bool remove_empty_lines);

// The bytes of the longest prefix of whole UTF-8 characters whose width on
// the surface is at most `width`; at least one character of a non-empty text,
// so that a glyph wider than the line still moves on. Widths grow with
// length, so the prefix is found by doubling then halving: a few measures a
// line, whatever the length of the text.
std::size_t FittingPrefix(const DrawingSurface& surface, std::string_view text, float width);

// Whether a paragraph (without its blanks around) is a rule: one
// line-drawing character repeated (ASCII punctuation, the middle dot, dashes,
// box lines), as the information's separator lines are.
bool IsNotesRule(std::string_view paragraph);

// The lines of the text in the surface's current font. A paragraph of
// blanks only gives no line; an empty paragraph one empty line; the CR LF
// that ends the text none. Lines whose text occurs in pattern_notes print
// whole. A labelled line of the information part (label, tab, value) wraps
// its value within the room right of the tab column, every continuation at
// the tab column again, so no part of a value lands under the labels. A rule
// (one character repeated, as the separator lines) wider than the line is
// cut to it rather than wrapped.
std::vector<NotesLine> WrapNotesText(const DrawingSurface& surface, std::string_view text,
                                     const NotesWrapWidths& widths, std::string_view pattern_notes);
