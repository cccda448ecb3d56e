#pragma once
// A program folder in a temporary folder, with the language file and floss
// tables the start-up reads, and the program-wide state reset around each
// test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_main_window.h"
#include "kit/fake_printer_backend.h"
#include "kit/test_files.h"
#include "mainwindow/startup.h"

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The inputs of a start-up over the temporary folders.
  StartupInputs Inputs(const std::string& argument = "") const;
  std::filesystem::path ProgramDir() const { return temp_.Path() / "program"; }
  std::filesystem::path UserData() const { return temp_.Path() / "userdata"; }
  std::filesystem::path WorkRoot() const { return temp_.Path() / "work"; }
  std::filesystem::path Floss() const { return ProgramDir() / "Floss"; }

  // Writes the small DMC tables of the tests (DmcFls1..3).
  void WriteDmcTables() const;

  TempFolder temp_;
  FakeMainWindow window_;
  std::unique_ptr<RecordingMessages> messages_;
  FakePrinterBackend printers_;  // one printer, so the print panel opens
};

// A start-up run to its end, the window ready, and what the fake window and
// the messages recorded meanwhile cleared: a test sees what comes after.
class StartedWindowTest : public StartupTest {
 protected:
  void SetUp() override;
};

// Resets every program-wide value the start-up sets.
void ResetProgramState();

// A small chart `width` stitches wide and 6 high, as our writer encodes it.
std::string SmallChartBytes(int width);

// A zip the real archive tool makes of small charts of these names, each
// `width` stitches wide, written first into `source`.
void ZipOfCharts(const std::filesystem::path& archive, const std::filesystem::path& source,
                 const std::vector<std::string>& names, int width = 5);
