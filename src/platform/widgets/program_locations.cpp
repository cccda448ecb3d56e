#include "platform/widgets/program_locations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/render/qt_text.h"

namespace {

bool IsOwnFolder(const QString& path) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

std::string ExistingFolderOrHome(QStandardPaths::StandardLocation location) {
  const QString folder = QStandardPaths::writableLocation(location);
  if (!folder.isEmpty() && QDir(folder).exists()) return FromQString(folder);
  return FromQString(QDir::homePath());
}

}  // namespace

std::string PrivateWorkRoot() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsOwnFolder(runtime)) {
    return FromQString(QDir::cleanPath(runtime) + QStringLiteral("/Tolvarenne"));
  }
  return FromQString(QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/Tolvarenne-") +
                     QString::number(::geteuid()));
}

FolderSources ProgramFolderSources() {
  FolderSources sources;
  sources.ProgramFolder = FromQString(QCoreApplication::applicationDirPath());
  // The generic data folder (~/.local/share); the program adds its own name.
  sources.UserDataRoot = FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  sources.DocumentsFolder = ExistingFolderOrHome(QStandardPaths::DocumentsLocation);
  sources.HomeFolder = FromQString(QDir::homePath());
  sources.WorkRoot = PrivateWorkRoot();
  const QString seven_zip = QStandardPaths::findExecutable(QStringLiteral("7z"));
  sources.SevenZipProgram = seven_zip.isEmpty() ? std::string("7z") : FromQString(seven_zip);
  return sources;
}
