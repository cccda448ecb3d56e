#pragma once
// Fakes for the export logic: a browser of files and library members held
// in memory, a panel that records what the run shows, a message port that
// answers by code and keeps the composed texts, and scripted writers.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/work_lists.h"

// One file of the source folder; a library lists its members.
struct FakeItem {
  std::string Path;
  // Without a model a load only points the path at the file and keeps the
  // pattern as it is (runs of thousands of items).
  std::shared_ptr<const PatternModel> Model;
  bool Displayed = true;
  bool Archive = false;  // the loader meets an archive and leaves it closed
  std::vector<PatternModel> Members;  // each with its LibraryMemberName
};

class FakeSource : public ExportItemSource {
 public:
  // Loads into `pattern`, the model the run works on.
  // Starts with the first file loaded.
  FakeSource(PatternModel& pattern, std::vector<FakeItem> items);

  int SelectedFileIndex() override { return file_; }
  int FileCount() override { return static_cast<int>(items_.size()); }
  void SelectFile(int index) override;
  std::string FilePath(int index) override { return items_.at(static_cast<std::size_t>(index)).Path; }
  bool SelectedFileIsLibrary() override { return !items_.at(static_cast<std::size_t>(file_)).Members.empty(); }
  int SelectedMemberIndex() override { return member_; }
  int MemberCount() override { return static_cast<int>(items_.at(static_cast<std::size_t>(file_)).Members.size()); }
  void SelectMember(int index) override;
  bool PatternDisplayed() override;
  bool ArchiveSkipped() override;
  void RefreshFileList() override;

  // Selects and loads without recording (the state before a run).
  void Start(int file, int member = 0);
  // The file can be shown (or no longer, spoilt meanwhile) when loaded.
  void SetDisplayed(int file, bool displayed) { items_.at(static_cast<std::size_t>(file)).Displayed = displayed; }

  // "f3" for a file load, "f1:m2" for a member load, "refresh" (with the
  // events muted flag as "refresh muted").
  std::vector<std::string> Log;

 private:
  void Load(int file, int member);
  PatternModel& pattern_;
  std::vector<FakeItem> items_;
  int file_ = 0;
  int member_ = 0;
};

class FakeView : public ExportRunView {
 public:
  explicit FakeView(int export_code, int position = 0);

  ExportListItem SelectedFormatItem() override { return item_; }
  void ShowFormatChoice(const FormatChoice& choice) override { Choices.push_back(choice); }
  ControlHandle StartButton() override { return &start_button_; }
  void EnableStartButton(bool enabled) override;
  void ShowBatchCaption(bool batch) override;
  void NarrowPanel() override { Log.push_back("narrow"); }
  void EnableCommandButton(int index, bool enabled) override { Buttons[index] = enabled; }
  void ShowProgressArea(bool batch) override { Log.push_back(batch ? "bar" : "label"); }
  void ClearProgress() override { Log.push_back("clear bar"); }
  void ShowProgress(double fraction) override;
  void HideProgressArea() override { Log.push_back("hide progress"); }
  void ShowPatternCaption() override {}
  void ProcessEvents() override;
  void EnablePreview(bool enabled) override { Log.push_back(enabled ? "preview on" : "preview off"); }
  void PointAtExportButton() override { Log.push_back("point"); }

  std::vector<std::string> Log;
  std::vector<FormatChoice> Choices;
  std::vector<int> Percentages;
  std::map<int, bool> Buttons;  // the command buttons the run set, by index
  bool StartEnabled = true;
  int Pumps = 0;
  // Runs at the n-th pump (1-based): a click while the run is in progress.
  std::map<int, std::function<void()>> AtPump;

 private:
  ExportListItem item_;
  int start_button_ = 0;
};

// Answers questions by code (No unless set), keeps every code shown and the
// text each message composed.
class RecordingMessagePort : public MessagePort {
 public:
  int ShowMessage(int code, ControlHandle owner) override;
  int AskQuestion(int code, ControlHandle owner) override;

  std::map<int, int> Answers;
  // Runs while the question of the code is open, before it is answered.
  std::map<int, std::function<void()>> WhileAsking;
  std::vector<int> Shown;
  std::vector<int> Asked;
  std::vector<std::string> QuestionTexts;
  // Message text and side text, lines split.
  std::vector<std::vector<std::string>> Texts;
  std::vector<std::string> LastLines() const;
};

// A writer that records its calls and answers with a scripted stage; it
// makes the output file (and its companions, as written beside it) unless
// told not to.
struct WriterCall {
  int Code = 0;
  int Variant = 0;
  std::string Path;
};

struct FakeWriters {
  static std::vector<WriterCall> Calls;
  static std::vector<std::int16_t> Stages;  // per call; 0 once they run out
  static bool MakeFiles;
  static std::int16_t Write(PatternModel& pattern, const ExportRequest& request);
  // Answers with whatever stage the program-wide state holds.
  static std::int16_t KeepStage(PatternModel& pattern, const ExportRequest& request);
  static void Reset();
};

// Saves and restores the program-wide state the export logic touches, and
// loads the echo language (every text reads its key and parameters).
class ExportStateScope {
 public:
  ExportStateScope();
  ~ExportStateScope();
  RecordingMessagePort Port;

 private:
  Settings settings_;
  MainWindowState main_;
  PatternModel pattern_;
  ExportRunState run_;
  WorkListState lists_;
  LanguageTextState languages_;
};

// A name as the messages quote it, in guillemets.
std::string Guillemets(const std::string& text);

// The names of the folder's entries, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

// A design of a few stitches in one colour, a chart of one full cross.
PatternModel SmallDesign(int variant = 3);
PatternModel SmallChart();

// The settings of one export of the item loaded from `source` into
// `exports` under its own name, nothing emptied, a taken name refused; every
// format offered.
void UseExportFolders(const TempFolder& source, const TempFolder& exports);
