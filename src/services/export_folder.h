#pragma once
// The export folder setting made usable before anything is written to it:
// one rule for the export panel and the print preview's page export.
#include <string>

// What SettleExportFolder found and did.
enum class ExportFolderCheck {
  kPresent,   // the folder exists
  kMade,      // the default exports folder was missing and is made now
  kReplaced,  // the folder chosen is gone: reported, the default one is used
  kNotMade,   // the default folder is missing and cannot be made; not reported
};

// Whether an ExportTo setting names a folder at all: an absolute path.
// Anything else ("NaN", a relative path, nothing) would name a different
// folder for every folder the program is started from, so it counts as a
// folder that has gone, and the settings file never keeps it.
bool NamesAnExportFolder(const std::string& export_to);

// Makes `ExportTo` name a folder that exists. The default exports folder is
// made without a word when missing: a new user has none yet, and telling
// him it does not exist would only puzzle him. A folder the user chose that
// has gone since, or a setting that names no folder, is reported (message 6,
// naming it) and gives way to the default one; "Empty destination folder
// before exporting" was ticked for the folder chosen, so it is cleared rather
// than let the next export empty the default one. A default folder that cannot
// be made is reported likewise, unless the caller names the folder itself
// when its write fails (`report_unmade_default` false: kNotMade).
ExportFolderCheck SettleExportFolder(bool report_unmade_default = true);
