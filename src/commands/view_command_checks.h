#pragma once
// The file checks of the view commands: which document the preview's Open
// button may hand to the desktop, and whether a favourite folder still holds
// a file worth listing.
#include <string>

struct PatternModel;

// The document a pattern viewer file carried may be opened only when it is
// a regular file (not a link) lying in the instance's work folder, named
// *.pdf, whose content starts "%PDF-": the path comes from a file, and the
// desktop's "open" could run anything else.
bool IsOpenableDocument(const std::string& path, const std::string& work_folder);

// True when the folder holds at least one regular file that is not a dot
// file. Only looks at the entries (a FIFO is never opened); a missing or
// unreadable folder holds none.
bool FolderHoldsAFile(const std::string& folder);

// The symbol font dialog's answer applied to the palette: 1 changes the
// selected entry (none when `selected_entry` is not 1..ColorCount), 2 every
// entry 1..ColorCount; the fabric (entry 0) keeps its font. False for any
// other answer.
bool ApplySymbolFontChoice(PatternModel& pattern, int answer, const std::string& font, int selected_entry);
