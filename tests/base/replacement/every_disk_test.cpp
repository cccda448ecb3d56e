// One test for every disk: the commit of a set of files, the undo of one
// that fails and the start's settling of one that was stopped, on a disk
// that can or cannot do each thing this program relies on (exchange two
// names in one step, rename without replacing, link a file, keep modes,
// keep a file's time when it is renamed, keep its file number across
// mounts), in every combination of the six. Each is held at every step
// while another program saves at each of the set's names, and killed at
// every step and started again: no other program's file is lost, nothing
// of ours is left unnamed, and no set is said written that is not wholly
// this run's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_recovery.h"
#include "base/replacement/replacing_file_writer.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

// The old set, and the new one the export writes over it in this order: a
// file over an old one, a file where there was none, a file over an old one.
const std::vector<std::string> kOldRoses = {"rose.exp", "rose.edr"};
const std::vector<std::string> kNewRoses = {"rose.exp", "rose.txt", "rose.edr"};
// A single file over an old one (a design of one file, the settings).
const std::vector<std::string> kOneRose = {"rose.jef"};

// What a disk can do.
enum DiskCan : unsigned {
  kExchange = 1,
  kNoReplace = 2,
  kLinks = 4,
  kModes = 8,
  kTimesOnRename = 16,
  kNumbersAcrossMounts = 32,
  kEverything = 63,
};

std::string DiskName(const testing::TestParamInfo<unsigned>& info) {
  const std::pair<unsigned, const char*> parts[] = {{kExchange, "Exchange"}, {kNoReplace, "NoReplace"},
                                                    {kLinks, "Links"},       {kModes, "Modes"},
                                                    {kTimesOnRename, "Times"}, {kNumbersAcrossMounts, "Numbers"}};
  std::string name;
  for (const auto& [can, what] : parts) name += std::string(info.param & can ? "" : "No") + what;
  return name;
}

// A file saved as an editor saves: a new file renamed over the name.
void SaveAsAnotherProgram(const fs::path& path) {
  const fs::path saved = path.string() + "~new";
  std::ofstream(saved, std::ios::binary) << "other " << path.filename().string();
  fs::rename(saved, path);
}

std::string TextAt(const fs::path& path) { return fs::exists(fs::symlink_status(path)) ? ReadWholeFile(path) : ""; }

bool Holds(const fs::path& set, const std::string& name, const char* version) {
  return TextAt(set / name) == std::string(version) + " " + name;
}

// What an export told at its end: whether its set went through, and the
// files its undo named as left.
struct ExportTold {
  bool Written = false;
  std::vector<std::string> Left;
};

// An old version as the disk holds it: a disk that gives a moved file the
// time of the move in whole seconds (FAT through FUSE) keeps whole seconds
// only.
void WriteOldVersion(const fs::path& path, bool whole_seconds) {
  std::ofstream(path, std::ios::binary) << "old " << path.filename().string();
  if (!whole_seconds) return;
  // Saved long before: a move gives it another time.
  const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A set stopped by a kill: one the start finishes (every new version is
// there), or undoes (one is gone, over old files or where there were none).
struct Stopped {
  const char* what;
  bool had_old;
  int renames;
  bool new_version_gone;
};
const Stopped kStopped[] = {
    {"finished", true, 1, false},
    {"undone over old files", true, 2, true},
    {"undone where there were none", false, 2, true},
};

void StopASet(const fs::path& set, const Stopped& s, bool whole_seconds) {
  if (s.had_old)
    for (const std::string& name : kNewRoses) WriteOldVersion(set / name, whole_seconds);
  RunAsOtherInstance([&] {
    StopCommitsAfterRenames(s.renames);
    WriteReplacedSet(set, "new", kNewRoses);
  });
  if (!s.new_version_gone) return;
  for (const std::string& hidden : HiddenFilesIn(set))
    if (TextAt(hidden) == "new rose.edr") fs::remove(hidden);
}

// `step` run at each crash point the process passes from now on, the
// first numbered 0.
void StepAtEachCrashPoint(std::function<void(std::int64_t)> step) {
  KillAtCrashPoint(-1);
  WatchCrashPoints(std::move(step));
}

// What a step does at the crash point it is given: another program's save
// while the program is held there, or a kill.
using HeldStep = std::function<void(std::int64_t)>;

// A set's folder and the data folder as they are now, kept to be put back
// before each run: their files (hidden ones and ended journals among them)
// linked back from a folder that keeps them, the same files with the same
// numbers, bytes and times, so that each run meets the same state. This
// process's own journal is left as it is.
class AsItWas {
 public:
  AsItWas(const fs::path& set, const fs::path& data) {
    for (const fs::path& folder : {set, data})
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path() == ReplacementJournalPath()) continue;
        Kept file{entry.path(), kept_.Path() / std::to_string(files_.size()), {}};
        fs::create_hard_link(file.At, file.Keeper);
        struct stat info {};
        ::lstat(file.At.c_str(), &info);
        file.Times = {info.st_atim, info.st_mtim};
        files_.push_back(file);
      }
    folders_ = {set, data};
  }

  void PutBack() const {
    for (const fs::path& folder : folders_)
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != ReplacementJournalPath()) fs::remove_all(entry.path());
    // A disk that gives a moved file the time of the move changed the
    // times of some in the last run: their own come back.
    for (const Kept& file : files_) {
      fs::create_hard_link(file.Keeper, file.At);
      ::utimensat(AT_FDCWD, file.At.c_str(), file.Times.data(), AT_SYMLINK_NOFOLLOW);
    }
  }

 private:
  struct Kept {
    fs::path At;
    fs::path Keeper;
    std::array<struct timespec, 2> Times;
  };
  TempFolder kept_;
  std::vector<Kept> files_;
  std::vector<fs::path> folders_;
};

// The export of the new set over the old one, run again and again in one
// folder: before each run the folder holds the old set alone.
class ExportOverOldSet {
 public:
  ExportOverOldSet(bool whole_seconds, std::vector<std::string> old_names = kOldRoses,
                   std::vector<std::string> new_names = kNewRoses)
      : whole_seconds_(whole_seconds), old_names_(std::move(old_names)), new_names_(std::move(new_names)) {}
  const fs::path& Set() const { return set_.Path(); }
  const std::vector<std::string>& OldNames() const { return old_names_; }
  const std::vector<std::string>& NewNames() const { return new_names_; }

  // The export by another instance, its files written, `step` run at each
  // crash point of its commit; what it told, nullopt where a step killed
  // it. (A kill while the files are written leaves only temporaries:
  // replacement_crash_test.cpp.)
  std::optional<ExportTold> Commit(const HeldStep& step) const {
    for (const auto& entry : fs::directory_iterator(Set())) fs::remove_all(entry.path());
    for (const std::string& name : old_names_) WriteOldVersion(Set() / name, whole_seconds_);
    TempFolder notes;
    const fs::path told_file = notes.Path() / "told";
    const int status = RunAsOtherInstance([&] {
      ClearReplacingWriteError();
      std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
      std::vector<ReplacingFileWriter*> all;
      for (const std::string& name : new_names_) {
        writers.push_back(std::make_unique<ReplacingFileWriter>((Set() / name).string()));
        writers.back()->Write("new " + name);
        writers.back()->Finish();
        all.push_back(writers.back().get());
      }
      StepAtEachCrashPoint(step);
      const bool written = CommitAll(all);
      WatchCrashPoints({});
      writers.clear();  // as the export drops them: what was not placed goes
      std::ofstream told(told_file);
      told << written << '\n';
      for (const std::string& path : LastCommitLeftFiles()) told << path << '\n';
    });
    if (!WIFEXITED(status)) return std::nullopt;
    ExportTold told;
    std::istringstream lines(ReadWholeFile(told_file));
    std::string line;
    std::getline(lines, line);
    told.Written = line == "1";
    while (std::getline(lines, line)) told.Left.push_back(line);
    return told;
  }

  // How many crash points the commit passes where nothing is in its way,
  // and the first from which its files are proven this run's: a set's once
  // every name holds its new version and they are proven so (after them:
  // each kept name removed, the folder's sync and the set's end), a single
  // file's once it has its name.
  std::pair<std::int64_t, std::int64_t> Points() const {
    TempFolder notes;
    const fs::path passed = notes.Path() / "passed";
    const fs::path placed = notes.Path() / "placed";
    const std::optional<ExportTold> told = Commit([&](std::int64_t point) {
      std::ofstream(passed) << point + 1;
      const bool all_new = std::all_of(new_names_.begin(), new_names_.end(),
                                       [&](const std::string& name) { return Holds(Set(), name, "new"); });
      if (all_new && !fs::exists(placed)) std::ofstream(placed) << point;
    });
    EXPECT_TRUE(told && told->Written) << "the commit alone fails on this disk";
    const std::int64_t points = fs::exists(passed) ? std::stoll(ReadWholeFile(passed)) : 0;
    const std::int64_t set_proven = points - static_cast<std::int64_t>(new_names_.size()) - 2;
    if (new_names_.size() > 1) return {points, set_proven};
    return {points, fs::exists(placed) ? std::stoll(ReadWholeFile(placed)) : points};
  }

 private:
  TempFolder set_;
  bool whole_seconds_;
  std::vector<std::string> old_names_;
  std::vector<std::string> new_names_;
};

class EveryDisk : public JournalFolderTest, public testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    JournalFolderTest::SetUp();
    const unsigned can = GetParam();
    RenameTestSeams() = RenameSeams{can & kNoReplace ? 0 : EINVAL, can & kLinks ? 0 : EPERM,
                                    can & kExchange ? 0 : EINVAL, (can & kTimesOnRename) == 0};
    // A disk without modes shows the mount's for every file and refuses
    // a change; one that numbers its files at each mount proves nothing
    // by them after a start.
    if (!(can & kModes)) AnswerModeChangesForTests(EPERM);
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(data_.Path().string());
    ASSERT_TRUE(real);
    FolderFileSystem simulated = *real;
    simulated.StableInodes = (can & kNumbersAcrossMounts) != 0;
    simulated.KeepsPermissions = (can & kModes) != 0;
    AnswerFileSystemOfFolderForTests([simulated](const std::string& folder) -> std::optional<FolderFileSystem> {
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
      return simulated;
    });
    // Thousands of commits: a kill loses nothing the system holds.
    CountSyncsOnlyForTests(true);
  }
  void TearDown() override {
    CountSyncsOnlyForTests(false);
    WatchCrashPoints({});
    JournalFolderTest::TearDown();
  }

  bool NumbersLast() const { return (GetParam() & kNumbersAcrossMounts) != 0; }

  // Where file numbers prove nothing, a start carries what it names into
  // its journal, to be named again by every later start (tested in
  // unproven_start_test.cpp); the next run here begins without it.
  void ForgetSetsCarriedToBeNamedAgain() const {
    if (NumbersLast()) return;
    for (const fs::path& journal : OtherJournals()) fs::remove(journal);
  }
  bool WholeSeconds() const { return (GetParam() & kTimesOnRename) == 0; }

  // The start of another instance, `step` run at each of its crash points;
  // nullopt where a step killed it.
  static std::optional<RecoveryReport> Start(const HeldStep& step) {
    return StartAnotherInstanceAfter([&] { StepAtEachCrashPoint(step); });
  }

  // Nothing another program saved is lost, and nothing of ours is left
  // unnamed: each name in `saved` holds that program's file; every hidden
  // file of ours left holds a version of one of the set's files and is
  // named, and so is a new version left at its name by a set that failed,
  // where the old version of every other file is at its name or named.
  void ExpectNothingLost(const ExportOverOldSet& runs, const ExportTold& told,
                         const std::vector<std::string>& saved) const {
    const fs::path& set = runs.Set();
    const auto named = [&](const std::string& path) {
      return std::find(told.Left.begin(), told.Left.end(), path) != told.Left.end();
    };
    const auto was_saved = [&](const std::string& name) {
      return std::find(saved.begin(), saved.end(), name) != saved.end();
    };
    for (const std::string& name : saved) EXPECT_TRUE(Holds(set, name, "other")) << name << ": " << TextAt(set / name);
    std::vector<std::string> hidden_texts;
    for (const std::string& hidden : HiddenFilesIn(set)) {
      EXPECT_TRUE(named(hidden)) << hidden << " (" << TextAt(hidden) << ") is not named";
      hidden_texts.push_back(TextAt(hidden));
    }
    for (const std::string& name : runs.NewNames()) {
      if (was_saved(name)) continue;
      if (told.Written) {
        EXPECT_TRUE(Holds(set, name, "new")) << name << ": " << TextAt(set / name);
        continue;
      }
      if (Holds(set, name, "new")) {
        EXPECT_TRUE(named((set / name).string())) << name << " is not named";
      }
      const bool had_old = std::find(runs.OldNames().begin(), runs.OldNames().end(), name) != runs.OldNames().end();
      if (had_old && !Holds(set, name, "old")) {
        EXPECT_TRUE(std::find(hidden_texts.begin(), hidden_texts.end(), "old " + name) != hidden_texts.end())
            << "the old " << name << " is lost";
      }
    }
    EXPECT_EQ(OpenSets(), 0u);
  }

  // After a start: every hidden file of ours left is named by it, each
  // name in `saved` holds the other program's file, and where the start
  // names nothing of the set (and the disk lets it prove its files) the
  // set is whole: every name holds its new version, or each of
  // `old_names` its old one and the others nothing.
  void ExpectStartNamedWhatStays(const fs::path& set, const RecoveryReport& report, const std::vector<std::string>& saved,
                                 const std::vector<std::string>& old_names,
                                 const std::vector<std::string>& new_names = kNewRoses) const {
    std::vector<std::string> named = report.Left;
    named.insert(named.end(), report.Unsettled.begin(), report.Unsettled.end());
    for (const StoppedSet& stopped : report.Unproven)
      for (const StoppedSetFile& file : stopped) {
        named.push_back(file.Path);
        named.push_back(file.EarlierAt);
        named.push_back(file.NewAt);
      }
    for (const std::string& hidden : HiddenFilesIn(set))
      EXPECT_TRUE(std::find(named.begin(), named.end(), hidden) != named.end())
          << hidden << " (" << TextAt(hidden) << ") is not named";
    for (const std::string& name : saved) EXPECT_TRUE(Holds(set, name, "other")) << name << ": " << TextAt(set / name);
    if (!NumbersLast() || !report.Left.empty() || !saved.empty()) return;
    const bool wholly_new = std::all_of(new_names.begin(), new_names.end(), [&](const std::string& name) {
      return Holds(set, name, "new");
    });
    const bool wholly_old = std::all_of(new_names.begin(), new_names.end(), [&](const std::string& name) {
      const bool had_old = std::find(old_names.begin(), old_names.end(), name) != old_names.end();
      return had_old ? Holds(set, name, "old") : !fs::exists(fs::symlink_status(set / name));
    });
    EXPECT_TRUE(wholly_new || wholly_old) << "the set is left mixed";
  }
};

// The commit and its undo read no file number after a mount: they run on
// each combination of the other five things a disk can do.
class EveryDiskCommit : public EveryDisk {};
// A start removes what it proves ours only where file numbers last.
class EveryDiskStart : public EveryDisk {};

// The commit of a set, and of a single file, held at each of its steps
// while another program saves at one of its names: that program's file
// keeps its name; held before the files are proven this run's, the export
// never says them written.
TEST_P(EveryDiskCommit, TheCommitHeldAtEachStepNeverDropsAFileSavedAtItsNames) {
  const ExportOverOldSet set_of_three(WholeSeconds());
  const ExportOverOldSet one_file(WholeSeconds(), kOneRose, kOneRose);
  for (const ExportOverOldSet* runs : {&set_of_three, &one_file}) {
    const auto [points, proven] = runs->Points();
    for (const std::string& name : runs->NewNames()) {
      for (std::int64_t point = 0; point < points; ++point) {
        SCOPED_TRACE(testing::Message() << "held at point " << point << " of " << points << ", " << name << " saved");
        const std::optional<ExportTold> told = runs->Commit([&](std::int64_t passed) {
          if (passed == point) SaveAsAnotherProgram(runs->Set() / name);
        });
        ASSERT_TRUE(told);
        ExpectNothingLost(*runs, *told, {name});
        if (point < proven) {
          EXPECT_FALSE(told->Written);
        }
      }
    }
  }
}

// Whether the export is about to give its last file its name: its first
// two have theirs, the last name still holds its old version.
bool AboutToTakeTheLastName(const fs::path& set) {
  return Holds(set, "rose.exp", "new") && Holds(set, "rose.txt", "new") && Holds(set, "rose.edr", "old");
}

// A commit that fails (another program saved at its last name as it was
// about to take it) is held at each step of its undo while another program
// saves at one of the names the undo puts back or empties: that file keeps
// its name, and what the undo cannot put back is named.
TEST_P(EveryDiskCommit, TheUndoHeldAtEachStepNeverDropsAFileSavedAtItsNames) {
  const ExportOverOldSet runs(WholeSeconds());
  const fs::path& set = runs.Set();
  TempFolder notes;
  const fs::path held_file = notes.Path() / "held";
  for (const std::string& name : {kNewRoses[0], kNewRoses[1]}) {
    bool held = true;
    for (std::int64_t after = 1; held; ++after) {
      SCOPED_TRACE(testing::Message() << "held " << after << " points into the undo, " << name << " saved");
      ASSERT_LT(after, 100);
      std::int64_t failed_at = -1;
      const std::optional<ExportTold> told = runs.Commit([&](std::int64_t passed) {
        if (failed_at < 0 && AboutToTakeTheLastName(set)) {
          SaveAsAnotherProgram(set / "rose.edr");
          failed_at = passed;
        } else if (failed_at >= 0 && passed == failed_at + after) {
          SaveAsAnotherProgram(set / name);
          std::ofstream{held_file};
        }
      });
      ASSERT_TRUE(told);
      held = fs::remove(held_file);
      EXPECT_FALSE(told->Written);
      std::vector<std::string> saved = {"rose.edr"};
      if (held) saved.push_back(name);
      ExpectNothingLost(runs, *told, saved);
    }
  }
}

// The commit of a set or of a single file killed at each of its steps,
// and the undo of a set that failed killed at each of its steps: the next
// start leaves the files wholly old or wholly new, or names what stays,
// and leaves no file of ours it does not name.
TEST_P(EveryDisk, TheCommitAndItsUndoKilledAtEachStepAreSettledByTheNextStart) {
  const ExportOverOldSet set_of_three(WholeSeconds());
  const ExportOverOldSet one_file(WholeSeconds(), kOneRose, kOneRose);
  struct Case {
    const char* what;
    const ExportOverOldSet& runs;
    bool failing;
  };
  const Case cases[] = {
      {"the commit of a set", set_of_three, false},
      {"the undo of a failed set", set_of_three, true},
      {"the commit of a single file", one_file, false},
  };
  for (const Case& c : cases) {
    const fs::path& set = c.runs.Set();
    bool killed = true;
    for (std::int64_t point = 0; killed; ++point) {
      SCOPED_TRACE(testing::Message() << c.what << " killed at point " << point);
      ASSERT_LT(point, 300);
      // The undo's points come after the save that fails the set.
      std::int64_t failed_at = c.failing ? -1 : 0;
      const std::int64_t kill_at = c.failing ? point + 1 : point;
      const std::optional<ExportTold> told = c.runs.Commit([&](std::int64_t passed) {
        if (failed_at < 0 && AboutToTakeTheLastName(set)) {
          SaveAsAnotherProgram(set / "rose.edr");
          failed_at = passed;
        } else if (failed_at >= 0 && passed == failed_at + kill_at) {
          std::raise(SIGKILL);
        }
      });
      killed = !told;
      std::vector<std::string> saved;
      if (Holds(set, "rose.edr", "other")) saved.push_back("rose.edr");
      // Gone on to its end, the export named what it left.
      if (!killed) {
        ExpectNothingLost(c.runs, *told, saved);
        continue;
      }
      ExpectStartNamedWhatStays(set, StartAnotherInstance(), saved, c.runs.OldNames(), c.runs.NewNames());
      ForgetSetsCarriedToBeNamedAgain();
      EXPECT_EQ(OpenSets(), 0u);
    }
  }
}

// A set stopped by a kill (finished by the start: every new version is
// there; undone: one is gone, over old files or where there were none) is
// settled by a start held at each of its steps while another program saves
// at one of the set's names, and by a start killed at each of its steps
// and started again: that program's file keeps its name, and nothing of
// ours is left unnamed.
TEST_P(EveryDisk, TheStartHeldOrKilledAtEachStepNeverDropsAFileSavedAtTheSetsNames) {
  for (const Stopped& s : kStopped) {
    TempFolder set, notes;
    StopASet(set.Path(), s, WholeSeconds());
    const AsItWas as_it_was(set.Path(), data_.Path());
    const std::vector<std::string> old_names = s.had_old ? kNewRoses : std::vector<std::string>{};
    for (const std::string& name : {std::string(), kNewRoses[0], kNewRoses[1], kNewRoses[2]}) {
      bool stepped = true;
      for (std::int64_t point = 0; stepped; ++point) {
        SCOPED_TRACE(testing::Message() << s.what << ", the start " << (name.empty() ? "killed" : "held")
                                        << " at point " << point << (name.empty() ? "" : ", " + name + " saved"));
        ASSERT_LT(point, 100);
        as_it_was.PutBack();
        const fs::path step_taken = notes.Path() / "stepped";
        const std::optional<RecoveryReport> report = Start([&](std::int64_t passed) {
          if (passed != point) return;
          std::ofstream{step_taken};
          if (name.empty()) std::raise(SIGKILL);
          SaveAsAnotherProgram(set.Path() / name);
        });
        stepped = fs::remove(step_taken);
        if (name.empty()) {
          ASSERT_EQ(!report, stepped);
          ExpectStartNamedWhatStays(set.Path(), report ? *report : StartAnotherInstance(), {}, old_names);
        } else {
          ASSERT_TRUE(report);
          std::vector<std::string> saved;
          if (stepped) saved.push_back(name);
          ExpectStartNamedWhatStays(set.Path(), *report, saved, old_names);
        }
        ForgetSetsCarriedToBeNamedAgain();
        EXPECT_EQ(OpenSets(), 0u);
      }
    }
  }
}

// The start proves a file of ours at a name and removes it in the next
// step, with no step of its own between: a start held at each of its steps
// while another program saves over every hidden file of ours in the set's
// folder never removes what that program saved, wherever it ends up.
TEST_P(EveryDiskStart, TheStartHeldAtEachStepNeverRemovesAFileSavedOverItsHiddenFiles) {
  for (const Stopped& s : kStopped) {
    TempFolder set, notes;
    StopASet(set.Path(), s, WholeSeconds());
    const AsItWas as_it_was(set.Path(), data_.Path());
    const fs::path saved_list = notes.Path() / "saved";
    bool stepped = true;
    for (std::int64_t point = 0; stepped; ++point) {
      SCOPED_TRACE(testing::Message() << s.what << ", the start held at point " << point);
      ASSERT_LT(point, 100);
      as_it_was.PutBack();
      fs::remove(saved_list);
      const std::optional<RecoveryReport> report = Start([&](std::int64_t passed) {
        if (passed != point) return;
        std::ofstream saved(saved_list);
        for (const std::string& hidden : HiddenFilesIn(set.Path())) {
          SaveAsAnotherProgram(hidden);
          saved << fs::path(hidden).filename().string() << '\n';
        }
      });
      ASSERT_TRUE(report);
      stepped = fs::exists(saved_list);
      std::vector<std::string> texts;
      for (const auto& entry : fs::directory_iterator(set.Path())) texts.push_back(TextAt(entry.path()));
      std::istringstream lines(stepped ? ReadWholeFile(saved_list) : "");
      for (std::string name; std::getline(lines, name);)
        EXPECT_NE(std::find(texts.begin(), texts.end(), "other " + name), texts.end())
            << "the file saved over " << name << " is gone";
      EXPECT_EQ(OpenSets(), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachCombination, EveryDisk, testing::Range(0u, kEverything + 1u), DiskName);
INSTANTIATE_TEST_SUITE_P(EachCombination, EveryDiskCommit,
                         testing::Range(unsigned{kNumbersAcrossMounts}, kEverything + 1u), DiskName);
INSTANTIATE_TEST_SUITE_P(EachCombination, EveryDiskStart,
                         testing::Range(unsigned{kNumbersAcrossMounts}, kEverything + 1u), DiskName);

}  // namespace
