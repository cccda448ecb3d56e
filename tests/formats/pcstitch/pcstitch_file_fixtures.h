#pragma once
// Files around our own PCStitch output: libraries, stitched fonts, custom
// stitches and Pattern Viewer files, built from their layouts, and the
// checked-in set of them (golden inputs and fuzz seeds).
#include <string>
#include <utility>
#include <vector>

#include "model/pattern_model.h"

// A small chart of `width` x 2 cells with one colour and a title.
PatternModel PCStitchMemberChart(int width, const std::string& title);
// Our file of the chart in version 7, 8 or 9 (the preview a few bytes).
std::string PatternBytes(const PatternModel& pattern, int version);

// A library ('6', '7' or '8' in its head) of the files; the directory lists
// the members in `order` (indices into files and names), the files follow in
// their own order.
std::string PCStitchLibrary(char version, const std::vector<std::string>& files, const std::vector<std::string>& names,
                            const std::vector<int>& order);
// A version 8 stitched font of a 3 x 2 letter "Letter A" with the author
// text as given, the pattern behind it.
std::string PCStitchFont8(const std::string& author, const std::string& pattern);
// A Pattern Viewer file.
std::string PatternViewerFile(std::int32_t version, const std::string& author, const std::string& copyright,
                              const std::string& title, const std::string& picture, const std::string& document);
// A few bytes of a JPEG, and a PDF block holding every byte value.
std::string TinyJpeg();
std::string PdfOfEveryByte();

// Name and bytes of every checked-in file; needs the writer tests' language
// texts and options.
std::vector<std::pair<std::string, std::string>> PCStitchFileFixtures();
