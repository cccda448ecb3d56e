#pragma once
// A stand-in for the archive tool that runs the real one but holds each
// extraction (or each run of the tool's `command`, as "l" for a listing)
// back until a file `go` exists (two minutes at the most): a test acts on
// the window while the tool is at work, however soon the real tool would
// have ended on a busy machine. Returns the tool to give the program.
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path WriteHeldArchiveTool(const std::filesystem::path& folder,
                                                  const std::filesystem::path& go, const std::string& real,
                                                  const std::string& command = "x") {
  const std::filesystem::path tool = folder / "7z";
  std::filesystem::create_directories(folder);
  std::ofstream(tool) << "#!/bin/sh\n"
                         "if [ \"$1\" = "
                      << command
                      << " ]; then\n"
                         "  i=0\n"
                         "  while [ ! -e '"
                      << go.string()
                      << "' ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n"
                         "fi\n"
                         "exec '"
                      << real << "' \"$@\"\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  return tool;
}
