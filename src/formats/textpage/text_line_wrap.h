#pragma once
// Word wrapping of one line of a text page, apart from any surface: the
// width of a text comes from the caller.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TextMeasure = std::function<float(const std::string&)>;

// The output lines of one line: the line itself when it fits the limit;
// else it is broken at the last blank that lets its beginning fit (the blank
// dropped), and the rest again while it is too wide and holds a blank. A
// part with no fitting blank stays whole, wider than the limit.
std::vector<std::string> WrapTextLine(std::string_view line, float limit, const TextMeasure& measure);
