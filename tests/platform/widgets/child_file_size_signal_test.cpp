// The program ignores SIGXFSZ (so that a write past the file size limit
// fails and is told); the programs it starts through Qt get the signal's
// default back, whether it waits for them or not.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/file_size_signal.h"
#include "kit/test_files.h"
#include "platform/widgets/process_sound_port.h"
#include "platform/widgets/qt_program_starter.h"

namespace child_file_size_signal_test {

// A program that writes the SigIgn line of its own status into `report`.
std::string WriteReporter(const TempFolder& folder, const std::string& report) {
  const std::string path = folder.File("reporter");
  std::ofstream(path) << "#!/bin/sh\ngrep SigIgn /proc/self/status > '" << report << ".part'\nmv '" << report
                      << ".part' '" << report << "'\n";
  QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

bool IgnoresFileSizeSignal(const std::string& status_line) {
  const std::size_t digits = status_line.find_first_of("0123456789abcdef", status_line.find(':'));
  EXPECT_NE(digits, std::string::npos) << status_line;
  if (digits == std::string::npos) return true;
  return ((std::strtoull(status_line.c_str() + digits, nullptr, 16) >> (SIGXFSZ - 1)) & 1u) != 0;
}

// The report, once written (a detached program is not waited for).
std::string AwaitReport(const std::string& report) {
  QElapsedTimer clock;
  clock.start();
  while (!std::filesystem::exists(report) && clock.elapsed() < 10000) QThread::msleep(20);
  return ReadWholeFile(report);
}

TEST(ChildFileSizeSignal, TheProgramsStartedThroughQtGetItsDefaultBack) {
  const auto previous = std::signal(SIGXFSZ, SIG_DFL);
  IgnoreFileSizeSignal();
  TempFolder folder;

  const std::string played = folder.File("played");
  ProcessSoundPort player(QString::fromStdString(WriteReporter(folder, played)));
  player.PlaySound(folder.File("ding.wav"), true);
  EXPECT_FALSE(IgnoresFileSizeSignal(AwaitReport(played)));
  std::filesystem::remove(played);
  player.PlaySound(folder.File("ding.wav"), false);
  EXPECT_FALSE(IgnoresFileSizeSignal(AwaitReport(played)));

  const std::string started = folder.File("started");
  QtProgramStarter starter;
  ASSERT_TRUE(starter.StartDetached(WriteReporter(folder, started), {}).Started);
  EXPECT_FALSE(IgnoresFileSizeSignal(AwaitReport(started)));
  // This program goes on ignoring it.
  EXPECT_EQ(std::signal(SIGXFSZ, SIG_IGN), SIG_IGN);
  std::signal(SIGXFSZ, previous);
}

}  // namespace child_file_size_signal_test
