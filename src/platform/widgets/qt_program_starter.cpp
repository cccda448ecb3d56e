#include "platform/widgets/qt_program_starter.h"

#include <QProcess>
#include <QStringList>

#include "base/file_size_signal.h"

bool QtProgramStarter::StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return false;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setArguments(list);
  process.setStandardInputFile(QProcess::nullDevice());
  const FileSizeSignalDefault child_default;
  return process.startDetached();
}
