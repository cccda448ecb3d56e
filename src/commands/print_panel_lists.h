#pragma once
// The texts of the print panel's fixed lists, built each time the panel opens
// from the loaded pattern: orientation, stitch-density range, least stitches
// on the last page, printer margin and notebook margin. The list index is the
// stored choice, so the entries come in that order.
#include <string>
#include <vector>

std::vector<std::string> PrintOrientationTexts();

// 16 entries: any density, the fabric count, 3..n and n alone for n = 8..14.
std::vector<std::string> DensityRangeTexts(int fabric_count_x);

// 11 entries: fixed counts, percentages of the smaller side (as stitches of
// that side, at least 1), then one and two inches at the fabric count.
std::vector<std::string> LastPageMinimumTexts(int pattern_width, int pattern_height,
                                              int fabric_count_x);

// 7 entries, inches and centimetres rounded to two decimals.
std::vector<std::string> PrintMarginTexts();

// 5 entries: none, then half an inch and an inch on the left, then on top.
std::vector<std::string> NotebookMarginTexts();
