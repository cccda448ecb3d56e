// A slow extraction: its progress reaches the status line as the tool
// reports it, Escape or a Quit stops it and it keeps nothing, and a program
// killed meanwhile leaves no tool behind writing into a folder the next
// start removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "archive_fixture.h"
#include "mainwindow/archive_listing.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/status_line.h"
#include "services/status_line_port.h"

namespace archive_test {
namespace {

using namespace std::chrono_literals;

class RecordingStatusLine final : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override {
    texts.push_back(text);
    if (on_text) on_text(text);
  }
  std::string ShownStatusText() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
  std::function<void(const std::string&)> on_text;
};

class SlowExtraction : public ArchiveFixture {
 protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
    archive_ = root_.File("set.zip");
    std::ofstream(archive_, std::ios::binary) << "PK\x03\x04";
    Select(archive_);
  }
  void TearDown() override {
    SetStatusLinePort(nullptr);
    Languages() = LanguageTextState{};
    ArchiveFixture::TearDown();
  }

  // A stand-in 7z that lists one member and, asked to extract, notes its
  // process id, then runs `extraction` (a shell fragment; $out is the
  // folder it extracts into, `progress N` reports N per cent) and writes
  // the member. As the real one, it reports its progress only when asked
  // (-bsp1): without that 7z writes no percentage into a pipe.
  void InstallTool(const std::string& extraction) {
    const std::string tool = root_.File("7z");
    std::ofstream(tool) << "#!/bin/sh\n"
                           "cat > /dev/null\n"
                           "if [ \"$1\" = l ]; then\n"
                           "  printf -- '----------\\nPath = ROSE.PAT\\nSize = 6\\nEncrypted = -\\n\\n'\n"
                           "  exit 0\n"
                           "fi\n"
                           "bsp=\n"
                           "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; -bsp1) bsp=1;; esac; done\n"
                           "progress() { [ -z \"$bsp\" ] || printf '\\b\\b\\b\\b%3d%% 1 - ROSE.PAT' \"$1\"; }\n"
                           "echo $$ > '" + PidFile() + "'\n"
                        << extraction
                        << "printf 'rose A' > \"$out/ROSE.PAT\"\n";
    fs::permissions(tool, fs::perms::owner_all);
    MainState().SevenZipPath = tool;
  }
  std::string PidFile() const { return root_.File("tool.pid"); }

  std::string archive_;
};

// As 7z -bsp1 writes it: each report rewrites the line in place.
TEST(ExtractionProgress, ReadsEachReportAtItsLinesStart) {
  ExtractionProgress progress;
  EXPECT_EQ(progress.Percent(), -1);
  EXPECT_FALSE(progress.Take("\n7-Zip 16.02\nExtracting archive: a.7z\n--\nPath = a.7z\n\n"));
  EXPECT_TRUE(progress.Take("  0%\b\b\b\b    \b\b\b\b  1% 1 - src/big.pat\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b"));
  EXPECT_EQ(progress.Percent(), 1);
  // A report cut between two pieces of output.
  EXPECT_FALSE(progress.Take("                   \b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b 4"));
  EXPECT_TRUE(progress.Take("2% 1 - src/big.pat\b\b"));
  EXPECT_EQ(progress.Percent(), 42);
  // A per cent sign in a member's name is no report.
  EXPECT_FALSE(progress.Take("\b\b\b\b 42% 2 - 50% off.pat\b\b\b\b 99 % 2 - x\n"));
  EXPECT_EQ(progress.Percent(), 42);
  EXPECT_TRUE(progress.Take("\b\b\b\b100%\n\nEverything is Ok\n"));
  EXPECT_EQ(progress.Percent(), 100);
}

TEST_F(SlowExtraction, ShowsItsProgressAsTheToolReportsIt) {
  InstallTool("for p in 20 40 60 80; do progress $p; sleep 0.25; done\n");
  RecordingStatusLine line;
  SetStatusLinePort(&line);
  RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
  ASSERT_EQ(MainState().ArchiveMembers, std::vector<std::string>{"ROSE.PAT"});
  RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, 2);
  EXPECT_EQ(Extracted(), std::vector<std::string>{"ROSE.PAT"});
  std::vector<std::string> shown;
  for (const std::string& text : line.texts) {
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  std::vector<std::string> expected;
  for (const char* percent : {"20", "40", "60", "80"})
    expected.push_back(StatusText(status::kArchiveExtractingPercent, percent));
  EXPECT_EQ(expected.front(), "Extracting from the archive... 20%");
  std::size_t next = 0;
  for (const std::string& text : shown) {
    if (next < expected.size() && text == expected[next]) ++next;
  }
  EXPECT_EQ(next, expected.size()) << "the percentages in order on the status line";
}

// Each message as the user reads it: its caption and text, in English.
class ReadingMessages final : public MessagePort {
 public:
  std::vector<std::string> shown;  // "caption: text"
  int ShowMessage(int code, ControlHandle) override {
    const MessageContent content = ComposeMessage(code, GatherMessageInputs(code, false));
    shown.push_back(content.Caption + ": " + content.Text);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override {
    shown.push_back("a question");
    return kAnswerNo;
  }
};

// How the browser's extraction is stopped while the tool writes: Escape,
// which the user presses, or a Quit that has begun.
enum class StopBy { kEscape, kQuit };

struct StopCase {
  const char* name;
  StopBy by;
  std::vector<std::string> told;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppedExtraction : public SlowExtraction, public testing::WithParamInterface<StopCase> {
 protected:
  void TearDown() override {
    SetMessagePort(nullptr);
    MainState().Quitting = false;
    MainState().BrowserArchiveToolRuns = false;
    MainState().BrowserExtractionRuns = false;
    SlowExtraction::TearDown();
  }
};

// The tool has written the first member whole and half of the second when
// the stop comes: what it wrote is no part of the archive the user gets,
// nothing is told of a failure, and the user's stop is told as one.
TEST_P(StoppedExtraction, KeepsNothingAndIsToldOnlyAsAStop) {
  const StopCase& c = GetParam();
  const std::string tool = root_.File("7z");
  std::ofstream(tool) << "#!/bin/sh\n"
                         "cat > /dev/null\n"
                         "if [ \"$1\" = l ]; then\n"
                         "  printf -- '----------\\nPath = A.PAT\\nSize = 6\\nEncrypted = -\\n\\n'\n"
                         "  printf -- 'Path = B.PAT\\nSize = 6\\nEncrypted = -\\n\\n'\n"
                         "  exit 0\n"
                         "fi\n"
                         "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                         "printf 'rose A' > \"$out/A.PAT\"\n"
                         "printf 'ros' > \"$out/B.PAT\"\n"
                         "printf '\\b\\b\\b\\b 50%% 2 - B.PAT'\n"
                         "sleep 60\n"
                         "printf 'e B' >> \"$out/B.PAT\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  MainState().SevenZipPath = tool;
  ReadingMessages messages;
  SetMessagePort(&messages);
  // Escape stops the extraction, not the listing before it.
  RecordingStatusLine line;
  int listing_stops = 0;
  line.on_text = [&](const std::string&) { listing_stops += StopBrowserExtraction() ? 1 : 0; };
  SetStatusLinePort(&line);
  RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
  ASSERT_EQ(MainState().ArchiveMembers, (std::vector<std::string>{"A.PAT", "B.PAT"}));
  EXPECT_FALSE(line.texts.empty());
  EXPECT_EQ(listing_stops, 0) << "Escape stopped the listing";
  // The stop comes once the tool has told its progress.
  line.on_text = [&](const std::string& text) {
    if (text != StatusText(status::kArchiveExtractingPercent, "50")) return;
    if (c.by == StopBy::kEscape) EXPECT_TRUE(StopBrowserExtraction());
    else MainState().Quitting = true;
  };
  const auto start = std::chrono::steady_clock::now();
  RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "the tool was not ended";
  EXPECT_EQ(messages.shown, c.told);
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kStopped);
  EXPECT_TRUE(ArchiveTool().LastExtraction.KeptNothing());
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
  // Escape after the run stops nothing.
  EXPECT_FALSE(MainState().BrowserExtractionRuns);
  EXPECT_FALSE(StopBrowserExtraction());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, StoppedExtraction,
    testing::Values(StopCase{"Escape", StopBy::kEscape,
                             {"Information: The extraction of the archive \xC2\xABset.zip\xC2\xBB was stopped."}},
                    StopCase{"Quit", StopBy::kQuit, {}}),
    [](const auto& info) { return std::string(info.param.name); });

bool ProcessGone(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  // An orphan reaped a moment later by init is gone already.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string word;
  std::string state;
  stat >> word >> word >> state;
  return state == "Z" || state.empty();
}

// The command the process runs now ("" once it is gone).
std::string CommandOf(pid_t pid) {
  std::string command;
  std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> command;
  return command;
}

// However busy the machine, the tool is ended at once; the limits are
// only a failing run's.
TEST_F(SlowExtraction, AProgramKilledMeanwhileLeavesNoTool) {
  InstallTool("exec sleep 600\n");  // far past any limit below
  RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, 2);
    ::_exit(0);
  }
  // The tool is well into its run once it waits in its sleep.
  pid_t tool = 0;
  const auto started = std::chrono::steady_clock::now();
  while ((tool <= 0 || CommandOf(tool) != "sleep") && std::chrono::steady_clock::now() - started < 60s) {
    if (tool <= 0) std::ifstream(PidFile()) >> tool;
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_GT(tool, 0) << "the tool never started";
  ASSERT_EQ(CommandOf(tool), "sleep") << "the tool never began its work";
  ::kill(program, SIGKILL);
  int status = 0;
  ::waitpid(program, &status, 0);
  const auto killed = std::chrono::steady_clock::now();
  while (!ProcessGone(tool) && std::chrono::steady_clock::now() - killed < 60s) std::this_thread::sleep_for(10ms);
  const bool gone = ProcessGone(tool);
  if (!gone) ::kill(tool, SIGKILL);
  EXPECT_TRUE(gone) << "the tool outlived the program that started it";
}

}  // namespace
}  // namespace archive_test
