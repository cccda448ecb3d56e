#include "platform/widgets/desktop_opener.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "base/program_run.h"
#include "platform/render/qt_text.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/program_start_port.h"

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

// While the launcher's verdict is awaited, window events run with user
// input held back, so no second command starts meanwhile.
bool LetEventsRun() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return false;
}

}  // namespace

bool OpenWithDesktop(const QUrl& url, std::chrono::milliseconds wait) {
  if (Opener()) return Opener()(url);
  for (const Launcher& launcher : kLaunchers) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(launcher.program));
    if (program.isEmpty()) continue;
    DetachedRun run;
    run.Arguments.push_back(FromQString(program));
    if (launcher.verb != nullptr) run.Arguments.emplace_back(launcher.verb);
    run.Arguments.push_back(url.toEncoded().toStdString());
    run.VerdictWait = wait;
    if (QCoreApplication::instance() != nullptr) run.BetweenSlices = LetEventsRun;
    const DetachedOutcome opened = StartDetachedProgram(run);
    if (opened.AccountRefused) ShowNotStartedAsAccount(run.Arguments.front(), opened.StartError);
    // A launcher still running at the end of the wait has handed the file
    // to a program that runs in its place: it counts as opened.
    return opened.Started && (!opened.Ended || opened.ExitCode == 0);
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
