#pragma once
// Folders that searches and exports keep out of: the system's virtual and
// runtime file systems, the program's own instance work folder and, for
// exports, the program folder. Paths are compared canonically and by whole
// components, so /procedures is not inside /proc and a link into the work
// folder is.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 4> SkippedSystemFolders = {"/proc", "/sys", "/dev",
                                                                        "/run"};

// The user's own places inside those: where desktops mount removable disks
// (/run/media/<user>) and network and phone folders (/run/user/<uid>/gvfs).
// "*" stands for any one component.
inline constexpr std::array<std::string_view, 2> UserMountFolders = {"/run/media/*", "/run/user/*/gvfs"};

// True when the folder lies in one of UserMountFolders.
bool IsInUserMountFolder(std::string_view folder);

// True when the folder lies in one of SkippedSystemFolders but not in one
// of UserMountFolders, in
// MainState().InstanceTempFolder, or (with program_folder set, as the export
// asks) in MainState().ProgramFolder. An unset folder of MainState() skips
// nothing; an empty path is not skipped.
bool IsSkippedFolder(std::string_view folder, bool program_folder);
