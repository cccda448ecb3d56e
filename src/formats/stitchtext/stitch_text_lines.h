#pragma once
// The lines of a Stitch text pattern: each is known by its prefix, and a
// stitch row splits into a colour code, back-stitch codes and a count.
#include <array>
#include <string_view>
#include <vector>

inline constexpr std::string_view kStitchTextHeader = "# This is a pattern file for the Stitch program";

enum class StitchTextLine {
  kOther,  // no prefix matches: ignored
  kVersion,
  kPatternName,
  kCopyright,
  kCreator,
  kHomepage,
  kBackground,
  kSize,
  kNote,
  kStitchRow,
};

struct StitchTextLineForm {
  std::string_view Prefix;
  StitchTextLine Kind;
};

// Tried in this order, case and blanks included; the first match decides.
inline constexpr std::array<StitchTextLineForm, 9> kStitchTextLineForms{{
    {"Version: ", StitchTextLine::kVersion},
    {"Pattern name: ", StitchTextLine::kPatternName},
    {"Copyright: ", StitchTextLine::kCopyright},
    {"Creator: ", StitchTextLine::kCreator},
    {"Homepage: ", StitchTextLine::kHomepage},
    {"Background: ", StitchTextLine::kBackground},
    {"Size: ", StitchTextLine::kSize},
    {"% ", StitchTextLine::kNote},
    {"@ ", StitchTextLine::kStitchRow},
}};

// The form of a line; `value` is the rest of the line after the prefix,
// unchanged (a view into the line).
StitchTextLine MatchStitchTextLine(std::string_view line, std::string_view& value);

// A stitch row after its "@ ": "colour,e1,e2,...:count", every part
// optional. The views point into the row.
struct StitchRow {
  std::string_view Colour;              // empty: no cell stitch
  std::vector<std::string_view> Edges;  // positions 1, 2, ...; empty: no back stitch
  bool HasCount = false;                // a ":" was there
  std::string_view Count;               // the text after the first ":"
};

// Splits a row into `row`, whose storage is reused from row to row.
void SplitStitchRow(std::string_view text, StitchRow& row);
