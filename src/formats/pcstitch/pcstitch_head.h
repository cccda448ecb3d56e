#pragma once
// The heads that name a PCStitch file's kind and version: 23 or more bytes
// such as "PCStitch 9 Pattern File", whose tenth character is the version.
#include <string_view>

// True when the bytes equal the pattern, where each "?" of the pattern
// stands for any one byte (case-sensitive).
bool MatchesPCStitchHead(std::string_view bytes, std::string_view pattern);

// The tenth character of a head read as one hexadecimal digit ("8" 8, "A"
// 10); 0 when it is none.
int PCStitchHeadVersion(std::string_view head);
