#include "kit/other_instance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <string>

#include "base/replacement/replacement_journal.h"
#include "kit/ends_with_starter.h"
#include "kit/unprivileged_run.h"

namespace {

// A report as lines: "L", "P", "F", "R" or "U" and a path, "A", a folder
// and its files, "S", the trouble, the journal, the name it was set aside
// as, why not and the files it names, "O", a journal left to others, its
// host, its user ("" for none) and its files, "D", one that could not be
// read and its user, or "N", a set not proven and each of its files as
// four fields (path, what it holds, its hidden earlier and new versions).
// A stopped set as one line of the text, after its mark.
std::string StoppedSetAsText(const std::string& mark, const StoppedSet& set) {
  std::string text = mark;
  for (const StoppedSetFile& file : set)
    text += "\t" + file.Path + "\t" + std::to_string(static_cast<int>(file.Holds)) + "\t" + file.EarlierAt + "\t" +
            file.NewAt;
  return text + "\n";
}

std::string ReportAsText(const RecoveryReport& report) {
  std::string text;
  for (const std::string& path : report.Left) text += "L\t" + path + "\n";
  for (const std::string& path : report.PutBack) text += "P\t" + path + "\n";
  for (const std::string& path : report.Finished) text += "F\t" + path + "\n";
  for (const std::string& path : report.Removed) text += "R\t" + path + "\n";
  for (const std::string& path : report.Unsettled) text += "U\t" + path + "\n";
  for (const AwaySetFolder& away : report.Away) {
    text += "A\t" + away.Folder;
    for (const std::string& file : away.Files) text += "\t" + file;
    text += "\n";
  }
  for (const SetAsideJournal& journal : report.SetAside) {
    text += "S\t" + std::to_string(static_cast<int>(journal.Trouble)) + "\t" + journal.Path + "\t" + journal.SetAsideAs +
            "\t" + std::to_string(journal.Error);
    for (const std::string& file : journal.Files) text += "\t" + file;
    text += "\n";
    // What its files show of a set it lost, after it.
    if (!journal.Shown.empty()) text += StoppedSetAsText("s", journal.Shown);
  }
  for (const StoppedSet& set : report.Unproven) text += StoppedSetAsText("N", set);
  for (const JournalOfOthers& journal : report.LeftToOthers) {
    if (journal.Unread) {
      text += "D\t" + journal.Path + "\t" + std::to_string(journal.User.value_or(0)) + "\n";
      continue;
    }
    text += "O\t" + journal.Path + "\t" + journal.Host + "\t" + (journal.User ? std::to_string(*journal.User) : "");
    for (const std::string& file : journal.Files) text += "\t" + file;
    text += "\n";
  }
  return text;
}

StoppedSet StoppedSetFromFields(const std::vector<std::string>& fields) {
  StoppedSet set;
  // (A line's last fields, when empty, are not read back.)
  const auto field = [&fields](std::size_t at) { return at < fields.size() ? fields[at] : std::string(); };
  for (std::size_t at = 1; at + 1 < fields.size(); at += 4)
    set.push_back({field(at), static_cast<VersionHeld>(std::stoi(field(at + 1))), field(at + 2), field(at + 3)});
  return set;
}

RecoveryReport ReportFromText(const std::string& text) {
  RecoveryReport report;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() == 2 && fields[0] == "L") report.Left.push_back(fields[1]);
    if (fields.size() == 2 && fields[0] == "P") report.PutBack.push_back(fields[1]);
    if (fields.size() == 2 && fields[0] == "F") report.Finished.push_back(fields[1]);
    if (fields.size() == 2 && fields[0] == "R") report.Removed.push_back(fields[1]);
    if (fields.size() == 2 && fields[0] == "U") report.Unsettled.push_back(fields[1]);
    if (fields.size() >= 2 && fields[0] == "A")
      report.Away.push_back({fields[1], std::vector<std::string>(fields.begin() + 2, fields.end())});
    if (fields.size() >= 4 && fields[0] == "S")
      report.SetAside.push_back({fields[2], static_cast<JournalTrouble>(std::stoi(fields[1])), fields[3],
                                 fields.size() > 4 ? std::stoi(fields[4]) : 0,
                                 {fields.begin() + std::min<std::size_t>(fields.size(), 5), fields.end()}});
    if (fields.size() == 3 && fields[0] == "D")
      report.LeftToOthers.push_back({fields[1], "", static_cast<std::uint32_t>(std::stoul(fields[2])), {}, true});
    if (!fields.empty() && fields[0] == "N") report.Unproven.push_back(StoppedSetFromFields(fields));
    if (!fields.empty() && fields[0] == "s" && !report.SetAside.empty())
      report.SetAside.back().Shown = StoppedSetFromFields(fields);
    if (fields.size() >= 4 && fields[0] == "O") {
      JournalOfOthers journal{fields[1], fields[2], std::nullopt, {fields.begin() + 4, fields.end()}};
      if (!fields[3].empty()) journal.User = static_cast<std::uint32_t>(std::stoul(fields[3]));
      report.LeftToOthers.push_back(std::move(journal));
    }
  }
  return report;
}

// What a start in this process settles, as text, once it quits: its
// journal goes unless it keeps what must wait.
std::string ReportOfAStartThatQuits() {
  const std::string text = ReportAsText(RecoverInterruptedReplacements());
  SetReplacementJournalFolder("");
  return text;
}

}  // namespace

pid_t StartOtherInstance(const std::function<void()>& work) {
  const pid_t starter = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    EndWithStarter(starter);
    work();
    ::_exit(0);
  }
  return child;
}

int RunAsOtherInstance(const std::function<void()>& work) {
  const pid_t child = StartOtherInstance(work);
  int status = -1;
  if (child > 0) ::waitpid(child, &status, 0);
  return status;
}

bool WaitUntilStopped(pid_t instance) {
  int status = 0;
  return ::waitpid(instance, &status, WUNTRACED) == instance && WIFSTOPPED(status);
}

void EndOtherInstance(pid_t instance) {
  ::kill(instance, SIGKILL);
  int status = 0;
  ::waitpid(instance, &status, 0);
}

int ContinueOtherInstance(pid_t instance) {
  ::kill(instance, SIGCONT);
  int status = -1;
  ::waitpid(instance, &status, 0);
  return status;
}

RecoveryReport StartAnotherInstance() { return ReportFromText(RunInChild(ReportOfAStartThatQuits)); }

std::optional<RecoveryReport> StartAnotherInstanceAfter(const std::function<void()>& first) {
  const std::string text = RunInChild([&first] {
    first();
    return "report\n" + ReportOfAStartThatQuits();
  });
  if (!text.starts_with("report\n")) return std::nullopt;
  return ReportFromText(text.substr(7));
}

std::optional<RecoveryReport> StartAnotherInstanceAsAnotherUser() {
  const std::string text = RunUnprivileged([] { return "report\n" + ReportOfAStartThatQuits(); });
  if (!text.starts_with("report\n")) return std::nullopt;
  return ReportFromText(text.substr(7));
}

std::vector<std::string> HiddenNamedBy(const RecoveryReport& report) {
  std::vector<std::string> named = report.Unsettled;
  for (const StoppedSet& stopped : report.Unproven)
    for (const StoppedSetFile& file : stopped) named.insert(named.end(), {file.EarlierAt, file.NewAt});
  return named;
}
