#include "mainwindow/startup.h"

#include <sys/stat.h>

#include <cstdlib>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_recovery.h"
#include "mainwindow/command_line.h"
#include "mainwindow/main_window_host.h"
#include "mainwindow/quit_command.h"
#include "mainwindow/work_folders.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/animation_delay.h"
#include "services/favorite_folders.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/password_protection.h"
#include "services/settings.h"
#include "services/settings_file.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"
#include "services/update_check.h"
#include "services/window_effects.h"

namespace {

constexpr std::int16_t kFadeInStart = 90;

// A private folder of its own when the shared root is refused (a link, or
// another user's), so that the instance still has a work folder.
std::string FallbackWorkRoot() { return MakePrivateWorkRoot(GetSpecialFolder(kTemporaryFolder)); }

// Steps 6 to 8: the work root, the stale folders, this instance's folders.
void PrepareWorkFolders(long process_id) {
  MainWindowState& main = MainState();
  if (!PrepareWorkRoot(main.WorkRoot)) main.WorkRoot = FallbackWorkRoot();
  if (!main.WorkRoot.empty()) {
    RemoveStaleInstanceFolders(main.WorkRoot, process_id);
    main.InstanceTempFolder = CreateInstanceFolder(main.WorkRoot, process_id);
  }
  if (!main.InstanceTempFolder.empty()) main.ArchiveTempFolder = main.InstanceTempFolder + "/" + kInstanceArchiveFolder;
  MakeFolderQuiet(main.TexturesFolder);
  MakeFolderQuiet(main.MachineTexturesFolder);
  MakeFolderQuiet(main.WebFolder);
}

std::uint16_t JournalTroubleText(JournalTrouble trouble) {
  switch (trouble) {
    case JournalTrouble::kNotPlainFile: return text_key::kJournalNotPlainFile;
    case JournalTrouble::kAnotherUsers: return text_key::kJournalAnotherUsers;
    case JournalTrouble::kWritableByOthers: return text_key::kJournalWritableByOthers;
    case JournalTrouble::kTooLarge: return text_key::kJournalTooLarge;
    case JournalTrouble::kDamaged: break;
  }
  return text_key::kJournalDamaged;
}

std::string OneALine(const std::vector<std::string>& paths) {
  std::string lines;
  for (const std::string& path : paths) lines += (lines.empty() ? "" : "\n") + path;
  return lines;
}

void ShowFilesMessage(int code, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  MessageGlobals().MessageArgument = OneALine(paths);
  ShowMessage(code);
}

// Once, before the window takes input: what the recovery of the journals
// could not settle, each journal it set aside, each journal left for a
// start elsewhere or that this account may not read, each folder that a
// stopped set waits for, and each set it could not prove its own.
void ShowRecoveryMessages(const RecoveryReport& report) {
  for (const SetAsideJournal& journal : report.SetAside) {
    MessageGlobals().MessageArgument = journal.Path;
    MessageGlobals().MessageFigures = {GetText(JournalTroubleText(journal.Trouble)), journal.SetAsideAs};
    MessageGlobals().MessageNames = {journal.SetAsideAs.empty() ? SystemErrorReason(journal.Error) : ""};
    MessageGlobals().MessageNames.insert(MessageGlobals().MessageNames.end(), journal.Files.begin(),
                                         journal.Files.end());
    MessageGlobals().StoppedSetFiles = journal.Shown;
    ShowMessage(message_code::kJournalSetAside);
  }
  MessageGlobals().MessageNames.clear();
  MessageGlobals().StoppedSetFiles.clear();
  for (const JournalOfOthers& journal : report.LeftToOthers) {
    MessageGlobals().MessageFigures = {journal.User ? UserName(*journal.User) : journal.Host, journal.Path};
    if (journal.Unread) ShowMessage(message_code::kUnreadJournalOfOtherUser);
    else ShowFilesMessage(journal.User ? message_code::kStoppedForOtherUser : message_code::kStoppedOnOtherMachine,
                          journal.Files);
  }
  for (const AwaySetFolder& away : report.Away) {
    MessageGlobals().MessageArgument = away.Folder;
    MessageGlobals().MessageNames = away.Files;
    ShowMessage(message_code::kReplacementFolderAway);
  }
  if (!report.Left.empty()) {
    MessageGlobals().MessageFigures = {OneALine(report.PutBack), OneALine(report.Finished)};
    MessageGlobals().MessageNames = report.Removed;
    ShowFilesMessage(message_code::kReplacementLeft, report.Left);
  }
  for (const StoppedSet& set : report.Unproven) {
    MessageGlobals().StoppedSetFiles = set;
    ShowMessage(message_code::kUnprovenSetLeft);
  }
  ShowFilesMessage(message_code::kHiddenFilesLeft, report.Unsettled);
}

void ApplyCommandLine(const CommandLineChoice& choice) {
  MainWindowState& main = MainState();
  switch (choice.Action) {
    case CommandLineAction::kSelectFile:
      Setting().ReadPath = choice.Folder;
      main.FileToSelect = choice.FileName;
      break;
    case CommandLineAction::kSamples:
      Setting().ReadPath = main.SamplesFolder;
      main.FileToSelect.clear();
      break;
    default:
      break;
  }
}

void SetToolTips(MainWindowHost& host) {
  namespace tk = text_key;
  const auto padded = [](std::uint16_t key) { return GetText(key, "", "", "", "", false, true); };
  host.SetToolTip("cD0Prv", padded(tk::kPreviewToolTip));
  host.SetToolTip("cBtn(21)", padded(tk::kTurnLeftToolTip));
  host.SetToolTip("cBtn(22)", padded(tk::kTurnRightToolTip));
  host.SetToolTip("cBtn(23)", padded(tk::kMirrorAcrossToolTip));
  host.SetToolTip("cBtn(24)", padded(tk::kMirrorDownToolTip));
  host.SetToolTip("cBtn(32)", padded(tk::kThumbnailSizeToolTip));
}

// Steps 22 and 23 up to the timer: false when ReadPath cannot be shown.
bool ShowReadPath(MainWindowHost& host) {
  MainWindowState& main = MainState();
  host.PointAtQuitButton();
  main.EventsMuted = true;
  const bool shown = FolderExists(Setting().ReadPath) && host.SetBrowserLists(Setting().SewDelay, Setting().ReadPath);
  main.EventsMuted = false;
  if (!shown) return false;
  SetToolTips(host);
  return host.ListFolder();
}

}  // namespace

void ApplyFlossTableAvailability() {
  MainWindowState& main = MainState();
  if (!main.DmcTableFound) {
    for (int family = 9; family <= 12; ++family) main.ImportVersionMask[static_cast<std::size_t>(family)] = 0;
    main.ExportVersionMask[4] = 0;
  }
  if (!main.DmcCodesFound) main.ImportVersionMask[14] = 0;
}

void ShowMissingFlossTableMessages() {
  if (!MainState().DmcTableFound) ShowMessage(message_code::kVelmorinTableMissing);
  if (!MainState().DmcCodesFound) ShowMessage(message_code::kStitchTableMissing);
}

void RunStartup(MainWindowHost& host, const StartupInputs& inputs) {
  MainWindowState& main = MainState();
  Settings& settings = Setting();

  host.InstallWindowProcedure(kMainMinTrackWidth, kMainMinTrackHeight);
  host.SetCaption("Tolvarenne");
  FadeInStep(host.FadingWindow(), kFadeInStart);
  host.PlaceSidePanels();
  main.TwipsPerPixelX = 15;
  main.TwipsPerPixelY = 15;
  host.PublishControls();

  BuildProgramFolders(inputs.Folders);
  // Root in another account's folders works there, and starts programs,
  // only as that account.
  NoteStartFolders(StartFoldersOf(inputs.Folders));
  CreateProgramFolders();
  // Before any write sweeps a folder of stale temporaries: a set of files a
  // crash left half replaced is finished or undone first, and the
  // temporaries of ended instances go. This instance's own journal is made
  // in the data folder at its first need (root's own, for root started with
  // another account's home).
  SetReplacementJournalFolder(JournalFolder());
  const RecoveryReport after_crash = RecoverInterruptedReplacements();
  PrepareWorkFolders(inputs.ProcessId);
  BuildWorkFileNames();

  host.DesignSize(main.MinWindowWidth, main.MinWindowHeight);
  SetSettingsDefaults();
  DataFileTrouble unread;
  const bool settings_read = LoadSettings(&unread);
  settings.SewDelayMs = GetAnimationDelay(1, settings.SewDelay);
  ManageFavoriteFolders(kFavoritesLoad);
  LoadLanguage();
  host.ApplyTextureOptions();
  host.MoveWindowToSettings();
  host.SkinWindow();

  LoadAllFlossTables();
  host.RegisterSymbolFonts(false);
  host.RegisterSymbolFonts(true);
  if (settings.TransparentBackground[0]) host.CopyPreviewBackground();
  ApplyFlossTableAvailability();
  ApplicationHelpFile() = GetHelpFilePath();

  const CommandLineChoice choice = ReadCommandLine(inputs.CommandLineArgument, inputs.CurrentFolder);
  if (choice.Action == CommandLineAction::kRefused) {
    main.CommandLine = inputs.CommandLineArgument;
    ShowMessage(message_code::kBadCommandLine);
    RunQuitCommand(host);
    return;
  }
  ApplyCommandLine(choice);

  host.Refresh();
  host.ShowWindow(settings.Maximize);
  host.ProcessEvents();
  if (Languages().LanguageFileMissing) {
    host.ShowBrowsingControls(0);
    ShowMessage(message_code::kNoLanguageFile);
    RunQuitCommand(host);
    return;
  }
  ShowMissingFlossTableMessages();
  ShowRecoveryMessages(after_crash);
  // Once, before the window takes input: the settings file is no plain
  // file, so the defaults hold.
  if (!settings_read) {
    MessageGlobals().MessageArgument = unread.File;
    MessageGlobals().MessageFigures = {DataFileTroubleReason(unread), ""};
    ShowMessage(message_code::kSettingsNotRead);
  }
  // Once a run: the remembered password stays unread when its key file is
  // refused, or is missing or another key.
  if (const PasswordUnread password = RememberedPasswordUnread(); password != PasswordUnread::kNo) {
    MessageGlobals().MessageArgument = PasswordKeyPath();
    ShowMessage(password == PasswordUnread::kKeyRefused ? message_code::kPasswordKeyRefused
                                                      : message_code::kPasswordNotOpened);
  }

  // A folder that cannot be shown (gone, unreadable, or none given with a
  // bare file name) is replaced by the samples, once; the window is already
  // shown and its messages given, so only the listing is repeated.
  if (!ShowReadPath(host)) {
    settings.ReadPath = main.SamplesFolder;
    main.FileToSelect.clear();
    ShowReadPath(host);
  }
  main.MainWindowReady = true;
  host.Refresh();
  host.EnableTimer(true);
  RunStartupUpdateCheck();
  host.PointAtQuitButton();
  host.FocusFileList();
}
