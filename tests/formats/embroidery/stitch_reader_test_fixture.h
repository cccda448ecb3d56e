#pragma once
// The set-up of the stitch reader tests: both short modes off, no design
// path, the shipped floss tables loaded (the readers look brands up), and
// everything put back afterwards.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>

#include "base/ascii_case.h"
#include "formats/pattern_file.h"
#include "formats/reader_table.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

class StitchReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_tables_ = FlossTables();
    saved_floss_folder_ = MainState().FlossFolder;
    LoadShippedFlossTables();
    Modes(false, false);
    MainState().CurrentPatternPath.clear();
    ResetPattern(pattern_);
  }
  void TearDown() override {
    Modes(false, false);
    MainState().CurrentPatternPath.clear();
    MainState().FlossFolder = saved_floss_folder_;
    FlossTables() = saved_tables_;
  }

  static void LoadShippedFlossTables() {
    FlossTables() = FlossTableState{};
    MainState().FlossFolder = (ProgramFolder() / "Floss").string();
    LoadAllFlossTables();
  }
  static void Modes(bool scan_only, bool size_only) {
    MainState().ScanOnlyMode = scan_only;
    MainState().SizeOnlyMode = size_only;
  }
  // Reads a design or quilt file with the first reader of its extension that
  // takes it, as the loader tries them.
  bool LoadDesignFile(const std::filesystem::path& path) {
    std::string extension = ToUpperAscii(path.extension().string());
    if (extension.empty()) return false;
    extension.erase(0, 1);
    for (const ExtensionReader& row : ReaderTable()) {
      if (row.Extension != extension || row.IsProbe) continue;
      ResetPattern(pattern_);
      MainState().CurrentPatternPath = path.string();
      bool read = false;
      try {
        read = row.Read(pattern_);
      } catch (const std::exception&) {
        read = false;
      }
      MainState().CurrentPatternPath.clear();
      if (read && (pattern_.IsEmbroideryPattern || pattern_.IsQuiltPattern)) return true;
    }
    return false;
  }
  // Reads the bytes into a fresh model.
  bool Read(const std::string& bytes, PatternReadContent content) {
    // ResetPattern leaves the model alone in scan-only mode.
    const bool scan_only = MainState().ScanOnlyMode;
    MainState().ScanOnlyMode = false;
    ResetPattern(pattern_);
    MainState().ScanOnlyMode = scan_only;
    return ReadPatternBytes(pattern_, bytes, content);
  }

  PatternModel pattern_;

 private:
  FlossTableState saved_tables_;
  std::string saved_floss_folder_;
};
