#pragma once
// What every writer of the export table needs to run in a test: the shipped
// floss tables and language texts, a PixelHobby palette of the test charts'
// colours (the boards need one; the program ships none), a picture port for
// previews and logos; a chart and a design they take; and the file read
// back as the loader reads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/ascii_case.h"
#include "commands/export_writers.h"
#include "formats/format_families.h"
#include "formats/pattern_loader.h"
#include "formats/reader_table.h"
#include "kit/model_builder.h"
#include "kit/recording_picture_port.h"
#include "kit/test_files.h"
#include "model/color.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "pixelhobby/pixelhobby_test_files.h"
#include "services/language_texts.h"
#include "services/settings.h"

// The fabric of the test charts, and the colours of the PixelHobby palette.
inline constexpr Color kExportTestFabric = 0xF0F0F0;
inline constexpr Color kExportTestBlack = 0x000000;
inline constexpr Color kExportTestRed = 0x2020C0;
inline constexpr Color kExportTestWhite = 0xF5F9FA;

// The chart every writer takes (8 x 6 cells of the test fabric, black and
// red threads) and the design (40 x 30 mm, two threads), each without a
// stitch yet.
inline ModelBuilder ExportTestChart() {
  ModelBuilder b;
  b.Chart(8, 6).Identity(family::kPCStitch, 1, 7.0f, 7, "7.00.22").Fabric(kExportTestFabric);
  b.AddColor(1, "DMC", "310", kExportTestBlack, "Black").AddColor(2, "DMC", "321", kExportTestRed, "Red");
  return b;
}

inline ModelBuilder ExportTestDesign() {
  ModelBuilder b;
  b.Embroidery(400, 300).Identity(family::kEmbroidery, 1, 1.0f, 0, "");
  b.AddColor(1, "CUS", "1", 0x1030C0).AddColor(2, "CUS", "2", 0x20A040);
  return b;
}

// Codes whose files no reader takes: pictures and PDF documents.
inline const std::set<int> kExportCodesWithoutReader = {1281, 1282, 2561, 2562};

class ExportWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = Setting();
    saved_tables_ = FlossTables();
    MainState() = MainWindowState{};
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    const std::filesystem::path floss = folder_.File("Floss");
    std::filesystem::copy(ProgramFolder() / "Floss", floss, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(floss / "Palettes");
    std::ofstream(floss / "Palettes" / "PIX.plx", std::ios::binary)
        << BuildPlx({{"1", "Fabric", kExportTestFabric}, {"2", "Black", kExportTestBlack},
                     {"3", "Red", kExportTestRed}, {"4", "White", kExportTestWhite}});
    MainState().FlossFolder = floss.string();
    Setting() = Settings{};
    Setting().Language = "English";
    LoadLanguage();
    FlossTables() = FlossTableState{};
    LoadAllFlossTables();
    ExportRun() = ExportRunState{};
  }
  void TearDown() override {
    Setting() = saved_settings_;
    FlossTables() = saved_tables_;
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
  }

  // Writes the pattern with the writer of the code to `path`; the stage
  // the writer reported (0 written).
  static std::int16_t WriteWithCode(PatternModel& pattern, int code, const std::string& path) {
    const ExportWriterRow* row = FindExportWriter(code);
    if (row == nullptr) {
      ADD_FAILURE() << "no writer for export code " << code;
      return kStageWriting;
    }
    return CallExportWriter(*row, pattern, MakeExportRequest(code, path, ConversionOptions{}));
  }
  // Reads the file back as the loader would, by its extension.
  static bool ReadBack(const std::string& path, PatternModel& read) {
    MainState().CurrentPatternPath = path;
    ResetPattern(read);
    const std::string extension = ToUpperAscii(path.substr(path.rfind('.') + 1));
    return TryExtensionReaders(read, extension, ReaderTable()) != 0;
  }

  TempFolder folder_;
  RecordingPicturePort pictures_;

 private:
  Settings saved_settings_;
  FlossTableState saved_tables_;
};
