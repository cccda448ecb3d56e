#pragma once
// The copyright line written under the preview and on printed pages: the
// pattern's copyright (or its author) made to read "Copyright © ...". The
// text is meant for a label, so every "&" is doubled.
#include <string>
#include <string_view>

struct PatternModel;

// The line from a copyright and an author text; "" when both are empty.
std::string CopyrightLine(std::string_view author, std::string_view copyright);

// The line of a pattern: an empty author or copyright takes the one of the
// stitched-font container being browsed (LibraryAuthor, LibraryCopyright).
std::string CopyrightLine(const PatternModel& pattern);

// The display's first step: copies LibraryAuthor and LibraryCopyright into
// an empty PatternAuthor and PatternCopyright.
void TakeLibraryTexts(PatternModel& pattern);
