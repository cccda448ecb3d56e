#pragma once
// What the line-oriented quilting readers share: the line patterns they test
// with, case-blind keyword tests, blank trimming and the joining of note
// lines.
#include <string>
#include <string_view>

// True when the whole text matches the pattern: "#" stands for one decimal
// digit, "*" for any run of characters (none included), every other
// character for itself. Linear in the text for the patterns used here.
bool MatchesLinePattern(std::string_view text, std::string_view pattern);

// Case-blind tests against an upper-case keyword (ASCII letters only).
bool StartsWithKeyword(std::string_view text, std::string_view keyword);
bool EqualsKeyword(std::string_view text, std::string_view keyword);

// Without the blanks (spaces) at the start or the end.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// Appends a note line the way sentences run on: after CR LF when the notes
// end with ".", else after one blank.
void AppendRunningNote(std::string& notes, std::string_view line);

// Appends CR LF and the line.
void AppendNoteLine(std::string& notes, std::string_view line);
