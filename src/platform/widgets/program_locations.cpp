/*
 * Gathers the folders and the archive program from Qt's standard paths and the environment, with
 * fallbacks for some that are missing. The work root comes after the other folders, because the
 * account it belongs to may be derived from them.
 */
#include "platform/widgets/program_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/render/qt_text.h"

namespace {

// lstat does not follow a link, so a link to a folder fails the test even when the user owns both.
bool IsFolderOf(const QString& path, uid_t user) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user;
}

std::string ExistingFolderOrHome(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location);
  if (!folder.isEmpty() && QDir(folder).exists()) return FromQString(folder);
  return FromQString(QDir::homePath());
}

}  // namespace

std::string PrivateWorkRoot(uid_t user) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // A runtime folder that is unset, relative or owned by another user is passed over. The
  // temporary folder is shared, so there the user's number keeps accounts apart: user 1000 gets a
  // name ending in -1000.
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsFolderOf(runtime, user)) {
    return FromQString(QDir::cleanPath(runtime) + QStringLiteral("/Tolvarenne"));
  }
  return FromQString(QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Tolvarenne-") + QString::number(user));
}

FolderSources ProgramFolderSources() {
  FolderSources sources;
  sources.ProgramFolder = FromQString(QCoreApplication::applicationDirPath());
  // The generic data folder (~/.local/share); the program adds its own name.
  sources.UserDataRoot = FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  sources.DocumentsFolder = ExistingFolderOrHome(QStandardPaths::DocumentsLocation);
  sources.HomeFolder = FromQString(QDir::homePath());
  sources.ConfigFolder = FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  sources.TemporaryFolder = FromQString(QDir::tempPath());
  // Root in another account's folders works for that account: its work
  // root is the account's (work_folders.h).
  const uid_t account = ::geteuid() == 0 ? AccountOfStartFolders(StartFoldersOf(sources)).User : 0;
  // Zero means that no other account was found, and the effective user's own root is taken.
  sources.WorkRoot = PrivateWorkRoot(account != 0 ? account : ::geteuid());
  const QString seven_zip = QStandardPaths::findExecutable(QStringLiteral("7z"));
  sources.SevenZipProgram = seven_zip.isEmpty() ? std::string("7z") : FromQString(seven_zip);
  return sources;
}
