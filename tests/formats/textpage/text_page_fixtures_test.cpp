// The checked-in texts of fixtures/, the seeds of the fuzz target: what the
// builders give (with TOLVARENNE_WRITE_FIXTURES set the test writes them
// afresh), each drawn as a page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/textpage/text_page_reader.h"
#include "kit/byte_builder.h"
#include "kit/recording_picture_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

struct TextPageFixture {
  std::string name;
  std::string bytes;
};

// The note mixes CR LF with a lone LF, an empty line, doubled blanks and two bytes above 0x7F; the
// last text is 600 characters with neither a blank nor a line end.
std::vector<TextPageFixture> TextPageFixtures() {
  std::string prose;
  for (int i = 1; i <= 60; ++i) {
    prose += "Paragraph " + std::to_string(i) +
             ": a line long enough to be wrapped at the blanks between its words, twice or more, on the page.\r\n";
  }
  return {
      {"short_note", "Cross stitch notes\r\n\r\nCaf\xE9 colours:  310, 666 and  \x80 blanc.\n"},
      {"long_prose", prose},
      {"one_long_line", std::string(600, 'x')},
  };
}

std::filesystem::path TextPageFixtureFolder() { return SourceFolder() / "tests" / "formats" / "textpage" / "fixtures"; }

TEST(TextPageFixtures, CheckedInFilesMatchAndDraw) {
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  TempFolder work;
  MainState() = MainWindowState{};
  // The reader saves its page picture in this folder; with none set it gives false and draws no
  // page.
  MainState().InstanceTempFolder = work.Path().string();
  RecordingPicturePort port;
  for (const TextPageFixture& f : TextPageFixtures()) {
    const std::filesystem::path input = TextPageFixtureFolder() / (f.name + ".txt");
    if (write) {
      std::filesystem::create_directories(TextPageFixtureFolder());
      ByteBuilder().Bytes(f.bytes).WriteTo(input.string());
    }
    // Runs after a write as well, so a fresh fixture is read back and compared at once.
    EXPECT_EQ(ReadWholeFile(input), f.bytes) << input;
    PatternModel pattern;
    ResetPattern(pattern);
    // The page is drawn from the builder's bytes, which the comparison above ties to the
    // checked-in file. Each text gets a model of its own.
    EXPECT_TRUE(ReadPatternBytes(pattern, f.bytes, RenderTextPageContent)) << input;
    EXPECT_FALSE(RecordingPicturePort::Texts(port.Last()).empty()) << input;
  }
  MainState() = MainWindowState{};
}

}  // namespace
