/*
 * Fixes where the program keeps its files and creates the folders it needs. BuildProgramFolders
 * turns the start-up's sources into paths in MainState(), with the portable marker deciding where
 * the data folder lies. CreateProgramFolders and JournalFolder read those paths, so they must run
 * after it, and BuildWorkFileNames must wait for the instance's work folder.
 */
#include "mainwindow/program_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

std::string Inside(const std::string& folder, std::string_view name) { return AddBackslash(folder) + std::string(name); }

// The overload with an error code does not throw. A folder that cannot be examined counts as
// having no marker, which selects the user's data folder.
bool PortableMarkerPresent(const std::string& program_folder) {
  std::error_code error;
  return std::filesystem::exists(Inside(program_folder, kPortableMarker), error);
}

}  // namespace

StartFolders StartFoldersOf(const FolderSources& sources) {
  // In normal use this is the data root itself and not the program's own folder in it, unlike
  // DataFolder below. Both must apply the same marker test, or they would speak of different
  // places.
  const std::string data =
      PortableMarkerPresent(sources.ProgramFolder) ? sources.ProgramFolder : sources.UserDataRoot;
  return {sources.HomeFolder, sources.ConfigFolder, data, sources.DocumentsFolder, sources.TemporaryFolder};
}

void BuildProgramFolders(const FolderSources& sources) {
  MainWindowState& main = MainState();
  main.ProgramFolder = sources.ProgramFolder;
  // Set before the settings, history and wallpaper paths, which are built from it. The documents,
  // texture and floss folders likewise precede the paths inside them.
  main.DataFolder = PortableMarkerPresent(sources.ProgramFolder) ? sources.ProgramFolder
                                                                  : Inside(sources.UserDataRoot, "Tolvarenne");
  main.SettingsFilePath = Inside(main.DataFolder, "Tolvarenne.cfg");
  main.FolderHistoryPath = Inside(main.DataFolder, "Tolvarenne.dat");
  main.ExternalProgramsPath = Inside(main.DataFolder, "Tolvarenne2.dat");
  main.WallpaperPath = Inside(main.DataFolder, "Tolvarenne.bmp");
  main.SevenZipPath = sources.SevenZipProgram;
  main.DocumentsFolder = sources.DocumentsFolder;
  main.HomeFolder = sources.HomeFolder;
  main.ExportsFolder = Inside(main.DocumentsFolder, "Tolvarenne Exports");
  main.SearchReportsFolder = Inside(main.DocumentsFolder, "Tolvarenne Search Reports");
  main.HelpFolder = Inside(main.ProgramFolder, "Help");
  main.LanguagesFolder = Inside(main.ProgramFolder, "Languages");
  main.SamplesFolder = Inside(main.ProgramFolder, "Samples");
  main.SettingsFolder = Inside(main.ProgramFolder, "Settings");
  main.ShapesFolder = Inside(main.ProgramFolder, "Shapes");
  main.SoundsFolder = Inside(main.ProgramFolder, "Sounds");
  main.FlossFolder = Inside(main.ProgramFolder, "Floss");
  main.TexturesFolder = Inside(main.ProgramFolder, "Textures");
  main.WebFolder = Inside(main.ProgramFolder, "Web");
  main.MachineTexturesFolder = Inside(main.TexturesFolder, "Machine");
  main.DmcTablePath = Inside(main.FlossFolder, kDmcTableFile);
  main.DmcCodesPath = Inside(main.FlossFolder, kDmcCodesFile);
  main.WorkRoot = sources.WorkRoot;
}

void CreateProgramFolders() {
  const MainWindowState& main = MainState();
  MakeFolderQuiet(main.ProgramFolder);
  // The user's data folder may not exist yet on a fresh account: root in
  // that account's folders makes it, and the folders on the way, as the
  // account.
  if (const ActingForPath acting(main.DataFolder); acting.Ok()) {
    // The error code keeps a failure from throwing at start-up. A folder that already exists is no
    // failure and leaves the value at 0.
    std::error_code error;
    std::filesystem::create_directories(main.DataFolder, error);
    MainState().DataFolderError = error.value();  // told when Quit cannot save there
  }
  MakeFolderQuiet(main.HelpFolder);
  MakeFolderQuiet(main.FlossFolder);
  // Made after the floss folder that contains it. The exports, search report, texture and web
  // folders are not created here.
  MakeFolderQuiet(Inside(main.FlossFolder, "Palettes"));
  for (const std::string* folder : {&main.LanguagesFolder, &main.SamplesFolder, &main.SettingsFolder,
                                    &main.ShapesFolder, &main.SoundsFolder}) {
    MakeFolderQuiet(*folder);
  }
}

std::string JournalFolder() {
  const std::string& data = MainState().DataFolder;
  if (!IsUnderHomeAccount(data)) return data;
  // The account comes from the effective user id and not from the environment, which may still
  // describe another user. An account without an absolute home path gets no journal.
  const passwd* self = ::getpwuid(::geteuid());
  if (self == nullptr || self->pw_dir == nullptr || *self->pw_dir != '/') return "";
  const std::string own = Inside(Inside(self->pw_dir, ".local/share"), "Tolvarenne");
  // Root's own home may itself lie in another account's folders, and then there is no place that
  // account's starts would not meet.
  if (IsUnderHomeAccount(own)) return "";
  std::error_code error;
  if (!std::filesystem::exists(own, error)) {
    // The folders on the way get the default mode, but the last one is made apart with mode 0700,
    // so it is closed to other accounts from the moment it exists.
    std::filesystem::create_directories(std::filesystem::path(own).parent_path(), error);
    ::mkdir(own.c_str(), 0700);
  }
  return own;
}

void BuildWorkFileNames() {
  MainWindowState& main = MainState();
  for (std::size_t i = 0; i < main.PreviewLayerPaths.size(); ++i) {
    // File numbers start at 1 while the array starts at 0, so the first layer is Prv1.bmp.
    main.PreviewLayerPaths[i] = InstanceWorkFile("Prv" + std::to_string(i + 1) + ".bmp");
  }
  main.PageImagePattern = InstanceWorkFile("Prn?.bmp");
}
