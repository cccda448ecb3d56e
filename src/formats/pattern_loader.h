#pragma once
// The one road from a selected file to a shown pattern: the readers of the
// file's extension are tried in the reader table's order, the family of the
// one that recognised the file is set, a container's members are listed and
// its first member read, an archive is handled by the setting Archives, and
// the result goes to the display.
//
// The loader works on the model it is given. The shown pattern (Pattern())
// reaches the display, the member list and the archive handling; any other
// model is a scratch model (the versions column, the search, thumbnails),
// read without touching any of them. Scan-only and size-only reads are the
// model's own modes (ScanOnlyRead, SizeOnlyRead).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/reader_table.h"
#include "model/pattern_model.h"

// The archive kind (1 ZIP, 2 7Z, 3 RAR, 4 BZ2) of an upper-case extension;
// 0 for any other.
int ArchiveKind(std::string_view extension);

// Whether loading the file at `path` asks the user first whether to open
// it (question 1): an archive, outside an extracted one, with the setting
// Archives 1.
bool LoadAsksToOpenArchive(const std::string& path);

// The page of an archive selected without loading it, so without asking:
// "The archive was not opened.", as after a No.
void ShowArchiveNotOpened();

// Tries the readers of the extension (upper case) on the model, resetting it
// before each further try except after a package test; returns the family
// of the first that succeeds, 0 when none does or when one stops at one of
// the program's limits (ReadLimitMet, which stays set). The caller resets
// first.
std::int16_t TryExtensionReaders(PatternModel& pattern, std::string_view extension,
                                 std::span<const ExtensionReader> table = ReaderTable());

// Loads MainState().CurrentPatternPath into the model, which the caller has
// reset. `load_only` reads without displaying (a container still has its
// version checked and its first member read). Afterwards the model's
// LoadedFormatFamily tells what was read: 0 for nothing. A scratch read
// learns the family of a container it met through `container_family` (0
// when the file is none), since SelectedFileFamily belongs to the shown file.
void LoadPatternFile(PatternModel& pattern, bool load_only = false,
                     std::span<const ExtensionReader> table = ReaderTable(),
                     std::int16_t* container_family = nullptr);

// The member list's click: reads the member of the row whose item data is
// given with the reader of the container MainState().SelectedFileFamily
// names, after describing the container in the list's label, and shows it.
void LoadLibraryMember(PatternModel& pattern, int item_data, std::span<const ExtensionReader> table = ReaderTable());

// The label above the member list for the container still in the model.
std::string MemberListLabel(const PatternModel& pattern, std::int16_t container_family);

// The version part of that label: " v" and the text, or the real and the
// number in hexadecimal, as the fields allow; "" when there is none.
std::string MemberLabelVersionSuffix(const PatternModel& pattern);

// The version check: true when the model's version is one the program
// shows; otherwise, with `show_page`, the information page that says so.
bool IsFormatVersionSupported(const PatternModel& pattern, bool show_page);
