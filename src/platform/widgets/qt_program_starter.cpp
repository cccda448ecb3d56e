/*
 * Packs a program path and its arguments into one list, the path first, for StartDetachedProgram.
 */
#include "platform/widgets/qt_program_starter.h"

DetachedOutcome QtProgramStarter::StartDetached(const std::string& program,
                                                const std::vector<std::string>& arguments) {
  // An empty path starts nothing and yields a default outcome.
  if (program.empty()) return {};
  DetachedRun run;
  run.Arguments.reserve(arguments.size() + 1);
  run.Arguments.push_back(program);
  run.Arguments.insert(run.Arguments.end(), arguments.begin(), arguments.end());
  return StartDetachedProgram(run);
}
