// The readers, the captions and the search texts give the same results when
// the C library's locale has a decimal comma, as Qt sets it from the
// environment (LANG=de_DE.UTF-8).
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <string>

#include "base/text_fields.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "formats/pattern_loader.h"
#include "mainwindow/pattern_info.h"
#include "mainwindow/search_criteria.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

namespace {

namespace fs = std::filesystem;

// Every fixture the readers' tests keep, read and described in full.
std::map<std::string, std::string> ReadEveryFixture() {
  // The key is the file's path, so the results of two runs can be compared file by file.
  std::map<std::string, std::string> results;
  for (const auto& entry : fs::recursive_directory_iterator(SourceFolder() / "tests" / "formats")) {
    const std::string path = entry.path().string();
    const std::string extension = entry.path().extension().string();
    // Leaves only the input files below a fixtures folder; expected outputs and sources kept
    // beside them are no designs to load.
    if (!entry.is_regular_file() || path.find("/fixtures/") == std::string::npos || extension == ".dump" ||
        extension == ".cpp" || extension == ".h" || extension == ".expected")
      continue;
    // LoadPatternFile gets no path as an argument, so it must be set here first. Its result is not
    // checked: a file that fails to load is described too and must fail alike under both locales.
    MainState().CurrentPatternPath = path;
    PatternModel pattern;
    ResetPattern(pattern);
    LoadPatternFile(pattern, true);
    BuildPatternInfo(pattern);
    // BuildPatternInfo has to run before this line, since the caption and info text are taken from
    // what it leaves behind. The labels show which part differs when a comparison fails.
    results[path] = DumpPattern(pattern) + "\ncaption " + MainState().PatternCaption + "\ninfo " +
                    pattern.PatternInfoText + "\nsearch " + GetVersionLabel(pattern);
  }
  return results;
}

// The C locale and MainState belong to the whole process, so both are saved and put back;
// otherwise later tests would run with a decimal comma or the last fixture's path.
class CommaLocale : public testing::Test {
 protected:
  void SetUp() override {
    // A null locale only asks for the current one. The answer is copied into a string because a
    // later setlocale call may overwrite the returned text.
    saved_ = std::setlocale(LC_ALL, nullptr);
    main_ = MainState();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, saved_.c_str());
    MainState() = main_;
  }
  // On true the comma locale is already active, as setlocale switches when it succeeds. A name
  // that is not installed returns null and changes nothing, so the next spelling is tried.
  static bool UseCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return true;
    return false;
  }
  std::string saved_;
  MainWindowState main_;
};

TEST_F(CommaLocale, NumberTextsKeepTheirPoint) {
  if (!UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma (scripts/install-deps.sh generates de_DE.UTF-8)";
  // Seven digits hide the float's rounding error: 4.07f is about 4.07000017, which rounds to
  // 4.070000 and loses its trailing zeros.
  EXPECT_EQ(FormatSignificant(4.07f, 7), "4.07");
  EXPECT_EQ(FormatSignificant(1e20, 15), "1E+20");
  EXPECT_EQ(FormatSignificant(-0.125, 15), "-0.125");
  EXPECT_EQ(FormatPadded(2.5, 6, 32), "   2.5");
  PatternModel probed;
  probed.FileVersionReal = 4.07f;
  EXPECT_EQ(GetVersionLabel(probed), "v4.07");
}

TEST_F(CommaLocale, EveryReaderGivesTheSameDesignAsUnderC) {
  std::setlocale(LC_ALL, "C");
  const std::map<std::string, std::string> under_c = ReadEveryFixture();
  // Guards against a wrong folder: with no files found the loop below would compare nothing and
  // pass.
  ASSERT_GT(under_c.size(), 40u);
  if (!UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma (scripts/install-deps.sh generates de_DE.UTF-8)";
  const std::map<std::string, std::string> under_comma = ReadEveryFixture();
  // A path missing from the second run makes at() throw, which also fails the test.
  for (const auto& [path, result] : under_c) EXPECT_EQ(under_comma.at(path), result) << path;
}

}  // namespace
