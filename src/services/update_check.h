#pragma once
// The update check: fetches the update list from the update server, finds a
// newer version on the current channel, downloads its setup and verifies it
// by its MD5 digest. A verified setup is never run: it is moved from the work
// folder to the user's download folder, the user is told where it is and its
// folder is opened.
#include <chrono>
#include <cstdint>
#include <string>

#include "services/text_keys.h"

// The running program's version (1.18.00).
inline constexpr std::int32_t kRunningVersion = TOLVARENNE_VERSION_NUMBER;
inline constexpr char kUpdateListName[] = "_updates.dat";
// The longest the fetch of the update list may take, however the server
// trickles it: the check then ends and says so.
inline constexpr std::chrono::milliseconds kUpdateCheckTimeLimit{60000};

// Progress lines of the update panel: %1 version text, %2 bytes received,
// %3 bytes in all; and %1 the percentage of the digest done.
inline constexpr std::uint16_t kDownloadProgressKey = text_key::kDownloadProgress;
inline constexpr std::uint16_t kChecksumProgressKey = text_key::kChecksumProgress;

// Codes of the messages and question the check shows.
inline constexpr int kMessageAbout = 1;
inline constexpr int kMessageSetupReady = 27;  // %1 «MessageArgument», the kept setup
inline constexpr int kMessageSetupNotVerified = -35;
inline constexpr int kMessageNoNewerVersion = -96;  // only when the list was read
inline constexpr int kMessageUpdateNotChecked = -99;  // %1 «MessageArgument», %2 MessageFigures[0]
inline constexpr int kMessageDownloadFailed = -97;  // %1 «the setup name»
inline constexpr int kQuestionUpdateFound = 0;

// Why the last download, or the check, got nothing of use.
enum class FetchFailure {
  kNone,
  kNoNetwork,
  kUnknownHost,
  kNotReached,      // unreachable, refused, or broken off before the end
  kTimedOut,
  kTooSlow,         // the list did not come whole within CheckTimeLimit
  kInsecure,
  kServerError,     // a status other than 200; the detail is "404 Not Found"
  kListUnreadable,  // what came is not the whole file: no update list as laid out
  kNotFetched,      // anything else; the detail says why
};

struct UpdateCheckState {
  std::string UpdateBaseAddress;  // from the setting UpdateServerHost
  std::string UpdateSetupName;    // "" when no newer version was found
  std::string UpdateVersionText;  // "1.19.02"
  std::int32_t UpdateSetupSize = 0;  // 0 = not listed
  std::string UpdateSetupMD5;        // "" = not listed
  std::string UpdateNotesEnglish;
  std::string UpdateNotesFrench;
  bool UpdateTestChannel = false;  // never stored; set only by the debugging options
  bool SilentUpdateCheck = false;  // the check was started at start-up
  bool DownloadCancelRequested = false;  // set by Quit; the running download stops
  FetchFailure LastFetchFailure = FetchFailure::kNone;
  std::string LastFetchFailureDetail;
  // The check's own limit on the fetch of the list (tests shorten it).
  std::chrono::milliseconds CheckTimeLimit = kUpdateCheckTimeLimit;
};

UpdateCheckState& UpdateCheck();

// "https://" + the address unless it starts with "http://" or "https://".
std::string NormalizeHttpPrefix(const std::string& address);
void SetUpdateBaseAddress();
// 1 normal, 0 test.
std::int16_t GetUpdateChannel();
std::string GetSetupNamePrefix();
// 1234567 -> "1 234 567".
std::string GroupDigits(std::int64_t n);

// Fetches `address` into `local_path`, replacing it. The file is kept only
// when the reply has status 200 and a body of exactly its Content-Length, or
// of the listed setup size when no length was sent; a body beyond the listed
// size stops the download. With `progress` the update panel's download line
// follows it. A `limit` above zero ends the fetch once it has run that long
// (kTooSlow). True when the local file exists afterwards; else why not is in
// LastFetchFailure.
bool DownloadFile(const std::string& address, const std::string& local_path, bool progress,
                  std::chrono::milliseconds limit = std::chrono::milliseconds::zero());

// Fetches and reads the update list into the instance work folder, within
// CheckTimeLimit. True when
// it names a newer version on the current channel (the last such entry
// wins), whose details are then in UpdateCheck(). False with
// LastFetchFailure kNone when the list was read and names none; else the
// check could not be made, and LastFetchFailure says why.
bool CheckForUpdate();

// The reason of LastFetchFailure in the user's language, to follow a colon.
std::string FetchFailureReason();

enum class UpdateOutcome {
  kClosed,          // the about box closed without a check
  kHelpAsked,       // the about box asked for help
  kNoNewerVersion,  // the list was read
  kNotChecked,      // no list was read: the user was told why (unless silent)
  kDeclined,
  kDownloadFailed,
  kNotVerified,
  kSetupReady,      // verified; the user was shown where it is
};

// The Information command's sequence: the about box (unless silent), then on
// "Check for updates" the check, the question, the download and the digest.
// A check that could not be made says why (message -99), never that no
// newer version exists; the silent check says neither.
UpdateOutcome RunUpdateSequence();
// The start-up's last step: with the setting AutoChk the sequence runs
// silently (no about box, no "no newer version").
void RunStartupUpdateCheck();
// The Quit command stops a running download with this.
void CloseUpdateConnections();
