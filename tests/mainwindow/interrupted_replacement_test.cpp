// The start finishes or undoes the set of files an export was replacing
// when the program was killed, before the window takes input, never waits
// on another instance, and names once what it could not settle: a file the
// user saved since, a journal it set aside, hidden files it could not prove
// its own.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/other_instance.h"
#include "kit/replaced_sets.h"
#include "kit/unprivileged_run.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// The messages a start shows, each as its code, a blank and its text,
// composed as it is shown.
class ComposingMessages final : public MessagePort {
 public:
  std::vector<std::string> shown;
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(std::to_string(code) + " " + ComposeMessage(code, GatherMessageInputs(code, false)).Text);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

class InterruptedReplacementTest : public StartupTest {
 protected:
  fs::path Data() const { return UserData() / "Tolvarenne"; }
  fs::path Destination() const { return temp_.Path() / "stick"; }

  static void WriteSet(const fs::path& folder, const std::vector<std::string>& names, const std::string& version) {
    WriteReplacedSet(folder, version, names);
  }

  // A set written in the destination as an export writes it, its new
  // version (with the files `added`, which the old one had not) by another
  // instance killed after its first rename (or the number given), with its
  // journal in the data folder the start will read.
  void KillDuringReplacement(const std::vector<std::string>& names, int renames = 1,
                             const std::vector<std::string>& added = {}) {
    fs::create_directories(Data());
    fs::create_directories(Destination());
    SetReplacementJournalFolder(Data().string());
    WriteSet(Destination(), names, "old");
    std::vector<std::string> written = names;
    written.insert(written.end(), added.begin(), added.end());
    RunAsOtherInstance([&] {
      StopCommitsAfterRenames(renames);
      WriteSet(Destination(), written, "new");
    });
    SetReplacementJournalFolder("");
  }

  // The instances' journals in the data folder.
  std::vector<fs::path> Journals() const {
    std::vector<fs::path> journals;
    for (const auto& entry : fs::directory_iterator(Data()))
      if (IsInstanceJournalName(entry.path().filename().string())) journals.push_back(entry.path());
    return journals;
  }

  std::vector<std::string> FilesIn() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Destination()))
      files.push_back(entry.path().filename().string() + "=" + ReadWholeFile(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string Composed(int code) const {
    return ComposeMessage(code, GatherMessageInputs(code, false)).Text;
  }

  // A start in another instance, which then quits: each message it
  // showed, its code, a blank and its text. Started by another user ("nobody",
  // whose folders the test's must then be).
  std::vector<std::string> ShownByAStartThatQuits(bool another_user = false) {
    const auto start = [this] {
      ComposingMessages messages;
      SetMessagePort(&messages);
      RunStartup(window_, Inputs());
      std::string out;
      for (const std::string& message : messages.shown) out += message + '\0';
      SetReplacementJournalFolder("");
      return out;
    };
    const std::string got = another_user ? RunUnprivileged(start) : RunInChild(start);
    std::vector<std::string> shown;
    for (std::size_t start = 0; start < got.size();) {
      const std::size_t end = got.find('\0', start);
      shown.push_back(got.substr(start, end - start));
      start = end + 1;
    }
    return shown;
  }

  std::size_t Shown(int code) const {
    return static_cast<std::size_t>(std::count(messages_->shown.begin(), messages_->shown.end(), code));
  }
};

std::string Q(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

TEST_F(InterruptedReplacementTest, TheStartFinishesTheSetAndNamesAFileChangedSince) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  RunStartup(window_, Inputs());
  EXPECT_EQ(FilesIn(), (std::vector<std::string>{"a.edr=new a.edr", "a.exp=new a.exp", "a.rgb=new a.rgb"}));
  EXPECT_TRUE(messages_->shown.empty());
}

// The user deleted the half-written design and saved their own under its
// name: the set is undone around it, the file stays byte for byte, and it
// is named with its hidden old version once the window shows.
TEST_F(InterruptedReplacementTest, AFileChangedSinceIsNamedOnceTheWindowShows) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  const fs::path changed = Destination() / "a.exp";
  fs::remove(changed);
  std::ofstream(changed) << "the user's";
  RunStartup(window_, Inputs());
  const std::vector<std::string> files = FilesIn();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].rfind(".tolvarenne-", 0), 0u);
  EXPECT_EQ(files[0].substr(files[0].find('=')), "=old a.exp");
  EXPECT_EQ(std::vector<std::string>(files.begin() + 1, files.end()),
            (std::vector<std::string>{"a.edr=old a.edr", "a.exp=the user's", "a.rgb=old a.rgb"}));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kReplacementLeft});
  EXPECT_GT(window_.IndexOf("Message " + std::to_string(message_code::kReplacementLeft)), window_.IndexOf("ShowWindow"));
  const std::string text = Composed(message_code::kReplacementLeft);
  const fs::path hidden = Destination() / files[0].substr(0, files[0].find('='));
  EXPECT_NE(text.find(Q(changed.string()) + "\n" + Q(hidden.string())), std::string::npos) << text;
}

// A journal damaged at its head: the set a later kill left in it is still
// settled, and the damage is named at every start, with the name it was set aside as.
TEST_F(InterruptedReplacementTest, AJournalDamagedAtItsHeadIsNamedAtEveryStartAndItsSetSettled) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr"});
  const std::vector<fs::path> journals = Journals();
  ASSERT_EQ(journals.size(), 1u);
  {
    std::fstream damage(journals[0], std::ios::in | std::ios::out | std::ios::binary);
    damage.write("damaged!", 8);
  }
  RunStartup(window_, Inputs());
  EXPECT_EQ(FilesIn(), (std::vector<std::string>{"a.edr=new a.edr", "a.exp=new a.exp"}));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kJournalSetAside});
  EXPECT_GT(window_.IndexOf("Message " + std::to_string(message_code::kJournalSetAside)), window_.IndexOf("ShowWindow"));
  EXPECT_EQ(Composed(message_code::kJournalSetAside),
            "The program's journal " + Q(journals[0].string()) +
                ", which keeps the files written together whole across a crash, could not be used: it is damaged.\n"
                "It was set aside as " + Q(journals[0].string() + ".set-aside") +
                ", and exports go on with a new journal.");
  EXPECT_TRUE(fs::exists(journals[0].string() + ".set-aside"));
  // Named at every start until the user removes it.
  ResetProgramState();
  messages_->shown.clear();
  RunStartup(window_, Inputs());
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kJournalSetAside});
  fs::remove(journals[0].string() + ".set-aside");
  ResetProgramState();
  messages_->shown.clear();
  RunStartup(window_, Inputs());
  EXPECT_TRUE(messages_->shown.empty());
}

// The journal an earlier version left names a hidden old version that is
// still there: nothing is acted on, and the file is named once.
TEST_F(InterruptedReplacementTest, HiddenFilesTheStartCannotProveItsOwnAreNamed) {
  WriteDmcTables();
  fs::create_directories(Data());
  fs::create_directories(Destination());
  std::ofstream(Destination() / "a.exp") << "new a.exp";
  std::ofstream(Destination() / ".tolvarenne-q1w2e3.old") << "old a.exp";
  const std::string folder = Destination().string() + "/";
  std::ofstream(Data() / "Tolvarenne.jnl") << "commit\nfile\t" << folder << "a.exp\t" << folder
                                           << ".tolvarenne-z9x8c7.tmp\t" << folder << ".tolvarenne-q1w2e3.old\t1 2\t1 3\nend\n";
  RunStartup(window_, Inputs());
  EXPECT_EQ(FilesIn(), (std::vector<std::string>{".tolvarenne-q1w2e3.old=old a.exp", "a.exp=new a.exp"}));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kHiddenFilesLeft});
  EXPECT_NE(Composed(message_code::kHiddenFilesLeft).find(Q(folder + ".tolvarenne-q1w2e3.old")), std::string::npos);
}

// An export stopped on another machine (the data folder on a stick used
// there too): its set is left for that machine, and the start names it
// once, with the machine's name and the set's files; the next start says
// nothing.
TEST_F(InterruptedReplacementTest, AnExportStoppedOnAnotherMachineIsNamedOnce) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  const std::vector<fs::path> journals = Journals();
  ASSERT_EQ(journals.size(), 1u);
  ChangeJournalHead(journals[0], [](JournalHead& head) {
    head.Writer.Machine = "0123456789abcdef0123456789abcdef";
    head.Writer.Host = "workshop";
    head.Writer.BootId = "another boot";
  });
  const std::vector<std::string> before = FilesIn();
  RunStartup(window_, Inputs());
  EXPECT_EQ(FilesIn(), before);
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kStoppedOnOtherMachine});
  EXPECT_GT(window_.IndexOf("Message " + std::to_string(message_code::kStoppedOnOtherMachine)),
            window_.IndexOf("ShowWindow"));
  const std::string folder = Destination().string() + "/";
  EXPECT_EQ(Composed(message_code::kStoppedOnOtherMachine),
            "An export on " + Q("workshop") +
                " was stopped while it replaced these files, and only the program started again on " + Q("workshop") +
                " can make the set whole: until then the files and the journal " + Q(journals[0].string()) +
                " are left as they are.\n" + Q(folder + "a.exp") + "\n" + Q(folder + "a.edr") + "\n" +
                Q(folder + "a.rgb") +
                "\nA name beginning with \".tolvarenne-\" beside them holds an earlier or a newer version of a file "
                "of the set.");
  ResetProgramState();
  messages_->shown.clear();
  RunStartup(window_, Inputs());
  EXPECT_TRUE(messages_->shown.empty());
  EXPECT_EQ(FilesIn(), before);
}

// A set on a disk that numbers its files at each mount (exFAT), killed at
// the rename of its .rgb, whose old version the disk, without hard links,
// moved to its hidden name: only that old version, the user's file, gets
// its free name back; nothing else is touched, and the one message names
// the set's files by what they hold and each hidden name with the file
// whose version it holds; the next start names it again.
TEST_F(InterruptedReplacementTest, ASetOnADiskWhoseFileNumbersProveNothingIsNamedAsItWasFound) {
  WriteDmcTables();
  const std::vector<std::string> names = {"a.exp", "a.edr", "a.rgb"};
  KillDuringReplacement(names, 2);
  for (const std::string& file : HiddenFilesIn(Destination()))
    if (ReadWholeFile(file) == "new a.rgb") fs::rename(Destination() / "a.rgb", KeptNameFor(file));
  std::map<std::string, std::string> hidden;
  for (const std::string& file : HiddenFilesIn(Destination())) hidden[ReadWholeFile(file)] = file;
  ASSERT_EQ(hidden.size(), 4u);
  // (Every folder of the test lies on one file system.)
  const std::string stick = Destination().string();
  const std::optional<FolderFileSystem> real = FileSystemOfFolder(stick);
  ASSERT_TRUE(real);
  AnswerFileSystemOfFolderForTests([stick, real](const std::string& asked) -> std::optional<FolderFileSystem> {
    if (!fs::is_directory(asked)) return std::nullopt;
    FolderFileSystem system = *real;
    system.StableInodes = asked != stick;
    return system;
  });
  const std::vector<std::string> shown = ShownByAStartThatQuits();
  EXPECT_EQ(ReadWholeFile(Destination() / "a.rgb"), "old a.rgb");
  EXPECT_FALSE(fs::exists(hidden["old a.rgb"]));
  const auto at = [this](const std::string& name) { return Q((Destination() / name).string()); };
  const std::string told =
      std::to_string(message_code::kUnprovenSetLeft) +
      " An export was stopped while it replaced a set of files on a disk that numbers its files anew each "
      "time it is mounted: the program cannot prove which of them it wrote, so it removed and replaced none of "
      "them.\nThe only change a start makes there: a file the export had moved to a name of its own gets its "
      "own name back once that name is free.\n"
      "These hold the new version:\n" + at("a.exp") + "\n" + at("a.edr") +
      "\nThese hold the version from before the export:\n" + at("a.rgb") + "\n" +
      Q(hidden["old a.exp"]) + " holds the earlier version of " + at("a.exp") + ".\n" +
      Q(hidden["old a.edr"]) + " holds the earlier version of " + at("a.edr") + ".\n" +
      Q(hidden["new a.rgb"]) + " holds the new version of " + at("a.rgb") + ".";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], told);
  const std::vector<std::string> before = FilesIn();
  EXPECT_EQ(ShownByAStartThatQuits(), std::vector<std::string>{told});
  EXPECT_EQ(FilesIn(), before);
  AnswerFileSystemOfFolderForTests({});
}

// A journal whose set record lost its last bytes after the set's renames
// were done: no crash leaves that, so it is damage. The new versions still
// at their hidden names stay, and the journal is set aside and named with
// the files of its set, and what each of them and each hidden name holds,
// as the files show it.
TEST_F(InterruptedReplacementTest, AJournalCutInsideASetDoneInPartIsNamedWithItsFiles) {
  WriteDmcTables();
  const std::vector<std::string> names = {"a.exp", "a.edr", "a.rgb"};
  KillDuringReplacement(names, 2);
  const std::vector<fs::path> journals = Journals();
  ASSERT_EQ(journals.size(), 1u);
  fs::resize_file(journals[0], fs::file_size(journals[0]) - 9);
  const std::vector<std::string> before = FilesIn();
  std::map<std::string, std::string> hidden;  // each hidden name by the version it holds
  for (const std::string& file : HiddenFilesIn(Destination())) hidden[ReadWholeFile(file)] = file;
  ASSERT_EQ(hidden.size(), 3u);
  const std::vector<std::string> shown = ShownByAStartThatQuits();
  EXPECT_EQ(FilesIn(), before);
  const auto at = [this](const std::string& name) { return Q((Destination() / name).string()); };
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            std::to_string(message_code::kJournalSetAside) + " The program's journal " + Q(journals[0].string()) +
                ", which keeps the files written together whole across a crash, could not be used: it is damaged.\n"
                "It was set aside as " + Q(journals[0].string() + ".set-aside") +
                ", and exports go on with a new journal.\n"
                "It names an export that was stopped while it replaced these files. As the program cannot trust what "
                "the journal says of them, it does not act on it: the files were left as they are, and may hold the "
                "earlier version for some and the new one for others.\n" +
                at("a.exp") + "\n" + at("a.edr") + "\n" + at("a.rgb") +
                "\nA name beginning with \".tolvarenne-\" beside them holds an earlier or a newer version of a file of "
                "the set.\n"
                "These hold the new version:\n" + at("a.exp") + "\n" + at("a.edr") +
                "\nThese hold the version from before the export:\n" + at("a.rgb") + "\n" +
                Q(hidden["old a.exp"]) + " holds the earlier version of " + at("a.exp") + ".\n" +
                Q(hidden["old a.edr"]) + " holds the earlier version of " + at("a.edr") + ".\n" +
                Q(hidden["new a.rgb"]) + " holds the new version of " + at("a.rgb") + ".");
  // Named again by the next start, and by none once the user removed it.
  EXPECT_EQ(ShownByAStartThatQuits(), shown);
  fs::remove(journals[0].string() + ".set-aside");
  EXPECT_TRUE(ShownByAStartThatQuits().empty());
}

// An export root made with the user's home, killed: its journal, root's
// and unreadable to the user, lies in the user's data folder. The user's
// start names it once with its owner; the next says nothing.
TEST_F(InterruptedReplacementTest, AJournalOfRootInTheUsersDataFolderIsNamedOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a journal of root's";
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  const std::vector<fs::path> journals = Journals();
  ASSERT_EQ(journals.size(), 1u);
  ASSERT_TRUE(GiveToUnprivilegedUser(temp_.Path()));
  ASSERT_EQ(::lchown(journals[0].c_str(), 0, 0), 0);
  ::chmod(journals[0].c_str(), 0600);
  const std::vector<std::string> before = FilesIn();
  const std::vector<std::string> first = ShownByAStartThatQuits(true);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], std::to_string(message_code::kUnreadJournalOfOtherUser) + " The program's journal " +
                          Q(journals[0].string()) + " belongs to the user " + Q("root") +
                          ", and this account may not read it.\nIt may hold an export that was stopped while it "
                          "replaced files in your folders, or belong to the program still running as " + Q("root") +
                          ".\nOnly the program started by " + Q("root") +
                          " can tell, and make such a set whole: until then the journal is left as it is.\n"
                          "A name beginning with \".tolvarenne-\" beside your files may hold an earlier or a newer "
                          "version of a file of such a set.");
  EXPECT_TRUE(ShownByAStartThatQuits(true).empty());
  EXPECT_EQ(FilesIn(), before);
  EXPECT_TRUE(fs::exists(journals[0]));
}

// Another instance stopped in the middle of a set holds its journal: the
// start shows the window at once and leaves that set alone.
TEST_F(InterruptedReplacementTest, TheStartNeverWaitsOnAnotherInstance) {
  WriteDmcTables();
  fs::create_directories(Data());
  fs::create_directories(Destination());
  SetReplacementJournalFolder(Data().string());
  const std::vector<std::string> names = {"a.exp", "a.edr", "a.rgb"};
  WriteSet(Destination(), names, "old");
  const pid_t other = StartOtherInstance([&] {
    StopCommitsAfterRenames(1);
    WriteSet(Destination(), names, "new");
    std::raise(SIGSTOP);
  });
  ASSERT_TRUE(WaitUntilStopped(other));
  SetReplacementJournalFolder("");
  const std::vector<std::string> before = FilesIn();

  const auto started = std::chrono::steady_clock::now();
  RunStartup(window_, Inputs());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_TRUE(MainState().MainWindowReady);
  EXPECT_TRUE(messages_->shown.empty());
  EXPECT_EQ(FilesIn(), before);
  EndOtherInstance(other);
  EXPECT_TRUE(StartAnotherInstance().Left.empty());
  EXPECT_EQ(FilesIn(), (std::vector<std::string>{"a.edr=new a.edr", "a.exp=new a.exp", "a.rgb=new a.rgb"}));
}

// A 10O set with notes the old one had not, stopped once every file had
// taken its name; the user deleted the design's files and saved their own
// design at its name. The design stays, named with its hidden old version,
// and the message says which files the start put back as they were, and
// that it removed the new notes.
TEST_F(InterruptedReplacementTest, TheStartSaysWhichFilesItPutBackBesideTheUsersDesign) {
  WriteDmcTables();
  const std::vector<std::string> names = {"rose.10o", "rose.edr", "rose.rgb"};
  KillDuringReplacement(names, 4, {"rose.txt"});
  for (const std::string& name : names) fs::remove(Destination() / name);
  std::ofstream(Destination() / "rose.10o") << "the user's";

  RunStartup(window_, Inputs());
  const std::vector<std::string> files = FilesIn();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(files.begin() + 1, files.end()),
            (std::vector<std::string>{"rose.10o=the user's", "rose.edr=old rose.edr", "rose.rgb=old rose.rgb"}));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kReplacementLeft});
  const fs::path hidden = Destination() / files[0].substr(0, files[0].find('='));
  EXPECT_EQ(Composed(message_code::kReplacementLeft),
            "An export was stopped while it replaced a set of files, and the set could not be made whole again: these "
            "files changed since and were left as they are.\n" +
                Q((Destination() / "rose.10o").string()) + "\n" + Q(hidden.string()) +
                "\nThese were put back as they were before the export:\n" + Q((Destination() / "rose.edr").string()) +
                "\n" + Q((Destination() / "rose.rgb").string()) +
                "\nThese were removed, as the export had made them where there was no file before:\n" +
                Q((Destination() / "rose.txt").string()) +
                "\nA name beginning with \".tolvarenne-\" holds an earlier or a newer version of a file of the set.");
}

// An export folder renamed by the user after a crash, the set inside it
// half replaced: the next start names the folder once, and the start after
// it, once that one has quit, says nothing.
TEST_F(InterruptedReplacementTest, AnExportFolderRenamedAfterACrashIsNamedOnce) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  fs::rename(Destination(), temp_.Path() / "stick, renamed");
  const std::vector<std::string> first = ShownByAStartThatQuits();
  ASSERT_EQ(first.size(), 1u);
  const std::string& text = first[0];
  EXPECT_EQ(text.rfind(std::to_string(message_code::kReplacementFolderAway) + " An export into " +
                           Q(Destination().string()) + " was stopped",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(Q((Destination() / "a.exp").string()) + "\n" + Q((Destination() / "a.edr").string()) + "\n" +
                      Q((Destination() / "a.rgb").string())),
            std::string::npos)
      << text;
  RunStartup(window_, Inputs());
  EXPECT_TRUE(messages_->shown.empty());
}

}  // namespace
