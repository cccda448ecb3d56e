#pragma once
// The program-wide values the layout, the panels and the dispatcher read,
// reset around each test, with the English texts loaded and a recording
// sound player installed.
#include <gtest/gtest.h>

#include "fake_window_controls.h"
#include "kit/fake_printer_backend.h"
#include "kit/test_files.h"

class WindowControlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Clicks command index on the fake window.
  void Click(std::int16_t index) { ::RunCommand(window_, index); }

  TempFolder temp_;
  FakeWindowControls window_;
  RecordingSounds sounds_;
  FakePrinterBackend printers_;  // one printer, so the print panel opens
};
