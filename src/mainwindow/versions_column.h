#pragma once
// The versions column: the format version of every listed file, read from
// its header. Each file is read into a scratch model of its own in scan-only
// mode, so the pattern on screen, whatever a reader does, is never touched,
// nor the path of the file shown (CurrentPatternPath).
#include <string>
#include <string_view>
#include <vector>

#include "model/pattern_model.h"

class FileBrowserWindow;

// The row text of a probed file: FileVersionText, else FileVersionReal as
// the shortest text that reads back ("4.07", "1"); "-" for "0" and for a
// file no reader recognised (`recognised` false).
std::string VersionCellText(const PatternModel& probed, bool recognised);

// Probes one file (full path) and gives its row text. An archive, a path
// that is no regular file and an extension without a reader give "-"
// without being opened.
std::string ProbeFileVersion(const std::string& path);

// True when a reader recognises the file (full path) as a pattern of its
// own, by the same probe; a text that only the text page shows is none.
bool IsPatternOfItsOwn(const std::string& path);

// The row texts of the folder's files, in the order given.
std::vector<std::string> ReadVersionTexts(std::string_view folder, const std::vector<std::string>& names);

// FillVersionsList: fills the column for the rows of the file list, with
// the busy pointer and status 10 meanwhile; CurrentPatternPath and the
// status line are restored afterwards. Nothing when the list is empty.
void FillVersionsList(FileBrowserWindow& window);

// True while the column is being filled: the window keeps pending events
// running then, and the browser's handlers ignore them.
bool FillingVersions();
