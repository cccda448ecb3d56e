#pragma once
// What the pattern loader asks of the main window and of the archive
// handling. The window installs its implementation; until then the calls do
// nothing, and the archive check recognises an archive without listing
// anything in it. Tests install fakes that record the calls.
#include <string>
#include <vector>

struct PatternModel;

// A row of the member list: the member's name and its number (item data).
struct MemberRow {
  std::string Name;
  int ItemData = 0;
};

class LoaderWindowPort {
 public:
  virtual ~LoaderWindowPort() = default;
  // Draws the loaded pattern (or the information page its version asks for).
  virtual void ShowLoadedPattern() = 0;
  virtual void BuildPatternInfo() = 0;
  virtual void ShowInfoPage(int mode, int extra) = 0;
  virtual void EnablePreview(bool enabled) = 0;
  // Fills the member list cD0Lib; with rows, enables it and its label.
  virtual void ShowMemberList(const std::vector<MemberRow>& rows) = 0;
  // The label above the member list (eD0Lgd(2)).
  virtual void SetMemberLabel(const std::string& text) = 0;
  // The label under the preview (eD0Lgd(4)) is cleared before a member loads.
  virtual void ClearPreviewLabel() = 0;
  virtual void SetPreviousFolderCaption(const std::string& caption) = 0;
  // Before a question about the selected file: the window is drawn, as the
  // question's own event loop lets it, with that file's row highlighted and
  // no page or caption of the file shown before. Nothing in a window
  // without a file list.
  virtual void ShowSelectionBeforeQuestion() {}
};

LoaderWindowPort& LoaderWindow();
void SetLoaderWindowPort(LoaderWindowPort* port);  // nullptr restores the silent one

class ArchivePort {
 public:
  virtual ~ArchivePort() = default;
  // Checks the archive of kind 1..4 (ZIP, 7Z, RAR, BZ2) and lists its
  // supported members into MainState().ArchiveMemberCount; true when it is
  // an archive of that kind. Sets the model's variant to the kind.
  virtual bool CheckArchiveSignature(PatternModel& pattern, int kind, int mode) = 0;
  // Extracts the selected archive and shows its folder in the browser;
  // false, the browser left where it was, when nothing was extracted; true
  // also when the archive was gone and the browser moved on without it.
  virtual bool BrowseExtractedArchive() = 0;
};

ArchivePort& Archives();
void SetArchivePort(ArchivePort* port);  // nullptr restores the one that lists nothing
