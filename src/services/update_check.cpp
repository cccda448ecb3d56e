#include "services/update_check.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/ascii_case.h"
#include "base/day_and_version.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/replacement/file_move.h"
#include "base/replacement/replacing_file_writer.h"
#include "base/text_fields.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"
#include "services/http_port.h"
#include "services/language_texts.h"
#include "services/md5.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"
#include "services/update_list.h"
#include "services/update_port.h"

namespace fs = std::filesystem;

namespace {

// The panel's download line is rewritten per block of this size.
constexpr std::size_t kProgressBlock = 1024;
constexpr auto kProgressInterval = std::chrono::milliseconds(500);

// Digests are hexadecimal: the case of their letters does not matter.
bool SameDigest(const std::string& a, const std::string& b) { return ToUpperAscii(a) == ToUpperAscii(b); }

void ShowDownloadLine(const std::string& version, const std::string& received,
                      const std::string& total) {
  UpdatePanel().ShowProgressLine(GetText(kDownloadProgressKey, version, received, total, ""));
}

void ShowChecksumLine(int percent) {
  UpdatePanel().ShowProgressLine(GetText(kChecksumProgressKey, std::to_string(percent)));
}

// Writes the body through a ReplacingFileWriter and keeps the count.
class DownloadReceiver final : public HttpReceiver {
 public:
  DownloadReceiver(ReplacingFileWriter& writer, bool progress)
      : writer_(writer), progress_(progress), clock_(std::chrono::steady_clock::now()) {}

  bool Begin(int status, std::int64_t content_length) override {
    if (status != 200) return Stop(FetchFailure::kServerError);
    const std::int64_t listed = UpdateCheck().UpdateSetupSize;
    if (listed > 0 && content_length >= 0 && content_length != listed) return Stop(FetchFailure::kListUnreadable);
    expected_ = content_length >= 0 ? content_length : listed > 0 ? listed : -1;
    // Without a length the body cannot be told complete.
    if (expected_ < 0) return Stop(FetchFailure::kListUnreadable);
    // Only the update list comes without a listed size; it is a small file.
    if (listed <= 0 && expected_ > kMaxSmallFileBytes) return Stop(FetchFailure::kListUnreadable);
    begun_ = true;
    return true;
  }

  bool Receive(const char* data, std::size_t size) override {
    if (!begun_ || UpdateCheck().DownloadCancelRequested) return Stop(FetchFailure::kNotFetched);
    if (static_cast<std::uint64_t>(total_) + size > static_cast<std::uint64_t>(expected_))
      return Stop(FetchFailure::kListUnreadable);
    while (size > 0) {
      if (UpdateCheck().DownloadCancelRequested) return Stop(FetchFailure::kNotFetched);
      const std::size_t block = std::min(size, kProgressBlock);
      if (!writer_.Write(data, block)) return Stop(FetchFailure::kNotFetched);
      total_ += static_cast<std::int64_t>(block);
      data += block;
      size -= block;
      if (progress_) ShowProgress();
    }
    return true;
  }

  bool Complete() const { return begun_ && total_ == expected_ && writer_.Good(); }
  // Why the receiver stopped the transfer; kNone when it did not.
  FetchFailure Stopped() const { return stopped_; }

 private:
  bool Stop(FetchFailure why) {
    stopped_ = why;
    return false;
  }

  void ShowProgress() {
    const UpdateCheckState& update = UpdateCheck();
    if (update.UpdateSetupSize > 0) {
      if (total_ * 100 / update.UpdateSetupSize % 5 == 0)
        ShowDownloadLine(update.UpdateVersionText, GroupDigits(total_),
                         GroupDigits(update.UpdateSetupSize));
    } else if (std::chrono::steady_clock::now() - clock_ > kProgressInterval) {
      ShowDownloadLine("", GroupDigits(total_), "");
      clock_ = std::chrono::steady_clock::now();
    }
  }

  ReplacingFileWriter& writer_;
  bool progress_;
  std::chrono::steady_clock::time_point clock_;
  bool begun_ = false;
  std::int64_t expected_ = -1;
  std::int64_t total_ = 0;
  FetchFailure stopped_ = FetchFailure::kNone;
};

FetchFailure FetchFailureOf(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::kNone: return FetchFailure::kNone;
    case HttpFailure::kNoNetwork: return FetchFailure::kNoNetwork;
    case HttpFailure::kUnknownHost: return FetchFailure::kUnknownHost;
    case HttpFailure::kNotReached: return FetchFailure::kNotReached;
    case HttpFailure::kTimedOut: return FetchFailure::kTimedOut;
    case HttpFailure::kOverLimit: return FetchFailure::kTooSlow;
    case HttpFailure::kInsecure: return FetchFailure::kInsecure;
    case HttpFailure::kStopped:
    case HttpFailure::kOther: break;
  }
  return FetchFailure::kNotFetched;
}

void NoteFetchFailure(FetchFailure failure, std::string detail = {}) {
  UpdateCheck().LastFetchFailure = failure;
  UpdateCheck().LastFetchFailureDetail = std::move(detail);
}

// "404 Not Found"; the number alone when the server gave no words.
std::string HttpStatusLine(const HttpOutcome& outcome) {
  std::string line = std::to_string(outcome.Status);
  if (!outcome.StatusText.empty()) line += " " + outcome.StatusText;
  return line;
}

// Why the local file could not take the download; the file itself when the
// system gave no reason.
std::string WriteFailureDetail(const std::string& local_path) {
  const std::string reason = SystemErrorReason(LastReplacingWriteError());
  return reason.empty() ? QuoteText(local_path, true) : reason;
}

// The user's download folder, else the home folder.
std::string DownloadFolder() {
  std::string folder = UpdatePanel().DownloadFolder();
  if (folder.empty()) {
    const char* home = std::getenv("HOME");
    if (home != nullptr) folder = home;
  }
  return folder;
}

// Moves the verified setup to the download folder under a name no file has
// there. Where it cannot go, it stays in the work folder and is shown there.
std::string KeepVerifiedSetup(const std::string& setup_path) {
  const std::string folder = DownloadFolder();
  if (folder.empty()) return setup_path;
  const std::string kept = MoveFileToFreeName(setup_path, folder);
  return kept.empty() ? setup_path : kept;
}

}  // namespace

UpdateCheckState& UpdateCheck() {
  static UpdateCheckState state;
  return state;
}

std::string NormalizeHttpPrefix(const std::string& address) {
  if (address.starts_with("http://") || address.starts_with("https://")) return address;
  // The digest that verifies a setup comes from the same server: a host
  // without a scheme is reached over https, so the list cannot be changed on
  // the way. An explicit http:// address is still taken as it is.
  return "https://" + address;
}

void SetUpdateBaseAddress() {
  UpdateCheck().UpdateBaseAddress = NormalizeHttpPrefix(Setting().UpdateServerHost) + "/";
}

std::int16_t GetUpdateChannel() { return UpdateCheck().UpdateTestChannel ? 0 : 1; }

std::string GetSetupNamePrefix() {
  return UpdateCheck().UpdateTestChannel ? "_updates_test" : "Tolvarenne";
}

std::string GroupDigits(std::int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -static_cast<std::uint64_t>(n) : n);
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

bool DownloadFile(const std::string& address, const std::string& local_path, bool progress,
                  std::chrono::milliseconds limit) {
  SetBusyCursor(true);
  // The work folder is the account's where root works for one: the file is
  // made, replaced and removed as the account, and only there (window
  // events run during the download).
  std::optional<ActingForPath> acting(std::in_place, local_path);
  UpdateCheck().DownloadCancelRequested = false;
  NoteFetchFailure(FetchFailure::kNone);
  if (!acting->Ok()) {
    // Never as root in the account's folder.
    NoteFetchFailure(FetchFailure::kNotFetched, SystemErrorReason(EPERM));
    acting.reset();
    SetBusyCursor(false);
    return false;
  }
  std::error_code error;
  fs::remove(local_path, error);
  {
    ClearReplacingWriteError();
    ReplacingFileWriter writer(local_path);
    acting.reset();
    if (!writer.IsOpen()) {
      NoteFetchFailure(FetchFailure::kNotFetched, WriteFailureDetail(local_path));
    } else {
      DownloadReceiver receiver(writer, progress);
      const HttpOutcome outcome = Http().Get(address, receiver, limit);
      if (receiver.Stopped() == FetchFailure::kServerError)
        NoteFetchFailure(FetchFailure::kServerError, HttpStatusLine(outcome));
      else if (receiver.Stopped() == FetchFailure::kNotFetched && !writer.Good())
        NoteFetchFailure(FetchFailure::kNotFetched, WriteFailureDetail(local_path));
      else if (receiver.Stopped() != FetchFailure::kNone)
        NoteFetchFailure(receiver.Stopped());
      else if (!outcome.Completed())
        NoteFetchFailure(FetchFailureOf(outcome.Failure), outcome.Detail);
      else if (!receiver.Complete())
        NoteFetchFailure(FetchFailure::kNotReached);  // the body ended before its length
      acting.emplace(local_path);
      if (UpdateCheck().LastFetchFailure == FetchFailure::kNone && !acting->Ok())
        NoteFetchFailure(FetchFailure::kNotFetched, SystemErrorReason(EPERM));
      if (UpdateCheck().LastFetchFailure == FetchFailure::kNone && !writer.Commit())
        NoteFetchFailure(FetchFailure::kNotFetched, WriteFailureDetail(local_path));
      if (UpdateCheck().LastFetchFailure != FetchFailure::kNone) writer.Abandon();
    }
    if (!acting) acting.emplace(local_path);
  }
  acting.reset();
  SetBusyCursor(false);
  return FileExists(local_path);
}

bool CheckForUpdate() {
  UpdateCheckState& update = UpdateCheck();
  update.UpdateSetupName.clear();
  update.UpdateSetupSize = 0;
  update.UpdateSetupMD5.clear();
  SetUpdateBaseAddress();
  const std::string list_path = InstanceWorkFile(kUpdateListName);
  if (!DownloadFile(update.UpdateBaseAddress + kUpdateListName, list_path, true, update.CheckTimeLimit)) {
    if (update.LastFetchFailure == FetchFailure::kNone)
      NoteFetchFailure(FetchFailure::kNotFetched, QuoteText(list_path, true));
    return false;
  }
  std::string bytes;
  if (!ReadSmallFile(list_path, bytes)) {
    NoteFetchFailure(FetchFailure::kListUnreadable);
    return false;
  }
  const auto entries = ReadUpdateList(bytes);
  if (!entries) {
    NoteFetchFailure(FetchFailure::kListUnreadable);
    return false;
  }

  // An entry whose version has no text (seven digits and more) is passed
  // over: it would offer a setup named "Tolvarenne--setup.exe".
  const UpdateListEntry* chosen = nullptr;
  for (const UpdateListEntry& entry : *entries)
    if (entry.Channel == GetUpdateChannel() && entry.Version > kRunningVersion &&
        !FormatVersionNumber(entry.Version).empty())
      chosen = &entry;
  if (!chosen) return false;
  update.UpdateVersionText = FormatVersionNumber(chosen->Version);
  update.UpdateSetupName = GetSetupNamePrefix() + "-" + update.UpdateVersionText + "-setup.exe";
  update.UpdateSetupSize = chosen->SetupSize;
  update.UpdateSetupMD5 = chosen->SetupMD5;
  update.UpdateNotesEnglish = chosen->NotesEnglish;
  update.UpdateNotesFrench = chosen->NotesFrench;
  return true;
}

std::string FetchFailureReason() {
  const UpdateCheckState& update = UpdateCheck();
  switch (update.LastFetchFailure) {
    case FetchFailure::kNone: return {};
    case FetchFailure::kNoNetwork: return GetText(text_key::kUpdateNoNetwork);
    case FetchFailure::kUnknownHost: return GetText(text_key::kUpdateUnknownHost);
    case FetchFailure::kNotReached: return GetText(text_key::kUpdateServerNotReached);
    case FetchFailure::kTimedOut: return GetText(text_key::kUpdateServerTimedOut);
    case FetchFailure::kTooSlow: {
      const auto seconds = std::chrono::ceil<std::chrono::seconds>(update.CheckTimeLimit).count();
      return GetText(text_key::kUpdateCheckTooLong, std::to_string(seconds));
    }
    case FetchFailure::kInsecure: return GetText(text_key::kUpdateNotSecure);
    case FetchFailure::kServerError: return GetText(text_key::kUpdateServerError, update.LastFetchFailureDetail);
    case FetchFailure::kListUnreadable: return GetText(text_key::kUpdateListUnreadable);
    case FetchFailure::kNotFetched: break;
  }
  return GetText(text_key::kUpdateListNotFetched, update.LastFetchFailureDetail);
}

UpdateOutcome RunUpdateSequence() {
  UpdateCheckState& update = UpdateCheck();
  const int answer =
      update.SilentUpdateCheck ? kAnswerCheckForUpdates : ShowMessage(kMessageAbout);
  if (answer == kAnswerHelp) return UpdateOutcome::kHelpAsked;
  if (answer != kAnswerCheckForUpdates) return UpdateOutcome::kClosed;

  if (!CheckForUpdate()) {
    // Quit stopped the check: the program is ending, nothing more to say.
    if (update.DownloadCancelRequested) return UpdateOutcome::kNotChecked;
    if (update.LastFetchFailure != FetchFailure::kNone) {
      if (!update.SilentUpdateCheck) {
        MessageGlobals().MessageArgument = update.UpdateBaseAddress + kUpdateListName;
        MessageGlobals().MessageFigures = {FetchFailureReason(), ""};
        ShowMessage(kMessageUpdateNotChecked);
      }
      return UpdateOutcome::kNotChecked;
    }
    if (!update.SilentUpdateCheck) ShowMessage(kMessageNoNewerVersion);
    return UpdateOutcome::kNoNewerVersion;
  }
  // The question's notes come in the user's language from the state above.
  if (AskQuestion(kQuestionUpdateFound) != kAnswerYes)
    return UpdateOutcome::kDeclined;

  UpdatePanel().ShowUpdatePanel(true);
  ShowDownloadLine(update.UpdateVersionText, "0", "0");
  const std::string setup_path = InstanceWorkFile(update.UpdateSetupName);
  if (!DownloadFile(update.UpdateBaseAddress + update.UpdateSetupName, setup_path, true)) {
    UpdatePanel().ShowUpdatePanel(false);
    ShowMessage(kMessageDownloadFailed);
    return UpdateOutcome::kDownloadFailed;
  }

  SetBusyCursor(true);
  ShowChecksumLine(0);
  const std::string digest = ComputeFileMD5(setup_path, ShowChecksumLine);
  SetBusyCursor(false);
  UpdatePanel().ShowUpdatePanel(false);
  if (update.UpdateSetupMD5.empty() || digest.empty() || !SameDigest(digest, update.UpdateSetupMD5)) {
    ShowMessage(kMessageSetupNotVerified);
    return UpdateOutcome::kNotVerified;
  }
  // A downloaded program is never run: the user installs it from its folder,
  // after quitting, so it leaves the work folder that Quit removes.
  const std::string kept_path = KeepVerifiedSetup(setup_path);
  MessageGlobals().MessageArgument = kept_path;
  ShowMessage(kMessageSetupReady);
  UpdatePanel().OpenFolder(fs::path(kept_path).parent_path().string());
  return UpdateOutcome::kSetupReady;
}

void RunStartupUpdateCheck() {
  if (!Setting().AutoChk) return;
  UpdateCheck().SilentUpdateCheck = true;
  RunUpdateSequence();
  UpdateCheck().SilentUpdateCheck = false;
}

void CloseUpdateConnections() { UpdateCheck().DownloadCancelRequested = true; }
