/*
 * Writes, loads and splits the CR LF settings file the settings tests share. Load resets the
 * settings between writing and reading, so no value from earlier in the test passes for one read
 * from the file.
 */
#include "settings_test_support.h"

#include "base/replacement/replacing_file_writer.h"
#include "services/settings_file.h"

void SettingsFileTest::WriteSettingsFile(const std::vector<std::string>& lines) const {
  std::string text = "[Tolvarenne]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  ASSERT_TRUE(WriteFileReplacing(SettingsPath(), text));
}

void SettingsFileTest::Load(const std::vector<std::string>& lines) const {
  WriteSettingsFile(lines);
  SetSettingsDefaults();
  LoadSettings();
}

std::vector<std::string> SettingsFileTest::FileLines() const {
  const std::string text = ReadWholeFile(SettingsPath());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // After the loop start is just past the last CR LF, so any text left behind it fails here; an
  // empty file gives no lines and passes.
  EXPECT_EQ(start, text.size()) << "the last line ends with CR LF";
  return lines;
}
