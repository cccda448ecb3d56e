#pragma once
// The commands on the search panel: Start search (13), which also stops a
// search under way, Report (15) and the name-filter help (16), and the
// criteria block that heads the report.
#include <functional>
#include <string>

class CommandWindow;
class SearchPanelView;
class SearchWindowPort;

// How command 13 runs the search; tests put a scripted search here. Empty:
// RunPatternSearch with the archive tool.
std::function<void(SearchWindowPort&)>& SearchEngineRunner();

// The criteria as the report lists them: one line per criterion, each
// beginning with a blank, separated by CR LF; list texts in lower case.
// Orientation and size only when the search reads the files (no quick
// search), so a quick search's block begins with CR LF.
std::string BuildSearchReportCriteria();

// Commands 13, 15 and 16 (any other index does nothing).
void RunSearchPanelCommand(CommandWindow& window, SearchPanelView& view, int index);
