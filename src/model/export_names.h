#pragma once
// Names of exported files. A base name may come from a setting, from the
// source's display name or from a library member's name inside a file, so it
// is cleaned before it becomes part of a path: no name can leave the export
// folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The highest number a free name may carry: name, name (2) ... name (10000).
inline constexpr int kMaxExportNameNumber = 10000;
// The first number of a copy of a taken name: the copy always carries its
// number, even where a long name is cut to make room for it.
inline constexpr int kFirstCopyNumber = 2;

// The name without path separators ('/' and '\'), control characters and
// leading dots ("." and ".." give ""); dots inside stay. May be empty.
std::string SafeExportBaseName(std::string_view name);

// The base name cut at a character so that its longest numbered name,
// "base (10000).ext", fits in the 255 bytes the system allows a file name.
std::string NumberedBaseName(std::string_view base, std::string_view extension);

// The default export file name of an export code's family; the own
// program's name for a family outside the table.
std::string ExportFamilyName(std::int16_t export_as);

// The base name of an export. Mode 0 (the export run, whose target exists):
// the name of output_path without its extension. Any other mode (the export
// format list and the file name box): file_name_setting, or the export
// family's name when that is empty. The result is cleaned; a name that
// cleans away to nothing becomes the export family's name.
std::string ExportBaseName(std::int16_t mode, std::string_view output_path,
                           std::string_view file_name_setting, std::int16_t export_as);

// The first of folder/base.ext, folder/base (2).ext ... folder/base
// (10000).ext from number first_number, base cut by NumberedBaseName, that
// names no file (a dangling link counts as a file); nullopt when every one
// is taken, so that no existing file is ever handed back.
std::optional<std::string> FindFreeExportName(std::string_view folder, std::string_view base,
                                              std::string_view extension, int first_number = 1);

// The extension the current ExportAs writes, lower case; "" for a code not
// in the table.
std::string GetExportExtension();

// A free name in the export folder (ExportTo) for the current export: the
// base name of ExportBaseName from ExportRun().ExportOutputPath, FileName and
// ExportAs, the extension of ExportAs, numbered when taken. Mode 0 names a
// copy of a taken output, which carries a number from 2 on even where its
// long name is cut. nullopt when all numbers are taken; the export then
// stops without writing.
std::optional<std::string> MakeUniqueExportName(std::int16_t mode);
