#pragma once
// The options of the external programs the file list's popup menu offers:
// four flags per program (1 short program path, 2 short file path, 4 quoted
// file path, 8 minimise the main window), kept in Tolvarenne2.dat in the
// data folder as one record per program of the table: its 16-bit USERID and
// its flags, little-endian. Programs get their file as an argument of an
// argument list, so the first three flags change nothing when a program is
// started here; all four are still shown and stored.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint8_t kShortProgramPath = 1;
inline constexpr std::uint8_t kShortFilePath = 2;
inline constexpr std::uint8_t kQuotedFilePath = 4;
inline constexpr std::uint8_t kMinimizeOnStart = 8;

// The row of a program offered: text 0x0102 with the label and the version
// label, or text 0x0101 with the label alone.
std::string ExternalProgramRowText(const std::string& label, const std::string& version_label);

// The flags of four check boxes (1, 2, 4, 8).
std::uint8_t FlagsOfChecks(bool short_program, bool short_file, bool quoted, bool minimize);

// The flags of every offered program go back to the table entry it refers to.
void ApplyPopupProgramFlags();

// The file's bytes: one record per entry of the table, in its order.
std::string ExternalProgramOptionBytes();
// Applies the file's records, up to its end, each to the first program of
// the table with its USERID.
void ApplyExternalProgramOptionBytes(std::string_view bytes);
// Writes ExternalProgramsPath anew through a temporary file beside it, by
// the rule of the data folder's files (services/data_folder_files.h); false
// (the old file whole) on failure or refusal.
bool SaveExternalProgramOptions();
