#pragma once
// The notes of PCStitch patterns: RTF notes made plain, and the numbered
// texts (text boxes) that follow the notes.
#include <string>
#include <string_view>

// Notes that begin "{\rtf" without their control words and nested groups
// (font and colour tables): \par gives CR LF, \tab a blank, \'hh the
// Windows-1252 character hh. Other notes are returned as they are.
std::string StripPCStitchRtf(std::string_view notes);

// Text number k as the notes show it: the heading (language text 0x6106
// with k), CR LF, then the text without "Note:", each lone LF made CR LF,
// and line breaks trimmed at both ends.
std::string FormatPCStitchNoteText(int k, std::string_view text);
