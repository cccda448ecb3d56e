/*
 * Recognises a line by its prefix and cuts stitch rows into views, which stay valid only while the
 * line's storage does.
 */
#include "formats/stitchtext/stitch_text_lines.h"

StitchTextLine MatchStitchTextLine(std::string_view line, std::string_view& value) {
  for (const StitchTextLineForm& form : kStitchTextLineForms) {
    if (line.starts_with(form.Prefix)) {
      value = line.substr(form.Prefix.size());
      return form.Kind;
    }
  }
  value = {};
  return StitchTextLine::kOther;
}

void SplitStitchRow(std::string_view text, StitchRow& row) {
  row.Edges.clear();
  const std::size_t colon = text.find(':');
  row.HasCount = colon != std::string_view::npos;
  row.Count = row.HasCount ? text.substr(colon + 1) : std::string_view{};
  const std::string_view codes = text.substr(0, colon);

  std::size_t comma = codes.find(',');
  row.Colour = codes.substr(0, comma);
  // "310,,5:3" gives colour "310", edges "" and "5", and count "3"; the empty edge is kept because
  // its index is the edge's position.
  while (comma != std::string_view::npos) {
    const std::size_t start = comma + 1;
    comma = codes.find(',', start);
    row.Edges.push_back(codes.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
  }
}
