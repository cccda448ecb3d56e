#pragma once
// A few records in each floss table the StitchCraft reader names threads
// from, and the language text of an unlisted maker or brand.
#include <string_view>

// Fills FlossTables() and the language texts; ClearSccTestTables empties
// them again.
void LoadSccTestTables();
void ClearSccTestTables();

// The language text of an unlisted maker or brand in these tables.
inline constexpr std::string_view kUnknownText = "Unknown brand";
