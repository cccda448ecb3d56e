#include "platform/widgets/process_sound_port.h"

#include <QProcess>
#include <QStandardPaths>

#include "base/file_size_signal.h"
#include "platform/render/qt_text.h"

ProcessSoundPort::ProcessSoundPort(QString program)
    : program_(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("aplay")) : std::move(program)) {}

void ProcessSoundPort::PlaySound(const std::string& path, bool wait) {
  if (program_.isEmpty() || path.empty()) return;
  const QStringList arguments{QStringLiteral("-q"), QStringLiteral("--"), ToQString(path)};
  QProcess player;
  player.setProgram(program_);
  player.setArguments(arguments);
  player.setStandardInputFile(QProcess::nullDevice());
  player.setStandardOutputFile(QProcess::nullDevice());
  player.setStandardErrorFile(QProcess::nullDevice());
  player.setChildProcessModifier(RestoreFileSizeSignal);
  if (!wait) {
    const FileSizeSignalDefault child_default;
    player.startDetached();
    return;
  }
  player.start();
  if (!player.waitForStarted(kWaitLimitMs)) return;
  if (!player.waitForFinished(kWaitLimitMs)) {
    player.kill();
    player.waitForFinished(kWaitLimitMs);
  }
}
