#pragma once
// ZIP, 7Z, RAR and BZ2 archives through the external archive tool (7z):
// the signature test, the listing of the wanted members and their
// extraction into a work folder. The program reads no archive format itself.
//
// Extraction goes into a private staging folder first; only regular files
// the listing named move on, each under its file name alone, a taken name
// getting " (2)", " (3)" before its extension (its companions share the new
// stem). So two members of the same name in different folders both arrive,
// and nothing an archive holds (links, "..", absolute names) lands outside
// the extraction folder: such entries are refused when the plan is made and
// named to the user. The password reaches the tool on its standard
// input, never on its command line.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/loader_ports.h"
#include "mainwindow/archive_listing.h"

struct PatternModel;

// Archive kinds, the sub-formats of the archive family.
enum ArchiveKindCode : int { kArchiveZip = 1, kArchive7z = 2, kArchiveRar = 3, kArchiveBzip2 = 4 };

// RunArchiveTool's operations.
enum ArchiveOperation : int { kArchiveEmpty = 1, kArchiveList = 2, kArchiveExtract = 3 };

// A member found for the search: the file it becomes in ArchiveTempFolder
// and the archive it comes from.
struct ArchiveCandidate {
  std::string Path;
  std::string ArchivePath;
};

// An entry the next extraction takes from the archive listed last.
struct PlannedExtract {
  ListedEntry Entry;
  bool IsMember = false;  // a wanted member, not only a companion
  int Candidate = -1;     // its index in Candidates, -1 none
};

// The most one archive's extraction may write into the work folder, which
// is often a small folder in memory.
inline constexpr std::int64_t kArchiveExtractionLimit = std::int64_t{1} << 30;  // 1 GiB

enum class ExtractionResult {
  kDone,
  kNotListed,
  kWorkFolderRefused,
  kTooLarge,
  kNoRoom,
  kOverrun,
  kMembersLeftOut,
  kMembersRefused,  // done, without the members the plan refused
  kToolNotStarted,  // SystemError says why
  kArchiveUnread,   // the tool could not read the archive: SystemError says why (gone ...)
  kToolEnded,       // the tool ended by ToolSignal before it began a member
  kToolTimedOut,    // the tool did not end within ExtractionTimeLimit: nothing kept
  kStopped,         // Stop or Quit ended it: nothing kept, and it is no failure
};

// Members left out for one reason the tool gave.
struct LeftOutReason {
  bool WrongPassword = false;
  int SystemError = 0;  // errno of the write that failed
  int ToolSignal = 0;   // the tool ended by this signal while it wrote them
  std::vector<std::string> Members;  // as shown
  // Members after them the tool never reached: the failure ended its run.
  int NotReached = 0;
};

// How the last extraction went: not begun (the last listing is of another
// archive or plans nothing, the work folder takes no staging folder or
// list, the tool cannot be started or cannot read the archive), refused
// before writing (too large for the cap, or for the free space), ended when
// the tool wrote past the listed total or outlived its time limit, stopped,
// or done with some planned entries missing or damaged, for the reasons the
// tool gave or for none.
struct ExtractionOutcome {
  ExtractionResult Result = ExtractionResult::kDone;
  std::int64_t ListedBytes = 0;
  std::int64_t RoomBytes = 0;  // the cap or the free space it did not fit
  int Planned = 0;
  int LeftOut = 0;
  int SystemError = 0;  // why the work folder refused, the tool did not start or the archive was not read (errno)
  bool NotAsAccount = false;  // the system refused to start the tool as the account worked for
  int ToolSignal = 0;   // the signal that ended the tool
  // The members left out for a reason the tool gave, by reason; the others
  // (LeftOut less these and those not reached) it did not explain.
  std::vector<LeftOutReason> Explained;
  int Unexplained = 0;
  // The members the plan refused (names leading outside, links), as shown.
  std::vector<std::string> Refused;
  // True when nothing of the archive reached the extraction folder: not
  // begun, refused, ended, or every planned entry left out.
  bool KeptNothing() const {
    if (Result == ExtractionResult::kDone || Result == ExtractionResult::kMembersRefused) return false;
    return Result != ExtractionResult::kMembersLeftOut || LeftOut >= Planned;
  }
};

// How the last listing for the member list went: listed (holding members
// or none), or not, and why.
enum class ListingResult {
  kListed,
  kToolNotStarted,    // SystemError says why
  kToolEnded,         // the tool ended by ToolSignal
  kToolTimedOut,      // the tool did not end within ListingTimeLimit
  kStopped,           // Quit ended it
  kArchiveUnread,     // the tool could not read the archive: SystemError says why (gone ...)
  kPasswordNotGiven,  // its names need a password, and none is set
  kOtherPassword,     // its names need a password other than the one set
  kDamaged,           // the tool could not open it, and said no more
  kToolFailed,        // the tool ended with ExitStatus and no listing, and said no more
};

struct ListingOutcome {
  ListingResult Result = ListingResult::kListed;
  int SystemError = 0;
  bool NotAsAccount = false;  // the system refused to start the tool as the account worked for
  int ToolSignal = 0;
  int ExitStatus = 0;
};

struct ArchiveToolState {
  // (The member list of the selected archive is MainState().ArchiveMembers,
  // which the information pages show.)
  std::vector<ArchiveCandidate> Candidates;
  bool CandidatesPending = false;
  // The last listing, which the next extraction of the same archive takes.
  std::string ListedArchive;
  std::vector<PlannedExtract> Planned;
  // The entries it refused to plan, as shown (ArchiveListing::Refused).
  std::vector<std::string> Refused;
  // How long a run of the tool may take before it is ended.
  std::chrono::milliseconds ListingTimeLimit{std::chrono::minutes(2)};
  std::chrono::milliseconds ExtractionTimeLimit{std::chrono::minutes(10)};
  // Asked between the slices of a run, after window events have had their
  // turn: true ends the tool. Unset, a quit in progress does.
  std::function<bool()> CancelTest;
  // The user asked the browser's extraction to stop (StopBrowserExtraction).
  bool StopRequested = false;
  // The cap of an extraction and the free bytes of a folder (unset: the
  // file system's own figure, from statvfs).
  std::int64_t ExtractionByteLimit = kArchiveExtractionLimit;
  std::function<std::int64_t(const std::string& folder)> FreeSpace;
  ExtractionOutcome LastExtraction;
  // Why the member list of the archive selected last is empty when its
  // listing failed (MainState().ArchiveUnreadable).
  ListingOutcome MemberListing;
};

ArchiveToolState& ArchiveTool();

// True when MainState().CurrentPatternPath is a regular file starting with
// the kind's signature ("PK", "7z", "Rar", "BZ"; case matters). Sets the
// model's variant to the kind; in scan-only mode its version text to "-".
// Otherwise, for the shown pattern with the setting Archives above 0, the
// member list is emptied and, for a matching signature, the archive is
// listed with the member class (false when the tool is missing).
bool CheckArchiveSignature(PatternModel& pattern, int kind, int member_class);

// Operation 1 empties ArchiveTempFolder; 2 lists CurrentPatternPath of the
// given kind into the member list (member_list) or the candidates (class 4);
// 3 extracts what the last listing of that archive wants into
// ArchiveTempFolder, emptied first with empty_first, and marks the
// extraction as the browser's with member_list. An extraction whose listed
// sizes pass the cap or the free space writes nothing; the browser's tells
// the user so, and when members were left out.
void RunArchiveTool(int operation, int kind, bool member_list, bool empty_first, int member_class);

// Tells the user why the browser's extraction of the archive is incomplete
// or never began, naming the archive and, for a work folder that refused
// it, the folder and the system's reason, and the first members the plan
// refused; that it was stopped, when the user stopped it; nothing for a
// whole extraction, nor for one that Quit ended.
// The search's extractions go on quietly.
void ReportExtraction(const ExtractionOutcome& outcome, const std::string& archive);

// Escape while the browser's extraction runs: the tool is ended at its next
// slice and the extraction keeps nothing of the archive. False, and
// nothing done, when no such extraction runs.
bool StopBrowserExtraction();

// Why the member list's last listing failed, in words (lines separated by
// line feeds), for the archive's page; "" when it was listed.
std::string ListingTroubleText(const ListingOutcome& outcome);

// True when there is a file at the tool's name (MainState().SevenZipPath,
// looked up in PATH without a '/'), whether or not it can be started:
// starting it tells why it cannot. A folder or nothing there is no tool.
bool ArchiveToolExists();

class ArchiveBrowsingPage;

// The archive handling the loader calls; installed by the main window,
// which gives it the page its extracted archives are shown on.
class ArchiveToolPort final : public ArchivePort {
 public:
  bool CheckArchiveSignature(PatternModel& pattern, int kind, int mode) override;
  bool BrowseExtractedArchive() override;
  void SetBrowsingPage(ArchiveBrowsingPage* page) { page_ = page; }

 private:
  ArchiveBrowsingPage* page_ = nullptr;
};

ArchiveToolPort& InstalledArchiveTool();
