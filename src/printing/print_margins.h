#pragma once
// Page margins from the margin choices, and the printer margin table: the
// optional Margins.txt of the Settings folder, which tells for printers by
// name the smallest margin they can print.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/print_state.h"

// Margin choices PrMargin 1..7 in twips: 0.25, 0.39, 0.5, 0.59, 0.75, 0.79, 1 in.
inline constexpr int kMarginChoiceCount = 7;
float MarginChoiceTwips(int choice);

// A bigger Margins.txt is not read: the table is a few lines, and each entry
// costs a pattern match whenever the print panel opens.
inline constexpr std::int64_t kMaxMarginsFileBytes = 64 * 1024;

// MainState().SettingsFolder + "/Margins.txt".
std::string MarginsFilePath();

// Parses the bytes of a Margins.txt: lines of at most 256 bytes as
// ReadTextLine cuts them, each ending at a NUL; blank lines, lines starting
// with ";" and lines without a comma skipped; every other line an entry of the
// upper-cased text before its first comma and the number after it, rounded.
// A number beyond 16 bits fails the whole file: false, the table empty.
bool ParsePrinterMargins(std::string_view bytes, OneBasedList<PrinterMarginEntry>& table);

// Sets MarginTwips, LeftMarginTwips and TopMarginTwips from PrMargin and
// PrExtMrg (a notebook margin choice outside 0..4 leaves the two as they
// were), and reads the printer margin table again from MarginsFilePath():
// empty when the file is missing, too big or fails.
void SetupPrintMargins();
