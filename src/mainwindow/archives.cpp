#include "mainwindow/archives.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/program_run.h"
#include "base/text_fields.h"
#include "commands/command_dispatch.h"
#include "mainwindow/archive_browsing.h"
#include "mainwindow/archive_names.h"
#include "mainwindow/archive_listing.h"
#include "mainwindow/archive_tool_errors.h"
#include "mainwindow/work_folders.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/program_start_port.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

constexpr std::array<std::string_view, 5> kSignatures = {"", "PK", "7z", "Rar", "BZ"};
constexpr int kSearchedClass = 4;

// The first bytes of a regular file; "" for anything else (a FIFO named
// like an archive must not block the window).
std::string LeadingBytes(const std::string& path, std::size_t count) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return "";
  std::string bytes;
  struct stat info {};
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::read(descriptor, bytes.data() + got, count - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(descriptor);
  return bytes;
}

bool IsShown(const PatternModel& pattern) { return &pattern == &Pattern(); }

// The password goes to the tool's input, which it reads when an archive
// asks for one; "*" stands for none, as a prompt must get an answer.
std::string PasswordInput() {
  const std::string& password = Setting().Password;
  return (password.empty() ? std::string("*") : password) + "\n";
}

// After window events have had their turn: true when Stop, Escape or Quit
// asks the tool or the work after it to end.
bool StopAsked() {
  WaitSeconds(0);
  const ArchiveToolState& state = ArchiveTool();
  if (state.StopRequested) return true;
  return state.CancelTest ? state.CancelTest() : MainState().Quitting;
}

// Window events run during a wait for the tool; a call that would start
// it again meanwhile finds it busy and gets nothing.
bool tool_running = false;

ProgramOutcome RunTool(std::vector<std::string> arguments, std::chrono::milliseconds limit,
                       const std::function<bool()>& overran = {},
                       const std::function<void(std::string_view)>& output = {}) {
  if (tool_running) return {};
  tool_running = true;
  struct Done {
    ~Done() { tool_running = false; }
  } done;
  ProgramRun run;
  run.Arguments = std::move(arguments);
  // Names are exchanged as UTF-8 whatever the user's locale.
  run.Environment = {"LC_ALL=C.UTF-8"};
  run.Input = PasswordInput();
  run.TimeLimit = limit;
  run.BetweenSlices = [&overran] { return (overran && overran()) || StopAsked(); };
  run.OutputArrived = output;
  return RunCapturedProgram(run);
}

// The listing's text up to its last complete entry when it was cut.
std::string_view WholeEntries(const ProgramOutcome& outcome) {
  std::string_view text = outcome.Output;
  if (outcome.OutputCut) {
    const std::size_t end = text.rfind("\n\n");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  }
  return text;
}

// Why a listing the tool ended by itself gave no member list: what it said
// of the archive, else its exit status. A listing that opened the archive
// and found no member is one of an archive that holds none, unless the
// tool ended with an error (7z: 2 and above).
ListingOutcome ListingTrouble(const ProgramOutcome& ran, const ArchiveListing& listing, const std::string& archive) {
  ListingOutcome outcome;
  const bool found = !listing.Members.empty() || !listing.Extracts.empty();
  if (found || (listing.Opened && ran.ExitCode >= 0 && ran.ExitCode < 2)) return outcome;
  const ToolListingReport told = ReadToolListingReport(ran.Errors, archive);
  if (told.ArchiveError != 0) {
    outcome.Result = ListingResult::kArchiveUnread;
    outcome.SystemError = told.ArchiveError;
  } else if (told.Locked) {
    outcome.Result = Setting().Password.empty() ? ListingResult::kPasswordNotGiven : ListingResult::kOtherPassword;
  } else if (ran.ExitCode == 2) {
    outcome.Result = ListingResult::kDamaged;
  } else if (ran.ExitCode != 0) {
    outcome.Result = ListingResult::kToolFailed;
    outcome.ExitStatus = ran.ExitCode;
  } else if (!listing.Opened) {
    outcome.Result = ListingResult::kDamaged;
  }
  return outcome;
}

// How a run of the tool for a listing ended, when not by itself.
ListingOutcome ListingRunTrouble(const ProgramOutcome& ran) {
  ListingOutcome outcome;
  if (!ran.Started) {
    outcome.Result = ListingResult::kToolNotStarted;
    outcome.SystemError = ran.StartError != 0 ? ran.StartError : ENOENT;
    outcome.NotAsAccount = ran.AccountRefused;
  } else if (ran.TimedOut) {
    outcome.Result = ListingResult::kToolTimedOut;
  } else if (!ran.Finished) {
    outcome.Result = ListingResult::kStopped;
  } else if (ran.Signal != 0) {
    // What it listed before it crashed is not the archive's whole list.
    outcome.Result = ListingResult::kToolEnded;
    outcome.ToolSignal = ran.Signal;
  }
  return outcome;
}

void ListArchive(int kind, bool member_list, int member_class) {
  // The listing and plan of the run waiting for the tool stay its own.
  if (tool_running) return;
  MainWindowState& main = MainState();
  ArchiveToolState& state = ArchiveTool();
  const std::string archive = main.CurrentPatternPath;
  ArchiveListing listing;
  ListingOutcome listed;
  if (kind == kArchiveBzip2) {
    listing = Bzip2Listing(archive);
  } else {
    const ProgramOutcome outcome = RunTool(
        {main.SevenZipPath, "l", "-slt", "-sccUTF-8", "-scsUTF-8", "--", archive}, state.ListingTimeLimit);
    listed = ListingRunTrouble(outcome);
    if (listed.Result == ListingResult::kListed) {
      listing = ParseArchiveListing(WholeEntries(outcome), kind, member_list ? member_class : kSearchedClass);
      listed = ListingTrouble(outcome, listing, archive);
    }
  }
  if (member_list) {
    main.ArchiveMembers.clear();
    main.ArchiveUnreadable = listed.Result != ListingResult::kListed;
    state.MemberListing = listed;
  }
  state.ListedArchive = archive;
  state.Planned.clear();
  state.Refused.clear();
  for (const ListedEntry& entry : listing.Refused) state.Refused.push_back(MemberDisplayName(entry.Name));
  std::set<std::string> members;
  for (const ListedEntry& entry : listing.Members) members.insert(entry.Name);
  for (const ListedEntry& entry : listing.Extracts) {
    PlannedExtract planned{entry, members.count(entry.Name) > 0, -1};
    if (planned.IsMember) {
      const std::string shown = MemberDisplayName(entry.Name);
      if (member_list) {
        main.ArchiveMembers.push_back(shown);
      } else {
        state.CandidatesPending = true;
        planned.Candidate = static_cast<int>(state.Candidates.size());
        state.Candidates.push_back({AddBackslash(main.ArchiveTempFolder) + SplitPath(kSplitFileName, shown), archive});
      }
    }
    state.Planned.push_back(std::move(planned));
  }
  if (member_list) {
    main.ArchiveMemberCount = static_cast<std::int16_t>(
        std::min<std::size_t>(main.ArchiveMembers.size(), std::numeric_limits<std::int16_t>::max()));
  }
}

// The regular files under a folder by their path relative to it, with
// their sizes; links are never followed.
void CollectFiles(int folder, const std::string& prefix, int depth, std::map<std::string, std::int64_t>& files) {
  if (depth > 64) return;
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) {
      files[prefix + name] = info.st_size;
    } else if (S_ISDIR(info.st_mode)) {
      const int inner = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) CollectFiles(inner, prefix + name + "/", depth + 1, files);
    }
  }
  ::closedir(listing);
}

constexpr std::int64_t kMegabyte = 1024 * 1024;
// What a file system spends besides the bytes: blocks of each file and
// folder an entry makes, and a little for the tool's own bookkeeping.
constexpr std::int64_t kBlockAllowance = 8 * 1024;
constexpr std::int64_t kBaseAllowance = kMegabyte;

std::int64_t FreeBytes(const std::string& folder) {
  const ArchiveToolState& state = ArchiveTool();
  if (state.FreeSpace) return state.FreeSpace(folder);
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

// The bytes the files under a folder take on disk; links are not followed
// and the walk goes by paths, holding few descriptors however deep.
thread_local std::int64_t walked_bytes = 0;
int AddFileBytes(const char*, const struct stat* info, int type, struct FTW*) {
  if (type == FTW_F) walked_bytes += static_cast<std::int64_t>(info->st_blocks) * 512;
  return 0;
}
std::int64_t StagedBytes(const std::string& folder) {
  walked_bytes = 0;
  ::nftw(folder.c_str(), AddFileBytes, 16, FTW_PHYS);
  return walked_bytes;
}

// The bytes in megabytes rounded to `decimals` places, "." as the point:
// whole megabytes and the rest apart, so that nothing overflows.
std::string MegabytesRounded(std::int64_t bytes, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const std::int64_t positive = std::max<std::int64_t>(bytes, 0);
  std::int64_t whole = positive / kMegabyte;
  std::int64_t fraction = (positive % kMegabyte * scale * 2 + kMegabyte) / (2 * kMegabyte);
  if (fraction == scale) {
    ++whole;
    fraction = 0;
  }
  std::string text = std::to_string(whole);
  if (decimals > 0) {
    const std::string digits = std::to_string(fraction);
    text += "." + std::string(static_cast<std::size_t>(decimals) - digits.size(), '0') + digits;
  }
  return text;
}

// Two sizes in megabytes (what the members take, and the room they do not
// fit) with the fewest decimals at which they read apart and neither reads
// 0 unless it is: at most 7, where a byte shows.
std::array<std::string, 2> MegabytesApart(std::int64_t listed, std::int64_t room) {
  constexpr int kMostDecimals = 7;
  std::array<std::string, 2> figures;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    figures = {MegabytesRounded(listed, decimals), MegabytesRounded(room, decimals)};
    const auto reads_zero = [](const std::string& figure) {
      return figure.find_first_not_of("0.") == std::string::npos;
    };
    if (figures[0] != figures[1] && (listed <= 0 || !reads_zero(figures[0])) && (room <= 0 || !reads_zero(figures[1])))
      break;
  }
  return figures;
}

// The listed total of the planned entries; unknown sizes count nothing but
// leave `known` false.
std::int64_t ListedTotal(const std::vector<ListedEntry>& entries, bool& known) {
  std::int64_t total = 0;
  known = true;
  for (const ListedEntry& entry : entries) {
    if (entry.Size < 0) {
      known = false;
    } else {
      total = entry.Size > std::numeric_limits<std::int64_t>::max() - total ? std::numeric_limits<std::int64_t>::max()
                                                                            : total + entry.Size;
    }
  }
  return total;
}

// Room for the blocks of each entry and of the folders on its way.
std::int64_t BlockAllowance(const std::vector<ListedEntry>& entries) {
  std::int64_t blocks = 1;
  for (const ListedEntry& entry : entries) blocks += 1 + std::count(entry.Name.begin(), entry.Name.end(), '/');
  return kBaseAllowance + blocks * kBlockAllowance;
}

// Before anything is written: the listed sizes against the cap and the free
// space of the work folder. Fills the outcome's figures on refusal.
bool ExtractionFits(const std::vector<ListedEntry>& entries, const std::string& work, ExtractionOutcome& outcome) {
  const ArchiveToolState& state = ArchiveTool();
  bool known = true;
  const std::int64_t total = ListedTotal(entries, known);
  outcome.ListedBytes = total;
  if (total > state.ExtractionByteLimit) {
    outcome.Result = ExtractionResult::kTooLarge;
    outcome.RoomBytes = state.ExtractionByteLimit;
    return false;
  }
  const std::int64_t free = FreeBytes(work);
  if (free >= 0 && total > free) {
    outcome.Result = ExtractionResult::kNoRoom;
    outcome.RoomBytes = free;
    return false;
  }
  return true;
}

// Sorts the members an extraction left out by the reason the tool gave:
// named with a wrong password or a failed write, the one it was writing
// when a system error or a signal ended it, and those it never reached
// after that; the rest it did not explain.
class LeftOutReasons {
 public:
  LeftOutReasons(const ToolExtractionReport& told, int tool_signal, bool errors_cut)
      : told_(told), signal_(tool_signal), stopped_(told.Stopped || tool_signal != 0) {
    begun_.insert(told.Begun.begin(), told.Begun.end());
    for (const ToolMemberError& member : told.Members) named_.emplace(member.Name, &member);
    not_whole_.insert(told.NotWhole.begin(), told.NotWhole.end());
    if (tool_signal != 0) ending_member_ = LastBegunMember(told);
    // The error output was cut: what the tool said of the members it began
    // after the last one the part read names (of all, when that one is not
    // found) is lost.
    if (errors_cut) {
      auto after = told.Begun.begin();
      const auto last = std::find(told.Begun.rbegin(), told.Begun.rend(), told.LastNamed);
      if (!told.LastNamed.empty() && last != told.Begun.rend()) after = last.base();
      not_whole_.insert(after, told.Begun.end());
    }
  }

  void Take(const std::string& name) {
    if (const auto named = named_.find(name); named != named_.end()) {
      Add(name, named->second->WrongPassword, named->second->Error, 0);
    } else if (!ending_member_.empty() && name == ending_member_) {
      // A write past the file size limit ends the tool by SIGXFSZ: the
      // write failed for the reason the system gives such a write.
      Add(name, false, signal_ == SIGXFSZ ? EFBIG : 0, signal_ == SIGXFSZ ? 0 : signal_);
    } else if (stopped_ && begun_.count(name) == 0) {
      ++not_reached_;
    } else {
      ++unexplained_;
    }
  }

  // Once every member is taken: those not reached go with the member whose
  // failure ended the run, or, when it was not left out, among the
  // unexplained.
  void Finish() {
    if (not_reached_ == 0) return;
    const std::string last = MemberDisplayName(LastBegunMember(told_));
    for (LeftOutReason& reason : reasons_) {
      if (std::find(reason.Members.begin(), reason.Members.end(), last) != reason.Members.end()) {
        reason.NotReached = not_reached_;
        return;
      }
    }
    unexplained_ += not_reached_;
  }
  // True when the tool said the member failed, or what it said of it was
  // cut: what it wrote of it, even of the listed size, is not kept.
  bool ToldFailed(const std::string& name) const {
    return named_.count(name) > 0 || not_whole_.count(name) > 0;
  }

  // The reasons, in the order first met.
  const std::vector<LeftOutReason>& Explained() const { return reasons_; }
  int Unexplained() const { return unexplained_; }

 private:
  void Add(const std::string& name, bool wrong_password, int error, int signal) {
    for (LeftOutReason& reason : reasons_) {
      if (reason.WrongPassword == wrong_password && reason.SystemError == error && reason.ToolSignal == signal) {
        reason.Members.push_back(MemberDisplayName(name));
        return;
      }
    }
    reasons_.push_back({wrong_password, error, signal, {MemberDisplayName(name)}, 0});
  }

  const ToolExtractionReport& told_;
  int signal_;
  bool stopped_;
  std::set<std::string> begun_;
  // The members the tool named, found by name: an archive may have tens of
  // thousands.
  std::map<std::string_view, const ToolMemberError*> named_;
  // Those whose bytes it found wrong, or whose word on them was cut.
  std::set<std::string_view> not_whole_;
  std::string ending_member_;
  std::vector<LeftOutReason> reasons_;
  int not_reached_ = 0;
  int unexplained_ = 0;
};

ExtractionOutcome ExtractArchive() {
  MainWindowState& main = MainState();
  ArchiveToolState& state = ArchiveTool();
  ExtractionOutcome outcome;
  const std::string archive = main.CurrentPatternPath;
  const std::string target = main.ArchiveTempFolder;
  // The plan of another archive (a search lists archives of its own) is no
  // plan of this one.
  if (state.ListedArchive != archive || state.Planned.empty()) {
    outcome.Result = ExtractionResult::kNotListed;
    return outcome;
  }
  const auto refused = [&outcome](int error) {
    outcome.Result = ExtractionResult::kWorkFolderRefused;
    outcome.SystemError = error;
    return outcome;
  };
  if (target.find('/') == std::string::npos) return refused(ENOENT);
  const std::string work = SplitPath(kSplitFolder, target);
  // The plan as it is now: window events run while the tool works.
  const std::vector<PlannedExtract> plan = state.Planned;
  const std::vector<std::string> refused_members = state.Refused;
  std::vector<ListedEntry> entries;
  for (const PlannedExtract& planned : plan) entries.push_back(planned.Entry);
  if (!ExtractionFits(entries, work, outcome)) return outcome;

  // The work folder is the account's where root works for one: what is
  // made and removed there is made as the account, as the tool runs.
  auto acting = std::make_unique<ActingForPath>(work);
  if (!acting->Ok()) return refused(EPERM);
  std::string staging_template = work + "/.unpack-XXXXXX";
  if (::mkdtemp(staging_template.data()) == nullptr) return refused(errno);
  const std::string staging = staging_template;
  std::string list_template = work + "/.include-XXXXXX";
  const int list = ::mkostemp(list_template.data(), O_CLOEXEC);  // 0600
  if (list < 0) {
    const int error = errno;
    RemoveFolderTree(staging);
    return refused(error);
  }
  const std::string list_path = list_template;
  const std::string text = IncludeListText(entries);
  const ssize_t wrote = ::write(list, text.data(), text.size());
  const int write_error = wrote < 0 ? errno : ENOSPC;  // a short write: the disk is full
  ::close(list);
  if (wrote != static_cast<ssize_t>(text.size())) {
    ::unlink(list_path.c_str());
    RemoveFolderTree(staging);
    return refused(write_error);
  }
  acting.reset();
  // The listing may lie: what the tool has written is looked at now and
  // then, and a run that writes past the listed total (the cap when sizes
  // are unknown) is ended.
  bool known = true;
  const std::int64_t listed = ListedTotal(entries, known);
  const std::int64_t allowed = (known ? listed : state.ExtractionByteLimit) + BlockAllowance(entries);
  auto last_look = std::chrono::steady_clock::time_point{};
  const auto overran = [&](bool now) {
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - last_look < std::chrono::milliseconds(200)) return false;
    last_look = time;
    if (StagedBytes(staging) <= allowed) return false;
    outcome.Result = ExtractionResult::kOverrun;
    return true;
  };
  // The tool reports its progress on its output as it goes (-bsp1); the
  // status line shows it once per slice, a large archive taking minutes.
  ExtractionProgress progress;
  int shown_percent = -1;
  const auto between_slices = [&] {
    if (progress.Percent() != shown_percent) {
      shown_percent = progress.Percent();
      ShowStatus(status::kArchiveExtractingPercent, std::to_string(shown_percent));
    }
    return overran(false);
  };
  // -bb1 names each file as the tool begins it, so that a write it tells
  // without a name is known by its member.
  const ProgramOutcome ran = RunTool({main.SevenZipPath, "x", "-sccUTF-8", "-scsUTF-8", "-i@" + list_path,
                                      "-o" + staging, "-bsp1", "-bb1", "-y", "--", archive},
                                     state.ExtractionTimeLimit, between_slices,
                                     [&progress](std::string_view piece) { progress.Take(piece); });
  overran(true);  // a short run may end between two looks
  acting = std::make_unique<ActingForPath>(work);
  ::unlink(list_path.c_str());
  if (outcome.Result == ExtractionResult::kOverrun) {
    RemoveFolderTree(staging);
    return outcome;
  }
  if (!ran.Started && ran.StartError != 0) {
    RemoveFolderTree(staging);
    outcome.Result = ExtractionResult::kToolNotStarted;
    outcome.SystemError = ran.StartError;
    outcome.NotAsAccount = ran.AccountRefused;
    return outcome;
  }
  // A run ended by Stop, Escape or Quit, or by its time limit, keeps
  // nothing: what it wrote is only part of the archive, not the members a
  // failure left out.
  if (ran.TimedOut || ran.Cancelled) {
    RemoveFolderTree(staging);
    outcome.Result = ran.TimedOut ? ExtractionResult::kToolTimedOut : ExtractionResult::kStopped;
    return outcome;
  }

  acting.reset();
  std::map<std::string, std::int64_t> files;
  const int staged = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (staged >= 0) CollectFiles(staged, "", 0, files);
  const ToolExtractionReport told = ReadToolExtractionReport(ran.Errors, ran.Output, staging, archive);
  const int tool_signal = ran.Finished ? ran.Signal : 0;
  if (files.empty() && (told.ArchiveError != 0 || (tool_signal != 0 && told.Begun.empty()))) {
    RemoveFolderTree(staging);
    outcome.Result = told.ArchiveError != 0 ? ExtractionResult::kArchiveUnread : ExtractionResult::kToolEnded;
    outcome.SystemError = told.ArchiveError;
    outcome.ToolSignal = told.ArchiveError != 0 ? 0 : tool_signal;
    return outcome;
  }
  LeftOutReasons reasons(told, tool_signal, ran.ErrorsCut);
  // A stop while the names are planned keeps nothing either.
  bool stopped = false;
  const std::vector<std::string> names =
      ArchiveNamePlan(target).Plan(entries, [&stopped] { return stopped = stopped || StopAsked(); });
  if (stopped) {
    RemoveFolderTree(staging);
    outcome.Result = ExtractionResult::kStopped;
    return outcome;
  }
  acting = std::make_unique<ActingForPath>(work);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const PlannedExtract& planned = plan[i];
    if (names[i].empty()) continue;
    const std::string destination = target + "/" + names[i];
    if (planned.Candidate >= 0 && planned.Candidate < static_cast<int>(state.Candidates.size())) {
      state.Candidates[static_cast<std::size_t>(planned.Candidate)].Path = destination;
    }
    // The tool stores an old ZIP's name bytes as they are.
    const auto found = files.find(planned.Entry.Name);
    // A member a wrong password left empty or short is no file of the
    // archive; one nested too deeply for the walk is not found. Nor is one
    // the tool said it failed: a wrong password passes the classic ZIP
    // cipher's one-byte check for about one member in 256, and the tool then
    // writes bytes of the listed size and finds their CRC wrong.
    if (found == files.end() || (planned.Entry.Size >= 0 && found->second != planned.Entry.Size) ||
        reasons.ToldFailed(planned.Entry.Name)) {
      ++outcome.LeftOut;
      reasons.Take(planned.Entry.Name);
      continue;
    }
    ::rename((staging + "/" + found->first).c_str(), destination.c_str());
  }
  RemoveFolderTree(staging);
  reasons.Finish();
  outcome.Explained = reasons.Explained();
  outcome.Unexplained = reasons.Unexplained();
  if (outcome.LeftOut > 0) outcome.Result = ExtractionResult::kMembersLeftOut;
  else if (!refused_members.empty()) outcome.Result = ExtractionResult::kMembersRefused;
  outcome.Refused = refused_members;
  outcome.Planned = static_cast<int>(plan.size());
  return outcome;
}

// The signal that ended the tool in words that follow a colon.
std::string SignalReason(int signal) {
  const char* text = ::strsignal(signal);
  std::string reason = text != nullptr ? text : "signal " + std::to_string(signal);
  if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' && reason[1] <= 'z')
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

std::string QuotedTool() { return QuoteText(MainState().SevenZipPath, true); }

std::string ToolEndedReason(int signal) {
  return GetText(text_key::kArchiveToolEnded, QuotedTool(), SignalReason(signal));
}

// Why the tool could not be started. The system says a file does not exist
// also when the tool is there but the interpreter its first line names (or
// the loader a binary needs) is not.
std::string ToolNotStartedReason(int error, bool not_as_account) {
  const std::string reason = not_as_account                            ? NotStartedAsAccountReason(error)
                             : error == ENOENT && ArchiveToolExists() ? GetText(text_key::kReasonNoInterpreter)
                                                                      : SystemErrorReason(error);
  return GetText(text_key::kArchiveToolNotStarted, QuotedTool(), reason);
}

std::string ToolTimedOutReason(std::chrono::milliseconds limit) {
  const auto minutes = std::max<std::int64_t>(1, (limit.count() + 59999) / 60000);
  return GetText(text_key::kArchiveToolTimedOut, QuotedTool(), std::to_string(minutes));
}

// Why the tool extracted nothing of the archive, in words.
std::string ToolTroubleReason(const ExtractionOutcome& outcome) {
  switch (outcome.Result) {
    case ExtractionResult::kToolNotStarted: return ToolNotStartedReason(outcome.SystemError, outcome.NotAsAccount);
    case ExtractionResult::kToolEnded: return ToolEndedReason(outcome.ToolSignal);
    case ExtractionResult::kToolTimedOut: return ToolTimedOutReason(ArchiveTool().ExtractionTimeLimit);
    default: return SystemErrorReason(outcome.SystemError);
  }
}

std::string LeftOutReasonText(const LeftOutReason& reason) {
  // The tool takes "*" for no password: with none given, none was wrong.
  if (reason.WrongPassword)
    return GetText(Setting().Password.empty() ? text_key::kReasonPasswordNotGiven : text_key::kReasonAnotherPassword,
                   std::to_string(reason.Members.size()));
  if (reason.ToolSignal != 0) return ToolEndedReason(reason.ToolSignal);
  return SystemErrorReason(reason.SystemError);
}

}  // namespace

void ReportExtraction(const ExtractionOutcome& outcome, const std::string& archive) {
  int code = 0;
  MessageState& message = MessageGlobals();
  message.MessageArgument = SplitPath(kSplitFileName, archive);
  switch (outcome.Result) {
    case ExtractionResult::kTooLarge:
    case ExtractionResult::kNoRoom:
      code = outcome.Result == ExtractionResult::kTooLarge ? message_code::kArchiveTooLarge
                                                             : message_code::kArchiveNoRoom;
      message.MessageFigures = MegabytesApart(outcome.ListedBytes, outcome.RoomBytes);
      break;
    case ExtractionResult::kOverrun: code = message_code::kArchiveOverrun; break;
    case ExtractionResult::kNotListed: code = message_code::kArchiveNotListed; break;
    case ExtractionResult::kWorkFolderRefused: {
      code = message_code::kArchiveNotStarted;
      // Without a work folder of its own (none could be made at the start)
      // the folder tried is named, and why it could not be made.
      const std::string& target = MainState().ArchiveTempFolder;
      const WorkFolderRefusal& none = WorkFolderNotMade();
      const bool made = target.find('/') != std::string::npos;
      message.MessageFigures = {made ? SplitPath(kSplitFolder, target) : none.Folder,
                                FolderErrorReason(made || none.Error == 0 ? outcome.SystemError : none.Error)};
      break;
    }
    case ExtractionResult::kToolNotStarted:
    case ExtractionResult::kToolEnded:
    case ExtractionResult::kToolTimedOut:
    case ExtractionResult::kArchiveUnread:
      code = message_code::kArchiveNotExtracted;
      message.MessageFigures = {ToolTroubleReason(outcome), ""};
      break;
    case ExtractionResult::kStopped:
      // The user's stop is told as a stop, with no reason: nothing failed.
      // A Quit that ended it tells nothing.
      if (MainState().Quitting) return;
      code = message_code::kArchiveNotExtracted;
      message.MessageFigures = {"", ""};
      break;
    case ExtractionResult::kMembersLeftOut:
      // Each reason the tool gave with its members; the three-way sentence
      // for those it did not explain.
      for (const LeftOutReason& reason : outcome.Explained) {
        message.MessageArgument = SplitPath(kSplitFileName, archive);
        message.MessageNames = reason.Members;
        message.MessageFigures = {LeftOutReasonText(reason),
                                  reason.NotReached > 0 ? std::to_string(reason.NotReached) : ""};
        ShowMessage(message_code::kArchiveMembersNotExtracted);
        message.MessageNames.clear();
      }
      if (outcome.Unexplained > 0) {
        code = message_code::kArchiveMembersLeftOut;
        message.MessageArgument = SplitPath(kSplitFileName, archive);
        message.MessageFigures = {std::to_string(outcome.Unexplained), std::to_string(outcome.Planned)};
      }
      break;
    case ExtractionResult::kMembersRefused: break;
    default: return;
  }
  if (code != 0) ShowMessage(code);
  // Members refused by the plan have their own reason, after any other.
  if (outcome.Refused.empty()) return;
  message.MessageArgument = SplitPath(kSplitFileName, archive);
  message.MessageNames = outcome.Refused;
  ShowMessage(message_code::kArchiveMembersRefused);
  message.MessageNames.clear();
}

ArchiveToolState& ArchiveTool() {
  static ArchiveToolState state;
  return state;
}

namespace {

// A file at the name, or one the system will not look at (a folder on the
// way this user may not search): starting it tells why it cannot run.
bool ToolFileAt(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
  return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace

bool ArchiveToolExists() {
  const std::string& tool = MainState().SevenZipPath;
  // Where the run would look for it, as it would.
  return !tool.empty() && std::ranges::any_of(ProgramCandidates(tool), ToolFileAt);
}

bool StopBrowserExtraction() {
  if (!MainState().BrowserExtractionRuns) return false;
  ArchiveTool().StopRequested = true;
  return true;
}

std::string ListingTroubleText(const ListingOutcome& outcome) {
  const auto not_listed = [](const std::string& reason) { return GetText(text_key::kPageArchiveNotListed, reason); };
  switch (outcome.Result) {
    case ListingResult::kToolNotStarted:
      return not_listed(ToolNotStartedReason(outcome.SystemError, outcome.NotAsAccount));
    case ListingResult::kToolEnded: return not_listed(ToolEndedReason(outcome.ToolSignal));
    case ListingResult::kToolTimedOut: return not_listed(ToolTimedOutReason(ArchiveTool().ListingTimeLimit));
    case ListingResult::kArchiveUnread: return not_listed(SystemErrorReason(outcome.SystemError));
    case ListingResult::kToolFailed:
      return not_listed(GetText(text_key::kArchiveToolFailed, QuotedTool(), std::to_string(outcome.ExitStatus)));
    case ListingResult::kPasswordNotGiven: return GetText(text_key::kPageArchivePasswordNotGiven);
    case ListingResult::kOtherPassword: return GetText(text_key::kPageArchiveOtherPassword);
    case ListingResult::kDamaged: return GetText(text_key::kPageArchiveDamaged);
    case ListingResult::kStopped:
    case ListingResult::kListed: break;
  }
  return {};
}

bool CheckArchiveSignature(PatternModel& pattern, int kind, int member_class) {
  if (kind < kArchiveZip || kind > kArchiveBzip2) return false;
  const std::string_view signature = kSignatures[static_cast<std::size_t>(kind)];
  bool result = LeadingBytes(MainState().CurrentPatternPath, signature.size()) == signature;
  pattern.LoadedFormatVariant = static_cast<std::int16_t>(kind);
  if (pattern.ScanOnlyRead || MainState().ScanOnlyMode) {
    pattern.FileVersionText = "-";
    return result;
  }
  if (Setting().Archives != 0 && IsShown(pattern)) {
    MainState().ArchiveMemberCount = 0;
    MainState().ArchiveMembers.clear();
    if (result) {
      if (!ArchiveToolExists()) {
        result = false;
      } else {
        RunArchiveTool(kArchiveList, kind, true, true, member_class);
      }
    }
    SetBusyCursor(false);
  }
  return result;
}

void RunArchiveTool(int operation, int kind, bool member_list, bool empty_first, int member_class) {
  MainWindowState& main = MainState();
  // The browser's listing and extraction hold the window as the other runs
  // do. An extraction holds it a while, also at start-up before the
  // heartbeat keeps the controls: they are dimmed at once, and lit again as
  // it ends.
  // Escape stops the browser's extraction: a stop asked before it began is
  // of another run. The browser's listing has no stop: keys and clicks
  // meanwhile wait until the row's load has ended, in order, as during any
  // load, and the controls are lit again as it ends, ready for them.
  std::optional<UserInputWaits> input_waits;
  if (member_list && operation == kArchiveList) input_waits.emplace();
  struct Holding {
    bool& flag;
    bool was;
    bool at_once;
    bool& extracting;
    bool was_extracting;
    Holding(bool& held, bool& extraction_runs, bool browser, bool extraction)
        : flag(held),
          was(held),
          at_once(browser && extraction),
          extracting(extraction_runs),
          was_extracting(extraction_runs) {
      if (browser) flag = true;
      if (at_once) {
        extracting = true;
        ArchiveTool().StopRequested = false;
        KeepControlsWithTheRuns();
      }
    }
    ~Holding() {
      const bool browser = flag && !was;
      flag = was;
      if (at_once) {
        extracting = was_extracting;
        ArchiveTool().StopRequested = false;
      }
      if (at_once || browser) KeepControlsWithTheRuns();
    }
  } holding(main.BrowserArchiveToolRuns, main.BrowserExtractionRuns, member_list, operation == kArchiveExtract);
  SetBusyCursor(true);
  switch (operation) {
    case kArchiveEmpty:
      ShowStatus(status::kArchiveEmptying);
      if (!main.ArchiveTempFolder.empty()) EmptyFolder(main.ArchiveTempFolder, 0);
      break;
    case kArchiveList:
      ShowStatus(status::kArchiveListing);
      ListArchive(kind, member_list, member_class);
      break;
    case kArchiveExtract:
      ShowStatus(status::kArchiveExtracting);
      if (member_list) main.ArchiveExtracted = true;
      if (empty_first) {
        RunArchiveTool(kArchiveEmpty, kind, member_list, false, member_class);
        SetBusyCursor(true);
      }
      main.BrowsedArchivePath = main.CurrentPatternPath;
      ShowStatus(status::kArchiveExtracting);
      ArchiveTool().LastExtraction = ExtractArchive();
      if (member_list) ReportExtraction(ArchiveTool().LastExtraction, main.CurrentPatternPath);
      break;
    default: break;
  }
  ShowStatus(status::kClear);
  SetBusyCursor(false);
}

bool ArchiveToolPort::CheckArchiveSignature(PatternModel& pattern, int kind, int mode) {
  return ::CheckArchiveSignature(pattern, kind, mode);
}

bool ArchiveToolPort::BrowseExtractedArchive() { return page_ != nullptr && ::BrowseExtractedArchive(*page_); }

ArchiveToolPort& InstalledArchiveTool() {
  static ArchiveToolPort port;
  return port;
}
