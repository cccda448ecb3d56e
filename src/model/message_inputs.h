#pragma once
// The program state that messages and questions read, gathered for the
// message catalogue (services/message_catalog.h) from the settings, the
// main window, the export run, printing, the update check, the work lists
// and the format catalogue.
#include "services/message_catalog.h"

// What message (or question) `code` reads now. The about box's format
// lists are built only for message 1, which leaves the catalogue's type
// separator at " - "; the output file's marks only for message -40.
MessageInputs GatherMessageInputs(int code, bool question);

// The about box's lists: every row of the import families 1..26, marked when
// its family's ImportVersionMask entry has no bit set; every row of export
// families 1..10, marked when the bit of its variant is clear in the
// family's ExportVersionMask entry.
std::vector<AboutFormatRow> AboutReadableFormats();
std::vector<AboutFormatRow> AboutExportFormats();

// What message -40 says of the output file: read-only when its mode lets
// nobody write it; denied when its mode lets someone write it but not this
// user (another user's file); on a read-only disk when its folder lies on a
// file system mounted read-only, whatever its mode says; in a shared
// folder as IsOthersFileInSharedFolder (replacing_file_writer.h) tells;
// hidden when its name starts with ".".
bool IsReadOnlyFile(const std::string& path);
bool IsDeniedFile(const std::string& path);
bool IsOnReadOnlyDisk(const std::string& path);
bool IsHiddenFile(const std::string& path);
