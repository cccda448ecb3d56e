#include "platform/widgets/desktop_opener.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "base/file_size_signal.h"
#include "platform/render/qt_text.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

namespace {

std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

struct Launcher {
  const char* program;
  const char* verb;  // an argument before the address, or nullptr
};
constexpr Launcher kLaunchers[] = {{"xdg-open", nullptr}, {"gio", "open"}};

// Waits for the launcher with the event loop running (user input held
// back, so no second command starts meanwhile). A launcher still running
// at the end has handed the file to a program that runs in its place: it
// counts as opened and is left to end by itself.
bool AwaitLauncher(QProcess* process, std::chrono::milliseconds wait) {
  if (process->state() != QProcess::NotRunning) {
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (process->state() != QProcess::NotRunning) {
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
  }
  const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
  process->deleteLater();
  return opened;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url, std::chrono::milliseconds wait) {
  if (Opener()) return Opener()(url);
  for (const Launcher& launcher : kLaunchers) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(launcher.program));
    if (program.isEmpty()) continue;
    QStringList arguments;
    if (launcher.verb != nullptr) arguments << QString::fromLatin1(launcher.verb);
    arguments << QString::fromUtf8(url.toEncoded());
    // Parented to the application, so a launcher outliving the wait is not
    // killed when this call returns.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setChildProcessModifier(RestoreFileSizeSignal);
    process->start();
    if (!process->waitForStarted()) {
      delete process;
      return false;
    }
    return AwaitLauncher(process, wait);
  }
  return false;
}

bool OpenFileWithDesktop(const std::string& path) {
  if (OpenWithDesktop(QUrl::fromLocalFile(ToQString(path)))) return true;
  ShowNotOpened(path);
  return false;
}

void ShowNotOpened(const std::string& path) {
  MessageGlobals().MessageArgument = path;
  ShowMessage(message_code::kNotOpened);
}

void SetDesktopOpener(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }
