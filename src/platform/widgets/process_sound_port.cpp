/*
 * Runs the player with the sound's path as its last argument, either waiting within a time limit
 * or detached.
 */
#include "platform/widgets/process_sound_port.h"

#include <QStandardPaths>
#include <chrono>

#include "base/program_run.h"
#include "platform/render/qt_text.h"
#include "services/program_start_port.h"

ProcessSoundPort::ProcessSoundPort(QString program)
    : program_(program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("aplay")) : std::move(program)) {}

void ProcessSoundPort::PlaySound(const std::string& path, bool wait) {
  if (program_.isEmpty() || path.empty()) return;
  // The double dash ends the options, so a path that begins with a dash is still taken as a file.
  const std::vector<std::string> arguments{FromQString(program_), "-q", "--", path};
  bool refused = false;
  int error = 0;
  if (wait) {
    ProgramRun run;
    run.Arguments = arguments;
    run.TimeLimit = std::chrono::milliseconds(kWaitLimitMs);
    run.OutputLimit = 0;
    run.ErrorLimit = 0;
    const ProgramOutcome played = RunCapturedProgram(run);
    refused = played.AccountRefused;
    error = played.StartError;
  } else {
    DetachedRun run;
    run.Arguments = arguments;
    const DetachedOutcome started = StartDetachedProgram(run);
    refused = started.AccountRefused;
    error = started.StartError;
  }
  // Other failures to start stay silent. A refusal is shown once for each port, or every later
  // sound would bring the message again.
  if (refused && !refusal_told_) {
    refusal_told_ = true;
    ShowNotStartedAsAccount(arguments.front(), error);
  }
}
