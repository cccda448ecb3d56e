/*
 * Lets the export logic run without its window, its file browser or the real writers. FakeSource
 * loads patterns into the model the run works on, FakeView and RecordingMessagePort note what is
 * shown and asked, and FakeWriters answers with scripted stages. They meet in program-wide state
 * such as MainState() and ExportRun(), and the writer script is static. An ExportStateScope
 * therefore has to exist before a test changes any of it: its constructor clears the script and
 * its destructor puts the state back.
 */
#include "export_fakes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "commands/export_output_names.h"
#include "formats/export_file_writer.h"
#include "kit/model_builder.h"
#include "model/message_inputs.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"

namespace {

// Empty text gives no lines and a final newline adds none, but blank lines in between are kept.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The path changes on every load, the pattern not always: an archive empties it, a plain file
// without a model leaves the previous one, and a library copies the chosen member.
void FakeSource::Load(int file, int member) {
  file_ = file;
  member_ = member;
  FakeItem& item = items_.at(static_cast<std::size_t>(file));
  MainState().CurrentPatternPath = item.Path;
  if (item.Archive) {
    ResetPattern(pattern_);
  } else if (item.Members.empty()) {
    if (item.Model) pattern_ = *item.Model;
  } else {
    pattern_ = item.Members.at(static_cast<std::size_t>(member));
  }
}

FakeSource::FakeSource(PatternModel& pattern, std::vector<FakeItem> items)
    : pattern_(pattern), items_(std::move(items)) {
  if (!items_.empty()) Load(0, 0);
}

void FakeSource::Start(int file, int member) { Load(file, member); }

// Logged before the load, so an index out of range is still on record when at() throws.
void FakeSource::SelectFile(int index) {
  Log.push_back("f" + std::to_string(index));
  // A library loads its first member at once.
  Load(index, 0);
}

void FakeSource::SelectMember(int index) {
  Log.push_back("f" + std::to_string(file_) + ":m" + std::to_string(index));
  Load(file_, index);
}

bool FakeSource::PatternDisplayed() {
  const FakeItem& item = items_.at(static_cast<std::size_t>(file_));
  return item.Displayed && !item.Archive;
}

bool FakeSource::ArchiveSkipped() { return items_.at(static_cast<std::size_t>(file_)).Archive; }

void FakeSource::RefreshFileList() { Log.push_back(MainState().EventsMuted ? "refresh muted" : "refresh"); }

FakeView::FakeView(int export_code, int position) : item_(ExportListItemOf(export_code, position)) {}

void FakeView::EnableStartButton(bool enabled) {
  StartEnabled = enabled;
  Log.push_back(enabled ? "start on" : "start off");
}

void FakeView::ShowBatchCaption(bool batch) { Log.push_back(batch ? "caption stop" : "caption start"); }

// Rounded to the nearest whole percent: two of three items done is 0.667 and is kept as 67.
void FakeView::ShowProgress(double fraction) {
  Percentages.push_back(static_cast<int>(std::lround(fraction * 100)));
}

// The count goes up before the lookup, so key 1 runs at the first pump.
void FakeView::ProcessEvents() {
  ++Pumps;
  if (const auto it = AtPump.find(Pumps); it != AtPump.end()) it->second();
}

// The text is composed at once because its inputs come from program-wide state, which the run may
// change later. Texts gets one entry per code in Shown, so both share an index.
int RecordingMessagePort::ShowMessage(int code, ControlHandle) {
  Shown.push_back(code);
  const MessageContent content = ComposeMessage(code, GatherMessageInputs(code, false));
  std::vector<std::string> lines = SplitLines(content.Text);
  for (const std::string& line : SplitLines(content.SideText)) lines.push_back(line);
  Texts.push_back(lines);
  return kAnswerYes;
}

int RecordingMessagePort::AskQuestion(int code, ControlHandle) {
  Asked.push_back(code);
  QuestionTexts.push_back(ComposeQuestion(code, GatherMessageInputs(code, true)).Text);
  // The hook runs after the text is composed and before the answer is looked up, so it can still
  // set the answer to its own question.
  if (const auto hook = WhileAsking.find(code); hook != WhileAsking.end()) hook->second();
  const auto it = Answers.find(code);
  return it == Answers.end() ? kAnswerNo : it->second;
}

std::vector<std::string> RecordingMessagePort::LastLines() const { return Texts.empty() ? std::vector<std::string>{} : Texts.back(); }

std::vector<WriterCall> FakeWriters::Calls;
std::vector<std::int16_t> FakeWriters::Stages;
bool FakeWriters::MakeFiles = true;

// The index is taken before the call is recorded. With Stages {0, 3}, the first call succeeds and
// makes its files, the second returns 3 and makes none, and the third succeeds again.
std::int16_t FakeWriters::Write(PatternModel&, const ExportRequest& request) {
  const std::size_t n = Calls.size();
  Calls.push_back({request.ExportCode, request.Variant, request.OutputPath});
  const std::int16_t stage = n < Stages.size() ? Stages[n] : std::int16_t{0};
  if (stage == 0 && MakeFiles) {
    std::ofstream(request.OutputPath) << "written " << n;
    for (std::string_view extension : ExportCompanions(request.ExportCode)) {
      const std::string path = CompanionPathOf(request.OutputPath, extension);
      std::ofstream(path) << "companion " << n;
      // The run learns of companion files from this list, so the fake has to add each one it
      // makes.
      ExportRun().FilesWrittenBeside.push_back(path);
    }
  }
  return stage;
}

std::int16_t FakeWriters::KeepStage(PatternModel&, const ExportRequest& request) {
  Calls.push_back({request.ExportCode, request.Variant, request.OutputPath});
  return ExportRun().ExportStage;
}

void FakeWriters::Reset() {
  Calls.clear();
  Stages.clear();
  MakeFiles = true;
}

// The copies are made in the initializer list, before the body loads the echo texts and clears the
// run; taken later, they would restore test state.
ExportStateScope::ExportStateScope()
    : settings_(Setting()),
      main_(MainState()),
      pattern_(Pattern()),
      run_(ExportRun()),
      lists_(WorkLists()),
      languages_(Languages()) {
  UseEchoTexts();
  SetMessagePort(&Port);
  FakeWriters::Reset();
  ExportRun() = ExportRunState{};
  WorkLists() = WorkListState{};
}

ExportStateScope::~ExportStateScope() {
  // Port is a member and dies with this object, so the program-wide pointer to it is cleared
  // first.
  SetMessagePort(nullptr);
  Setting() = settings_;
  MainState() = main_;
  Pattern() = pattern_;
  ExportRun() = run_;
  WorkLists() = lists_;
  Languages() = languages_;
  FakeWriters::Reset();
}

PatternModel SmallDesign(int variant) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0x102030).AddColor(2, "CUS", "2", 0x405060);
  // Colour 1 gets three stitches, the last only (1, 3) away from the one before; colour 2 gets
  // two.
  b.Stitch(0, 0, 1, 1).Stitch(400, 200, 1).Stitch(401, 203, 1).Stitch(1000, 100, 2).Stitch(20, 1000, 2);
  b.Identity(18, variant, 0, 0, "");
  return b.Build();
}

PatternModel SmallChart() {
  ModelBuilder b;
  b.Chart(4, 3).AddColor(1, "DMC", "310", 0x000000).Full(1, 1, 1).Full(2, 2, 1);
  return b.Build();
}

void UseExportFolders(const TempFolder& source, const TempFolder& exports) {
  Settings& s = Setting();
  s.ReadPath = source.Path().string();
  s.ExportTo = exports.Path().string();
  s.KeepName = true;
  s.AllFiles = false;
  s.WholeLib = false;
  s.FastLoad = false;
  s.CleanOut = false;
  s.OverWrit = 0;
  // Every format counts as available, so no export is held back by a cleared family.
  MainState().ExportVersionMask.fill(~0u);
  MainState().ExportsFolder = exports.Path().string();
}

// The bytes are the UTF-8 forms of the two guillemets.
std::string Guillemets(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so sorting is what makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}
