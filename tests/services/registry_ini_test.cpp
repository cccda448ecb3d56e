/*
 * Checks a reader that takes a value from the registry or from an INI file, whichever the source
 * name stands for. ResolveRegistryRoot turns the name into a code, and ReadRegistryOrIni returns a
 * status and fills a variant with a text or a 32-bit number. The INI files are written to a
 * temporary folder first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/file_bytes.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/test_files.h"
#include "services/registry_ini.h"

namespace {

TEST(RegistryRoots, ResolveByNameInAnyCaseOrAsAnExistingFile) {
  TempFolder dir;
  const std::string ini = dir.File("tools.ini");
  ASSERT_TRUE(WriteFileReplacing(ini, "[a]\n"));
  // 1 stands for a file that exists and 0 for a name that leads nowhere; a folder gives 0 although
  // it exists.
  const struct {
    std::string name;
    std::uint32_t root;
  } cases[] = {
      {"HKCR", 0x80000000u}, {"hkcu", 0x80000001u}, {"HKLM", 0x80000002u},
      {"Hku", 0x80000003u},  {"HKCC", 0x80000005u}, {"HKDD", 0x80000006u},
      {ini, 1},              {dir.File("absent.ini"), 0}, {dir.Path().string(), 0},
      {"", 0},               {"HKXX", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveRegistryRoot(c.name), c.root) << c.name;
}

TEST(RegistryOrIni, RegistryKeysReadAsAbsentAndKeepTheDefault) {
  for (const char* type : {"S", "B", "D", "X"}) {
    RegistryValue result;
    EXPECT_EQ(ReadRegistryOrIni("hkcu", "Software\\Any", "Path", type, std::string("dflt"), result),
              kRegistryNotFound);
    EXPECT_EQ(std::get<std::string>(result), "dflt");
  }
}

TEST(RegistryOrIni, NeitherRootNorFileGives99AndTheDefault) {
  // Starts as a number, so std::get below would throw if the reader left the result as it was.
  RegistryValue result = std::int32_t{5};
  EXPECT_EQ(ReadRegistryOrIni("/no/such/file.ini", "s", "k", "S", std::string("d"), result),
            kRegistryNoSource);
  EXPECT_EQ(std::get<std::string>(result), "d");
}

TEST(RegistryOrIni, ReadsIniTextsAndNumbers) {
  TempFolder dir;
  const std::string ini = dir.File("tools.ini");
  ASSERT_TRUE(WriteFileReplacing(ini,
                                 "; comment\r\n"
                                 "[Other]\r\nFolder=wrong\r\n"
                                 "[Paths]\r\n"
                                 "  folder = /opt/tools  \r\n"
                                 "Quoted=\"  spaced  \"\r\n"
                                 "Count=42 items\r\n"
                                 "Negative=-7\r\n"
                                 "Hex=&H1F\r\n"
                                 "Fraction=2.7\r\n"
                                 "Plus=+5x\r\n"
                                 "Huge=99999999999\r\n"
                                 "Lowest=-2147483648\r\n"
                                 "Exponent=1e3\r\n"
                                 "Long=" + std::string(300, 'x') + "\r\n"));
  // A number is read from the digits at the start: 2.7 gives 2, 1e3 gives 1 and &H1F, with no
  // digit in front, gives 0. A value above 2147483647 gives 0 and is not cut to the limit. Texts
  // end after 254 characters. The text default serves missing texts, while a missing number and
  // the type X give 0.
  const struct {
    const char* key;
    const char* type;
    RegistryValue expected;
  } cases[] = {
      {"FOLDER", "s", std::string("/opt/tools")},
      {"Quoted", "S", std::string("  spaced  ")},
      {"Missing", "S", std::string("fallback")},
      {"Long", "S", std::string(254, 'x')},
      {"Count", "D", std::int32_t{42}},
      {"Negative", "d", std::int32_t{-7}},
      {"Hex", "B", std::int32_t{0}},
      {"Fraction", "D", std::int32_t{2}},
      {"Plus", "D", std::int32_t{5}},
      {"Huge", "D", std::int32_t{0}},
      {"Lowest", "D", std::numeric_limits<std::int32_t>::min()},
      {"Exponent", "D", std::int32_t{1}},
      {"Missing", "D", std::int32_t{0}},
      {"Folder", "X", std::int32_t{0}},
  };
  for (const auto& c : cases) {
    RegistryValue result;
    // A missing key still counts as done here, unlike a read from the registry.
    EXPECT_EQ(ReadRegistryOrIni(ini, "paths", c.key, c.type, std::string("fallback"), result),
              kRegistryReadDone)
        << c.key;
    // Variants are equal when they hold the same type too, so a text "0" would not pass for the
    // number.
    EXPECT_EQ(result, c.expected) << c.key << " " << c.type;
  }
}

TEST(RegistryOrIni, AKeyOutsideItsSectionIsAbsent) {
  TempFolder dir;
  const std::string ini = dir.File("tools.ini");
  ASSERT_TRUE(WriteFileReplacing(ini, "Top=1\n[A]\nKey=a\n[B]\nOther=b\n"));
  EXPECT_EQ(ReadIniText(ini, "B", "Key", "none"), "none");
  EXPECT_EQ(ReadIniText(ini, "A", "Key", "none"), "a");
  // A line above the first header cannot be reached through an empty section name.
  EXPECT_EQ(ReadIniInteger(ini, "", "Top", -1), -1);
}

TEST(RegistryOrIni, AnOversizedFileReadsAsEmpty) {
  TempFolder dir;
  const std::string ini = dir.File("huge.ini");
  // The ten bytes in front put the file over the bound. The key stands at the very start, so a
  // reader that merely cut the file short would still find it.
  ASSERT_TRUE(WriteFileReplacing(ini, "[A]\nKey=a\n" + std::string(kMaxSmallFileBytes, 'x')));
  RegistryValue result;
  EXPECT_EQ(ReadRegistryOrIni(ini, "A", "Key", "S", std::string("none"), result), kRegistryReadDone);
  EXPECT_EQ(std::get<std::string>(result), "none");
}

}  // namespace
