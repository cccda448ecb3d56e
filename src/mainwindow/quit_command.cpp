/*
 * Ends the program in a fixed order: connections and fonts are let go, temporary folders removed,
 * settings and favourite folders saved, and then the window is faded out and closed.
 * RunQuitCommand runs the steps through the host and MainState(). NoteSessionEnding, if called
 * earlier, only changes how a failed save is told.
 */
#include "mainwindow/quit_command.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "mainwindow/main_window_host.h"
#include "mainwindow/work_folders.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/favorite_folders.h"
#include "services/settings_file.h"
#include "services/status_line.h"
#include "services/update_check.h"
#include "services/window_effects.h"

namespace {

// Set once the desktop's session manager asked the program to keep its data.
bool quit_session_ending = false;

// The names in a folder, "." and ".." left out.
std::vector<std::string> FolderEntries(const std::string& folder) {
  // The names are collected in full before the caller deletes anything, so removal does not
  // disturb the listing. A folder that cannot be opened gives an empty list.
  std::vector<std::string> names;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

// lstat does not follow links, so a link to a folder is not taken for a folder and its target is
// not walked into.
bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Steps 5 to 10: the archive extracts, then the work folder itself.
void RemoveWorkFolders(MainWindowHost& host) {
  MainWindowState& main = MainState();
  if (!main.ArchiveTempFolder.empty()) {
    const std::vector<std::string> entries = FolderEntries(main.ArchiveTempFolder);
    const auto n = static_cast<std::int64_t>(entries.size());
    // Counting from 1 lets the progress end at exactly 50: four entries show 12, 25, 37 and 50.
    // With no entries the loop does not run, so there is no division by zero.
    for (std::int64_t i = 1; i <= n; ++i) {
      const std::string path = main.ArchiveTempFolder + "/" + entries[static_cast<std::size_t>(i - 1)];
      if (IsRealFolder(path)) RemoveFolderTree(path);
      ShowStatus(status::kCleaningUp, std::to_string(i * 50 / n));
    }
    if (main.ArchiveExtracted) {
      EmptyFolder(main.ArchiveTempFolder, 0);
      ShowStatus(status::kCleaningUp, "50");
    }
  }
  ShowStatus(status::kCleaningUp, "0");
  if (!main.InstanceTempFolder.empty()) EmptyFolder(main.InstanceTempFolder, 0);
  ShowStatus(status::kCleaningUp, "100");
  // The archive folder goes before the work folder, and the instance lock is released only when
  // both removals have been tried. The shared root comes last, after this instance's folder in it.
  if (!main.ArchiveTempFolder.empty()) RemoveFolderTree(main.ArchiveTempFolder);
  host.ProcessEvents();
  // Whatever else was left in it goes too, links as names only.
  if (!main.InstanceTempFolder.empty()) RemoveFolderTree(main.InstanceTempFolder);
  ReleaseInstanceLock();
  RemovePrivateWorkRoot();
}

// Says why the settings were not saved.
void TellSettingsNotSaved(const DataFileTrouble& trouble) {
  // Filled in before the branch, because ShowMessage is given only the code and the composed text
  // needs the same details.
  MessageState& message = MessageGlobals();
  message.MessageArgument = trouble.File;
  message.MessageFigures = {DataFileTroubleReason(trouble), ""};
  if (!quit_session_ending) {
    ShowMessage(message_code::kSettingsNotSaved);
    return;
  }
  // The same text is composed but only printed, so the end of the session is not held up by a
  // window waiting for an answer.
  const MessageContent told =
      ComposeMessage(message_code::kSettingsNotSaved, GatherMessageInputs(message_code::kSettingsNotSaved, false));
  std::fprintf(stderr, "Tolvarenne: %s\n", told.Text.c_str());
}

}  // namespace

void NoteSessionEnding() { quit_session_ending = true; }

void RunQuitCommand(MainWindowHost& host) {
  MainWindowState& main = MainState();
  host.SetBusy(true);
  CloseUpdateConnections();
  host.RegisterSymbolFonts(false);
  RemoveWorkFolders(host);
  DataFileTrouble unsaved;
  const bool saved = SaveSettings(&unsaved);
  // Saved whether or not the settings could be; the failure is told only afterwards, when the busy
  // state is off again.
  ManageFavoriteFolders(kFavoritesSave);
  host.SetBusy(false);
  if (!saved) TellSettingsNotSaved(unsaved);

  LayeredWindow& window = host.FadingWindow();
  FadeOutStep(window);
  const auto start = std::chrono::steady_clock::now();
  // This call makes only the first step of the fade; the timer's events, let in by ProcessEvents,
  // make the rest. The loop ends at an alpha of 90 or below, or at the time limit. The steady
  // clock keeps that limit right if the system time is changed.
  while (WindowEffects().FadeAlpha > 90 && std::chrono::steady_clock::now() - start < kFadeOutWaitLimit) {
    host.ProcessEvents();
  }
  // Must not come before the loop, which needs the timer to bring the alpha down.
  host.EnableTimer(false);
  host.Minimize();
  host.WaitSeconds(0.2f);
  // Set before the window is unloaded, so that code run by the unloading can see that the program
  // is ending.
  main.Quitting = true;
  if (main.MainWindowReady) {
    host.Unload();
  } else {
    host.EndProgramNow();
  }
}
