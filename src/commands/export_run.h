#pragma once
// The export run: writes the loaded pattern in the format of ExportAs, or,
// with AllFiles and WholeLib, every file of the source folder and every
// member of each library, loading one item after the other through the
// browser's lists. Each item is checked first (the format choice, the
// compatibility of the code, the existing-file policy); refused items are
// counted and listed. A write that fails ends a run of one item with the
// failure's message; a batch lists it, with its reason, among the refused
// items and goes on. The user's second click on Start export stops a batch.
// The run ends with a report. The window is reached only through the two
// interfaces below.
#include <cstdint>
#include <string>

#include "commands/export_codes.h"
#include "commands/export_output_names.h"
#include "commands/format_choice.h"
#include "model/pattern_model.h"
#include "services/busy_port.h"

// The browser's lists: the files of the source folder and the members of
// the selected library. Selecting an item loads it through the loader (a
// library loads its first member), with archives left closed during a run.
class ExportItemSource {
 public:
  virtual ~ExportItemSource() = default;
  virtual int SelectedFileIndex() = 0;
  virtual int FileCount() = 0;
  virtual void SelectFile(int index) = 0;
  // The path of a file of the list.
  virtual std::string FilePath(int index) = 0;
  // The selected file is a library whose members are listed.
  virtual bool SelectedFileIsLibrary() = 0;
  virtual int SelectedMemberIndex() = 0;
  virtual int MemberCount() = 0;
  virtual void SelectMember(int index) = 0;
  // The loaded item is shown; the loader met an archive and left it closed.
  virtual bool PatternDisplayed() = 0;
  virtual bool ArchiveSkipped() = 0;
  // After a run that wrote into the source folder: lists the folder again
  // (and the versions column) and selects the loaded file's entry without
  // loading it.
  virtual void RefreshFileList() = 0;
};

// The export panel and the buttons around it during a run.
class ExportRunView {
 public:
  virtual ~ExportRunView() = default;
  // The selected item of the export format list.
  virtual ExportListItem SelectedFormatItem() = 0;
  // Applies a format choice to the panel: options, name box, Start export,
  // the information page or the preview.
  virtual void ShowFormatChoice(const FormatChoice& choice) = 0;
  // Start export: the control questions concern, its state and caption
  // (running a batch: the stop caption).
  virtual ControlHandle StartButton() = 0;
  virtual void EnableStartButton(bool enabled) = 0;
  virtual void ShowBatchCaption(bool batch) = 0;
  // The panel narrowed for the run; the export, palette, notes and print
  // buttons off during the run, afterwards as what is shown allows.
  virtual void NarrowPanel() = 0;
  virtual void EnableCommandButton(int index, bool enabled) = 0;
  // The progress bar (a batch) or the label "Exporting file..." (one item).
  virtual void ShowProgressArea(bool batch) = 0;
  virtual void ClearProgress() = 0;
  virtual void ShowProgress(double fraction) = 0;
  virtual void HideProgressArea() = 0;
  // The status line shows the pattern's caption again.
  virtual void ShowPatternCaption() = 0;
  // Lets the window handle its events once (a second click cancels).
  virtual void ProcessEvents() = 0;
  virtual void EnablePreview(bool enabled) = 0;
  // The pointer back on the Export button.
  virtual void PointAtExportButton() = 0;
};

// The format choice for the loaded item, stored and shown.
FormatChoice RunFormatChoice(PatternModel& pattern, ExportItemSource& source, ExportRunView& view);

// Start export clicked. While a run is in progress the click only asks it to
// stop after the item in hand, and only while an item is left after that
// one (ExportRunState::LastItemInHand): a stop that would spare nothing is
// none, so the report says "stopped" only of a run that was.
void StartExportClicked(PatternModel& pattern, ExportItemSource& source, ExportRunView& view);

// The check of one item before its write, with the run's settings (its
// code ExportAs, its destination and policy, taken at its start): the
// compatibility of the code, then, for an item still allowed, the policy for
// an output name that is taken (the file or one of its companions exists).
// An output or companion that is a file being read (its own file, its
// colour files, a file of the run's list) refuses the item under every
// policy but the numbered one, which passes it by. A name under which the
// run itself wrote (`written`, nullptr outside a run) is never replaced or
// asked about: the refusing policy refuses the item naming the item written
// there, replacing and asking take the first number the run wrote nothing
// under (ExportNameTakenBy then names the run's file), and the numbered
// policy numbers it as any taken name. Narrows ExportAllowed and sets
// ExportLogLine, ExportOutputPath, ExportNameTakenBy and ItemFilesRead.
void CheckExportItem(const PatternModel& pattern, const Settings& run_settings, ExportNameNumbers* numbers,
                     FilesWrittenByRun* written = nullptr);
