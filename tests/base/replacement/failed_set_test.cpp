// A set whose commit fails puts back only what it can prove its own: where
// another program saved at its names meanwhile (another export of the same
// names, the user's editor), that program's files stay byte for byte, and
// what could not be put back is named with the file whose step failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/replacing_file_writer.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOldSet = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"};
const std::vector<std::string> kNewSet = {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb", "shamrockin.txt"};

// What the stopped export told once it had gone on: whether its set went
// through, why not, the file whose step failed, what its undo left, the
// file whose old version each hidden name left holds, and what it put back.
struct Told {
  bool Written = true;
  int Error = 0;
  std::string FailedFile;
  std::vector<std::string> Left;
  std::map<std::string, std::string> KeptOf;
  std::vector<std::string> PutBack;
};

Told ReadTold(const fs::path& file) {
  Told told;
  std::istringstream lines(ReadWholeFile(file));
  std::string line;
  if (std::getline(lines, line)) told.Written = line == "1";
  if (std::getline(lines, line)) told.Error = std::stoi(line);
  std::getline(lines, told.FailedFile);
  while (std::getline(lines, line)) {
    if (line.starts_with("kept\t")) {
      const std::size_t tab = line.find('\t', 5);
      told.KeptOf[line.substr(5, tab - 5)] = line.substr(tab + 1);
    } else if (line.starts_with("put back\t")) {
      told.PutBack.push_back(line.substr(9));
    } else {
      told.Left.push_back(line);
    }
  }
  std::sort(told.Left.begin(), told.Left.end());
  std::sort(told.PutBack.begin(), told.PutBack.end());
  return told;
}

// A file replaced as an editor saves: a new file renamed over it.
void SaveAsAnEditorDoes(const fs::path& path, const std::string& text) {
  const fs::path saved = path.string() + "~new";
  std::ofstream(saved, std::ios::binary) << text;
  fs::rename(saved, path);
}

// A file changed where it is: the same file, other bytes.
void EditInPlace(const fs::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

// The undo named each of the names and beside it the hidden file that holds
// its old version, and there is no other file of ours.
void ExpectLeftWithTheirOldVersions(const fs::path& set, const Told& told, const std::vector<std::string>& names) {
  const std::vector<std::string> hidden = HiddenFilesIn(set);
  std::vector<std::string> left;
  for (const std::string& name : names) left.push_back((set / name).string());
  left.insert(left.end(), hidden.begin(), hidden.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(told.Left, left);
  // Each hidden name is told with the file whose old version it holds.
  EXPECT_EQ(told.KeptOf.size(), hidden.size());
  for (const auto& [kept, of] : told.KeptOf) EXPECT_EQ(ReadWholeFile(kept), "old " + fs::path(of).filename().string());
  std::vector<std::string> old_versions, expected_old;
  for (const std::string& path : hidden) old_versions.push_back(ReadWholeFile(path));
  for (const std::string& name : names) expected_old.push_back("old " + name);
  std::sort(old_versions.begin(), old_versions.end());
  std::sort(expected_old.begin(), expected_old.end());
  EXPECT_EQ(old_versions, expected_old);
}

// The file's bytes and length changed where it is, its time given back:
// on a disk that keeps whole seconds only, an edit within the same second.
void EditInPlaceKeepingTime(const fs::path& path, const std::string& text) {
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EditInPlace(path, text);
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FailedSet : public JournalFolderTest {
 protected:
  // The points a whole export of the new set over the old one passes.
  static std::int64_t PointsOfTheWholeSet() { return CrashPointsOfAWholeSet(kOldSet, kNewSet); }

  // A single file written to `target` and committed, stopped at the point
  // its commit passes (0: before the temporary's sync, 1: at the rename)
  // while `meanwhile` runs, then gone on to its end: what it told.
  static Told HeldSingleWrite(const fs::path& target, std::int64_t point, const std::function<void()>& meanwhile) {
    TempFolder notes;
    const fs::path told_file = notes.Path() / "told";
    const pid_t first = StartOtherInstance([&] {
      ClearReplacingWriteError();
      ReplacingFileWriter writer(target.string());
      writer.Write("new " + target.filename().string());
      StopAtCrashPoint(point);
      const bool written = writer.Commit();
      std::ofstream told(told_file);
      told << (written ? 1 : 0) << '\n' << LastReplacingWriteError() << '\n' << LastReplacingWriteFile() << '\n';
      for (const std::string& path : LastCommitLeftFiles()) told << path << '\n';
    });
    EXPECT_TRUE(WaitUntilStopped(first));
    meanwhile();
    const int status = ContinueOtherInstance(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ReadTold(told_file);
  }

  // The export of the new set into the folder, stopped at the point (as a
  // debugger, a stop signal or a suspended machine holds it) while
  // `meanwhile` runs, then gone on to its end: what it told.
  static Told HeldExport(const fs::path& set, std::int64_t point, const std::function<void(const fs::path&)>& meanwhile) {
    TempFolder notes;
    const fs::path told_file = notes.Path() / "told";
    const pid_t first = StartOtherInstance([&] {
      StopAtCrashPoint(point);
      ClearReplacingWriteError();
      const bool written = WriteReplacedSet(set, "new", kNewSet);
      std::ofstream told(told_file);
      told << (written ? 1 : 0) << '\n' << LastReplacingWriteError() << '\n' << LastReplacingWriteFile() << '\n';
      for (const std::string& path : LastCommitLeftFiles()) told << path << '\n';
      for (const auto& [hidden, of] : LastCommitKeptVersions()) told << "kept\t" << hidden << '\t' << of << '\n';
      for (const std::string& path : LastCommitPutBack()) told << "put back\t" << path << '\n';
    });
    EXPECT_TRUE(WaitUntilStopped(first));
    meanwhile(set);
    const int status = ContinueOtherInstance(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return ReadTold(told_file);
  }
};

// An export of four files over an old set of three is stopped as its .rgb
// is about to take its name; meanwhile another program saves at its names;
// then the export goes on and fails. Whatever the other program saved stays
// as it saved it; the export's old versions go back only where its own new
// ones are still there, and the hidden old versions of names it cannot put
// back stay beside them, named.
TEST_F(FailedSet, AnUndoPutsBackOnlyWhereItsOwnVersionIsStillThere) {
  // The .rgb's exchange comes before the proof after it, the .txt's
  // rename, four names passed after the renames, the folder's sync and the
  // set's end.
  const std::int64_t points = PointsOfTheWholeSet();
  ASSERT_GT(points, 8);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> meanwhile;
    std::map<std::string, std::string> then;  // every name as the other program left it
    std::string failed;                       // the name whose step failed
    std::vector<std::string> left;            // names whose old versions stay hidden beside them
  };
  const Case cases[] = {
      {"another export of the same names",
       [](const fs::path& set) { ASSERT_TRUE(WriteReplacedSet(set, "other", kNewSet)); },
       {{"shamrockin.exp", "other shamrockin.exp"},
        {"shamrockin.edr", "other shamrockin.edr"},
        {"shamrockin.rgb", "other shamrockin.rgb"},
        {"shamrockin.txt", "other shamrockin.txt"}},
       "shamrockin.rgb",
       {"shamrockin.exp", "shamrockin.edr", "shamrockin.rgb"}},
      {"the user's saves",
       [](const fs::path& set) {
         SaveAsAnEditorDoes(set / "shamrockin.exp", "the user's design");
         EditInPlace(set / "shamrockin.edr", "the user's colours");
         std::ofstream(set / "shamrockin.txt") << "the user's notes";
       },
       {{"shamrockin.exp", "the user's design"},
        {"shamrockin.edr", "the user's colours"},
        {"shamrockin.rgb", "old shamrockin.rgb"},
        {"shamrockin.txt", "the user's notes"}},
       "shamrockin.txt",
       {"shamrockin.exp", "shamrockin.edr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder set;
    ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kOldSet));
    const Told told = HeldExport(set.Path(), points - 9, [&](const fs::path& folder) {
      // Stopped with its .exp and .edr in place, the old .rgb and no .txt.
      EXPECT_EQ(ReadWholeFile(folder / "shamrockin.exp"), "new shamrockin.exp");
      EXPECT_EQ(ReadWholeFile(folder / "shamrockin.rgb"), "old shamrockin.rgb");
      EXPECT_FALSE(fs::exists(folder / "shamrockin.txt"));
      c.meanwhile(folder);
    });

    for (const auto& [name, text] : c.then) EXPECT_EQ(ReadWholeFile(set.Path() / name), text) << name;
    EXPECT_FALSE(told.Written);
    EXPECT_EQ(told.Error, EEXIST);
    EXPECT_EQ(told.FailedFile, (set.Path() / c.failed).string());
    ExpectLeftWithTheirOldVersions(set.Path(), told, c.left);
    EXPECT_EQ(OpenSets(), 0u);
  }
}

// Held at each of its renames, between the proof that the name still
// holds the file its plan found and the rename itself, while another
// program saves a file at that very name: the other program's file keeps
// its name, byte for byte, and the export fails naming it, its other names
// as they were before it.
TEST_F(FailedSet, AHoldAtEachRenameNeverDropsAFileSavedThereMeanwhile) {
  // From the end: the set's end, the folder's sync, four names passed after
  // the renames, the .txt's rename, then for each old file, last first, the
  // proof after its exchange, the exchange and its link.
  const std::int64_t points = PointsOfTheWholeSet();
  struct Case {
    std::string name;
    std::int64_t point;
    std::vector<std::string> left;      // names whose old versions stay hidden beside them
    std::vector<std::string> put_back;  // names whose old versions the undo put back
  };
  const Case cases[] = {
      {"shamrockin.exp", points - 15, {"shamrockin.exp"}, {}},
      {"shamrockin.edr", points - 12, {"shamrockin.edr"}, {"shamrockin.exp"}},
      {"shamrockin.rgb", points - 9, {"shamrockin.rgb"}, {"shamrockin.edr", "shamrockin.exp"}},
      {"shamrockin.txt", points - 7, {}, {"shamrockin.edr", "shamrockin.exp", "shamrockin.rgb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder set;
    ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kOldSet));
    const Told told = HeldExport(set.Path(), c.point, [&](const fs::path& folder) {
      SaveAsAnEditorDoes(folder / c.name, "the other program's " + c.name);
    });
    EXPECT_EQ(ReadWholeFile(set.Path() / c.name), "the other program's " + c.name);
    for (const std::string& name : kOldSet) {
      if (name != c.name) {
        EXPECT_EQ(ReadWholeFile(set.Path() / name), "old " + name);
      }
    }
    if (c.name != "shamrockin.txt") {
      EXPECT_FALSE(fs::exists(set.Path() / "shamrockin.txt"));
    }
    EXPECT_FALSE(told.Written);
    EXPECT_EQ(told.Error, EEXIST);
    EXPECT_EQ(told.FailedFile, (set.Path() / c.name).string());
    ExpectLeftWithTheirOldVersions(set.Path(), told, c.left);
    std::vector<std::string> put_back;
    for (const std::string& name : c.put_back) put_back.push_back((set.Path() / name).string());
    EXPECT_EQ(told.PutBack, put_back);
    EXPECT_EQ(OpenSets(), 0u);
  }
}

// A single file's write (settings, a data file, an export of one file)
// held after its writer was made, before its temporary is synced or at
// its rename, while another program saves a file at its name or changes
// the old one: that file stays byte for byte, and the write fails, naming
// the file (EEXIST), its temporary gone. Held at the rename, the file
// saved there comes out of the exchange unproven and is exchanged back.
TEST_F(FailedSet, ASingleFileNeverReplacesAFileSavedAtItsNameMeanwhile) {
  struct Case {
    const char* what;
    bool had_old;
    std::int64_t point;
    std::function<void(const fs::path&)> meanwhile;
    std::string then;  // what the other program left at the name
  };
  const Case cases[] = {
      {"saved where there was none", false, 0,
       [](const fs::path& at) { std::ofstream(at) << "the other program's"; }, "the other program's"},
      {"saved over the old file", true, 0, [](const fs::path& at) { SaveAsAnEditorDoes(at, "the other program's"); },
       "the other program's"},
      {"the old file edited where it is", true, 0, [](const fs::path& at) { EditInPlace(at, "the user's edit"); },
       "the user's edit"},
      {"the old file edited within its second", true, 0,
       [](const fs::path& at) { EditInPlaceKeepingTime(at, "OLD rose.cfg"); }, "OLD rose.cfg"},
      {"saved where there was none, held at the rename", false, 1,
       [](const fs::path& at) { std::ofstream(at) << "the other program's"; }, "the other program's"},
      {"saved over the old file, held at the rename", true, 1,
       [](const fs::path& at) { SaveAsAnEditorDoes(at, "the other program's"); }, "the other program's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path target = folder.Path() / "rose.cfg";
    if (c.had_old) {
      std::ofstream(target) << "old rose.cfg";
      // Whole seconds, as a disk that keeps no finer time gives.
      const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
    }
    const Told told = HeldSingleWrite(target, c.point, [&] { c.meanwhile(target); });
    EXPECT_EQ(ReadWholeFile(target), c.then);
    EXPECT_FALSE(told.Written);
    EXPECT_EQ(told.Error, EEXIST);
    EXPECT_EQ(told.FailedFile, target.string());
    EXPECT_TRUE(told.Left.empty());
    EXPECT_TRUE(HiddenFilesIn(folder.Path()).empty()) << testing::PrintToString(HiddenFilesIn(folder.Path()));
  }
}

// The disks without an exchange of names, as the tests make them.
struct DiskWithoutExchange {
  const char* What;
  RenameSeams Seams;
};
const DiskWithoutExchange kDisksWithoutExchange[] = {
    {"neither exchange, nor renames that never replace, nor links (exFAT through FUSE)", {EINVAL, EPERM, EINVAL}},
    {"links, but neither exchange nor renames that never replace (NTFS through FUSE)", {EINVAL, 0, EINVAL}},
    {"neither, and a renamed file gets the time of the rename (FAT through FUSE)", {EINVAL, EPERM, EINVAL, true}},
};

// An old file's time in whole seconds, as FAT and exFAT keep it.
void GiveWholeSecondTime(const fs::path& path) {
  const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The old set, its files of whole-second times.
void WriteOldSet(const fs::path& folder) {
  ASSERT_TRUE(WriteReplacedSet(folder, "old", kOldSet));
  for (const std::string& name : kOldSet) GiveWholeSecondTime(folder / name);
}

// On a disk without an exchange of names, a single file written over an old
// one is held at each step of its commit while another program saves at its
// name: that file is never dropped, whatever step the hold came at. Held
// before the new file took the name, the write fails, naming the file, and
// leaves nothing hidden unnamed, nor names as left what it only gave back;
// held after, the other program's save is simply the later one.
TEST_F(FailedSet, OnADiskWithoutExchangeASingleFileNeverDropsAFileSavedAtItsName) {
  const auto write_old = [](const fs::path& target) {
    std::ofstream(target) << "old rose.cfg";
    GiveWholeSecondTime(target);
  };
  for (const DiskWithoutExchange& disk : kDisksWithoutExchange) {
    SCOPED_TRACE(disk.What);
    RenameTestSeams() = disk.Seams;
    std::int64_t points = 0;
    {
      TempFolder rehearsal;
      write_old(rehearsal.Path() / "rose.cfg");
      KillAtCrashPoint(-1);
      ReplacingFileWriter writer((rehearsal.Path() / "rose.cfg").string());
      ASSERT_TRUE(writer.Write("new rose.cfg"));
      const std::int64_t before = CrashPointsPassed();
      ASSERT_TRUE(writer.Commit());
      points = CrashPointsPassed() - before;
      ASSERT_EQ(ReadWholeFile(rehearsal.Path() / "rose.cfg"), "new rose.cfg");
      EXPECT_TRUE(HiddenFilesIn(rehearsal.Path()).empty());
    }
    ASSERT_GT(points, 2);
    for (std::int64_t point = 0; point < points; ++point) {
      SCOPED_TRACE(testing::Message() << "held at point " << point << " of " << points);
      TempFolder folder;
      const fs::path target = folder.Path() / "rose.cfg";
      write_old(target);
      const Told told = HeldSingleWrite(target, point, [&] { SaveAsAnEditorDoes(target, "the other program's"); });
      EXPECT_EQ(ReadWholeFile(target), "the other program's");
      if (!told.Written) {
        EXPECT_EQ(told.Error, EEXIST);
        EXPECT_EQ(told.FailedFile, target.string());
      }
      const std::vector<std::string> hidden = HiddenFilesIn(folder.Path());
      for (const std::string& file : hidden)
        EXPECT_TRUE(std::find(told.Left.begin(), told.Left.end(), file) != told.Left.end()) << file;
      // The name is told as left only beside an old version of it left
      // hidden: a file of the other program's that a move took aside and
      // gave back is this run's failure, named as such, not something it
      // left.
      if (std::find(told.Left.begin(), told.Left.end(), target.string()) != told.Left.end()) {
        EXPECT_FALSE(hidden.empty()) << testing::PrintToString(told.Left);
      }
      EXPECT_EQ(OpenSets(), 0u);
    }
  }
}

// Held at its last rename while another export writes its own set of the
// same names (a design without notes): once the last rename is done, the
// set is not this export's, which says so and names the other's files with
// its hidden old versions beside them; its own file goes. So too on a disk
// that can neither exchange names nor give a file a second name (exFAT,
// FAT through FUSE), where the rename itself is the step between proof and
// act.
TEST_F(FailedSet, ASetAnotherExportTookPartOfMeanwhileIsNeverReportedWritten) {
  for (const bool plain_disk : {false, true}) {
    SCOPED_TRACE(plain_disk ? "a disk with neither exchange nor links" : "the test's own disk");
    RenameTestSeams() = plain_disk ? RenameSeams{EINVAL, EPERM, EINVAL} : RenameSeams{};
    // From the end: the set's end, the folder's sync, four names passed
    // after the renames, then the .txt's rename.
    const std::int64_t points = PointsOfTheWholeSet();
    TempFolder set;
    ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kOldSet));
    const Told told = HeldExport(set.Path(), points - 7, [&](const fs::path& folder) {
      ASSERT_TRUE(WriteReplacedSet(folder, "other", kOldSet));
    });
    for (const std::string& name : kOldSet) EXPECT_EQ(ReadWholeFile(set.Path() / name), "other " + name);
    EXPECT_FALSE(fs::exists(set.Path() / "shamrockin.txt"));
    EXPECT_FALSE(told.Written);
    EXPECT_EQ(told.Error, EEXIST);
    EXPECT_EQ(told.FailedFile, (set.Path() / "shamrockin.exp").string());
    ExpectLeftWithTheirOldVersions(set.Path(), told, kOldSet);
    EXPECT_EQ(OpenSets(), 0u);
  }
}

// The points an export of the new set over the old one passes before its
// commit's first step (the set's entry in the journal): its temporary
// files made and written.
std::int64_t PointsBeforeTheCommit(const fs::path& folder) {
  KillAtCrashPoint(-1);
  std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
  for (const std::string& name : kNewSet) {
    writers.push_back(std::make_unique<ReplacingFileWriter>((folder / name).string()));
    if (!writers.back()->Write("new " + name) || !writers.back()->Finish()) return -1;
  }
  return CrashPointsPassed();
}

// The points a commit of the new set over the old one of whole-second
// times passes: before its first step (its temporary files made and
// written), and in all.
std::pair<std::int64_t, std::int64_t> PointsOfTheSetOverAnOldOne() {
  TempFolder rehearsal;
  WriteOldSet(rehearsal.Path());
  const std::int64_t first = PointsBeforeTheCommit(rehearsal.Path());
  TempFolder whole;
  WriteOldSet(whole.Path());
  KillAtCrashPoint(-1);
  if (!WriteReplacedSet(whole.Path(), "new", kNewSet)) return {first, -1};
  return {first, CrashPointsPassed()};
}

// On a disk without an exchange of names, the export is held at each step
// of its commit while another program saves a file at every name of the
// set, or only at the name the export's old set did not have: the other
// program's files stay whole at their names. Held before its set was
// proven, the export never reports it written; it says that another program
// took a name, names every hidden file of its own that it leaves, each a
// whole version of one of its files, and where the other program took only
// the new name it puts the whole old set back, each file with its own time.
TEST_F(FailedSet, OnADiskWithoutExchangeAHoldAtEachStepNeverDropsAFileSavedThere) {
  std::vector<std::string> versions;
  for (const std::string& name : kNewSet)
    for (const char* version : {"old ", "new "}) versions.push_back(version + name);
  const std::vector<std::string> only_the_new_name = {"shamrockin.txt"};
  for (const DiskWithoutExchange& disk : kDisksWithoutExchange) {
    RenameTestSeams() = disk.Seams;
    const auto [first, points] = PointsOfTheSetOverAnOldOne();
    // After the proof of the set: the kept names removed, the folder's sync
    // and the set's end.
    const std::int64_t proven = points - static_cast<std::int64_t>(kNewSet.size()) - 2;
    ASSERT_GT(first, 0) << disk.What;
    ASSERT_GT(proven, first) << disk.What;
    for (const std::vector<std::string>* saved : {&kNewSet, &only_the_new_name}) {
      for (std::int64_t point = first; point < points; ++point) {
        SCOPED_TRACE(testing::Message() << disk.What << ", held at point " << point << " of " << points << ", "
                                        << saved->size() << " names saved meanwhile");
        TempFolder set;
        WriteOldSet(set.Path());
        const Told told = HeldExport(set.Path(), point, [&](const fs::path& folder) {
          for (const std::string& name : *saved) SaveAsAnEditorDoes(folder / name, "the other program's " + name);
        });
        for (const std::string& name : *saved)
          EXPECT_EQ(ReadWholeFile(set.Path() / name), "the other program's " + name) << name;
        if (point < proven) {
          EXPECT_FALSE(told.Written);
        }
        if (!told.Written) {
          EXPECT_EQ(told.Error, EEXIST);
        }
        // Every old version the other program replaced itself: none is put
        // back, nor is its file that a rename had moved away named so.
        if (saved == &kNewSet) {
          EXPECT_TRUE(told.PutBack.empty()) << testing::PrintToString(told.PutBack);
        }
        if (!told.Written && saved == &only_the_new_name) {
          std::vector<std::string> put_back;
          for (const std::string& name : kOldSet) {
            EXPECT_EQ(ReadWholeFile(set.Path() / name), "old " + name);
            const std::optional<FileProof> now = ProofOfName((set.Path() / name).string());
            EXPECT_TRUE(now && now->ModifiedSeconds == 1700000000 && now->ModifiedNanoseconds == 0) << name;
            put_back.push_back((set.Path() / name).string());
          }
          std::sort(put_back.begin(), put_back.end());
          EXPECT_EQ(told.PutBack, put_back);
        }
        for (const auto& entry : fs::directory_iterator(set.Path())) {
          const std::string name = entry.path().filename().string();
          if (std::find(kNewSet.begin(), kNewSet.end(), name) != kNewSet.end()) continue;
          EXPECT_TRUE(std::find(told.Left.begin(), told.Left.end(), entry.path().string()) != told.Left.end())
              << name << " is not named";
          const std::string text = ReadWholeFile(entry.path());
          EXPECT_TRUE(std::find(versions.begin(), versions.end(), text) != versions.end()) << name << ": " << text;
        }
        EXPECT_EQ(OpenSets(), 0u);
      }
    }
  }
}

// The hidden copy of an old file is cut short while the export is held (a
// disk that lost part of it, another program): when the set then fails, the
// undo does not put that copy back over the new version, which stays at
// its name, named with the copy beside it; the other names go back.
TEST_F(FailedSet, AnUndoPutsBackNoKeptCopyThatIsNoLongerWhole) {
  const std::int64_t points = PointsOfTheWholeSet();
  TempFolder set;
  ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kOldSet));
  // Held before the .rgb's exchange, with the .exp and .edr in place.
  const Told told = HeldExport(set.Path(), points - 9, [&](const fs::path& folder) {
    for (const std::string& hidden : HiddenFilesIn(folder))
      if (ReadWholeFile(hidden) == "old shamrockin.exp") EditInPlace(hidden, "old sham");
    SaveAsAnEditorDoes(folder / "shamrockin.rgb", "the other program's shamrockin.rgb");
  });
  EXPECT_FALSE(told.Written);
  EXPECT_EQ(told.FailedFile, (set.Path() / "shamrockin.rgb").string());
  EXPECT_EQ(ReadWholeFile(set.Path() / "shamrockin.exp"), "new shamrockin.exp");
  EXPECT_EQ(ReadWholeFile(set.Path() / "shamrockin.edr"), "old shamrockin.edr");
  EXPECT_EQ(ReadWholeFile(set.Path() / "shamrockin.rgb"), "the other program's shamrockin.rgb");
  std::vector<std::string> hidden_texts;
  for (const std::string& hidden : HiddenFilesIn(set.Path())) hidden_texts.push_back(ReadWholeFile(hidden));
  std::sort(hidden_texts.begin(), hidden_texts.end());
  EXPECT_EQ(hidden_texts, (std::vector<std::string>{"old sham", "old shamrockin.rgb"}));
  std::vector<std::string> left = HiddenFilesIn(set.Path());
  left.push_back((set.Path() / "shamrockin.exp").string());
  left.push_back((set.Path() / "shamrockin.rgb").string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(told.Left, left);
  EXPECT_EQ(OpenSets(), 0u);
}

}  // namespace
