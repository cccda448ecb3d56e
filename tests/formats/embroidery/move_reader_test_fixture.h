#pragma once
// The set-up of the tests of the readers that need no floss tables: both
// short modes off and no design path, before and after each test; every
// read goes into a fresh model.
#include <gtest/gtest.h>

#include <string>

#include "formats/pattern_file.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

class MoveReaderTest : public ::testing::Test {
 protected:
  explicit MoveReaderTest(PatternReadContent content) : content_(content) {}

  void SetUp() override {
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    MainState().CurrentPatternPath.clear();
    ResetPattern(pattern_);
  }
  void TearDown() override { SetUp(); }
  bool Read(const std::string& bytes) {
    // A fresh model: the reset does nothing in scan-only mode.
    pattern_ = PatternModel();
    ResetPattern(pattern_);
    return ReadPatternBytes(pattern_, bytes, content_);
  }

  PatternModel pattern_;

 private:
  PatternReadContent content_;
};
