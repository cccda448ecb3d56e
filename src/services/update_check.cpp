#include "services/update_check.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/day_and_version.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/file_move.h"
#include "base/replacing_file_writer.h"
#include "base/text_fields.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"
#include "services/http_port.h"
#include "services/language_texts.h"
#include "services/md5.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/update_list.h"
#include "services/update_port.h"

namespace fs = std::filesystem;

namespace {

// The panel's download line is rewritten per block of this size.
constexpr std::size_t kProgressBlock = 1024;
constexpr auto kProgressInterval = std::chrono::milliseconds(500);

// Digests are hexadecimal: the case of their letters does not matter.
bool SameDigest(const std::string& a, const std::string& b) { return ToUpperAscii(a) == ToUpperAscii(b); }

std::string WorkFile(const std::string& name) {
  return (fs::path(MainState().InstanceTempFolder) / name).string();
}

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
    if (status != 200) return false;
    const std::int64_t listed = UpdateCheck().UpdateSetupSize;
    if (listed > 0 && content_length >= 0 && content_length != listed) return false;
    expected_ = content_length >= 0 ? content_length : listed > 0 ? listed : -1;
    // Without a length the body cannot be told complete.
    if (expected_ < 0) return false;
    // Only the update list comes without a listed size; it is a small file.
    if (listed <= 0 && expected_ > kMaxSmallFileBytes) return false;
    begun_ = true;
    return true;
  }

  bool Receive(const char* data, std::size_t size) override {
    if (!begun_ || UpdateCheck().DownloadCancelRequested) return false;
    if (static_cast<std::uint64_t>(total_) + size > static_cast<std::uint64_t>(expected_)) return false;
    while (size > 0) {
      if (UpdateCheck().DownloadCancelRequested) return false;
      const std::size_t block = std::min(size, kProgressBlock);
      if (!writer_.Write(data, block)) return false;
      total_ += static_cast<std::int64_t>(block);
      data += block;
      size -= block;
      if (progress_) ShowProgress();
    }
    return true;
  }

  bool Complete() const { return begun_ && total_ == expected_ && writer_.Good(); }

 private:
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
};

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

bool DownloadFile(const std::string& address, const std::string& local_path, bool progress) {
  SetBusyCursor(true);
  std::error_code error;
  fs::remove(local_path, error);
  UpdateCheck().DownloadCancelRequested = false;
  {
    ReplacingFileWriter writer(local_path);
    if (writer.IsOpen()) {
      DownloadReceiver receiver(writer, progress);
      const bool transferred = Http().Get(address, receiver);
      if (transferred && receiver.Complete())
        writer.Commit();
      else
        writer.Abandon();
    }
  }
  SetBusyCursor(false);
  return FileExists(local_path);
}

bool CheckForUpdate() {
  UpdateCheckState& update = UpdateCheck();
  update.UpdateSetupName.clear();
  update.UpdateSetupSize = 0;
  update.UpdateSetupMD5.clear();
  SetUpdateBaseAddress();
  const std::string list_path = WorkFile(kUpdateListName);
  if (!DownloadFile(update.UpdateBaseAddress + kUpdateListName, list_path, true)) return false;
  std::string bytes;
  if (!ReadSmallFile(list_path, bytes)) return false;
  const auto entries = ReadUpdateList(bytes);
  if (!entries) return false;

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

UpdateOutcome RunUpdateSequence() {
  UpdateCheckState& update = UpdateCheck();
  const int answer =
      update.SilentUpdateCheck ? kAnswerCheckForUpdates : ShowMessage(kMessageAbout);
  if (answer == kAnswerHelp) return UpdateOutcome::kHelpAsked;
  if (answer != kAnswerCheckForUpdates) return UpdateOutcome::kClosed;

  if (!CheckForUpdate()) {
    if (!update.SilentUpdateCheck) ShowMessage(kMessageNoNewerVersion);
    return UpdateOutcome::kNoNewerVersion;
  }
  // The question's notes come in the user's language from the state above.
  if (AskQuestion(kQuestionUpdateFound) != kAnswerYes)
    return UpdateOutcome::kDeclined;

  UpdatePanel().ShowUpdatePanel(true);
  ShowDownloadLine(update.UpdateVersionText, "0", "0");
  const std::string setup_path = WorkFile(update.UpdateSetupName);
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
