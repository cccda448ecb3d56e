// External.txt, the options file and the programs offered for a file.
#include "mainwindow/external_programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "base/one_based_list.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/external_program_options.h"

namespace {

// MainState is shared by the whole process and LoadExternalPrograms keeps a filled table for the
// rest of the run. Resetting the state before and after each test is what lets the next one load
// its own External.txt.
class ExternalProgramsFile : public testing::Test {
 protected:
  // The reset has to come first, because assigning a fresh MainWindowState would wipe the two
  // paths. External.txt is looked up in SettingsFolder, while the saved options have a path of
  // their own.
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().SettingsFolder = folder_.Path().string();
    MainState().ExternalProgramsPath = folder_.File("Tolvarenne2.dat");
  }
  void TearDown() override { MainState() = MainWindowState{}; }

  void WriteText(const std::string& name, const std::string& text) { std::ofstream(folder_.File(name)) << text; }
  // The file must really exist under the name given in EXEFIL, since names with no file behind
  // them are left out of the popup list. The returned path is the full one.
  std::string MakeProgram(const std::string& name) {
    const std::string path = folder_.File(name);
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // Fills in just the three values that the FILTYP, FILSUB and FILVER lists are compared with; the
  // rest of the pattern keeps its defaults.
  static PatternModel Loaded(int family, int variant, float version) {
    PatternModel pattern;
    pattern.LoadedFormatFamily = static_cast<std::int16_t>(family);
    pattern.LoadedFormatVariant = static_cast<std::int16_t>(variant);
    pattern.FileVersionReal = version;
    return pattern;
  }

  TempFolder folder_;
};

// A code list becomes two-character items, each between backslashes, in the order written: "18,5"
// gives \18\05\, with 5 padded to 05. An empty list stays empty instead of becoming a lone
// backslash.
TEST(ExternalProgramCodes, ListsAndKeys) {
  EXPECT_EQ(CodeListOf("18,5"), "\\18\\05\\");
  EXPECT_EQ(CodeListOf("1,4,18"), "\\01\\04\\18\\");
  EXPECT_EQ(CodeListOf("123"), "\\23\\");  // a longer item keeps its last two characters
  EXPECT_EQ(CodeListOf(""), "");
  EXPECT_EQ(CodeKeyOf("7"), "07");
  EXPECT_EQ(VersionKeyOf(7), "07");
  EXPECT_EQ(VersionKeyOf(8), "08");
  EXPECT_EQ(VersionKeyOf(10), "10");
  // A version key is the last two characters of the padded number, so 5.5 gives ".5" and so does
  // 0.5. For the same reason 100 and 0 share the key "00".
  EXPECT_EQ(VersionKeyOf(5.5f), ".5");
  EXPECT_EQ(VersionKeyOf(0), "00");
  EXPECT_EQ(VersionKeyOf(0.5f), ".5");
  EXPECT_EQ(VersionKeyOf(5.1f), ".1");
  EXPECT_EQ(VersionKeyOf(100), "00");
}

// One text holds the accepted spellings and the ignored lines together. A USERID line opens a new
// program and the following keys fill it, until the next USERID.
TEST(ExternalProgramParse, CommentsKeysAndValues) {
  const auto programs = ParseExternalPrograms(
      "'USERID=5\n"
      " 'USERID=6\n"        // not a comment: the unknown key 'USERID
      "FILTYP=1\n"          // before the first USERID: ignored
      "UserId = 9 apples\r\n"
      "exefld = /opt/tools\n"
      "EXELBL=\"My \"Editor\"\n"
      "EXEVER=My Editor 2\n"
      "EXEFIL=a.sh,b.sh\n"
      "EXEMOD=300\n"
      "no equals sign here\n"
      "FILTYP=1,4,18\n"
      "USERID=99999\n"
      "EXEMOD=12\n"
      "EXEMOD=8\n"          // a second occurrence overwrites the first
      "EXEVER=Viewer\n"
      "EXELBL=Viewer\n");
  // Two programs come from the ids 9 and 99999. The commented line, the key with a stray quote and
  // the FILTYP ahead of the first USERID create none.
  ASSERT_EQ(programs.size(), 2u);
  // The key matches in any letter case, blanks around the equals sign are dropped, and "9 apples"
  // is read as its leading number.
  EXPECT_EQ(programs[0].USERID, 9);
  // The folder gains a closing slash, so a file name can be appended directly.
  EXPECT_EQ(programs[0].EXEFLD, "/opt/tools/");
  // All the double quotes are removed, including the one in the middle of the value.
  EXPECT_EQ(programs[0].EXELBL, "My Editor");
  EXPECT_EQ(programs[0].EXEVER, " 2");  // the label taken out, blanks kept
  EXPECT_EQ(programs[0].EXEFIL, "a.sh,b.sh");
  EXPECT_EQ(programs[0].EXEMOD, 0);  // outside 0..255
  EXPECT_EQ(programs[0].FILTYP, "\\01\\04\\18\\");
  // 99999 does not fit a signed 16-bit id and is held at the largest one, 32767.
  EXPECT_EQ(programs[1].USERID, 32767);
  EXPECT_EQ(programs[1].EXEMOD, 8);
  // Here EXEVER stands before EXELBL in the text, so taking the label out of the version cannot
  // depend on which of them was read first.
  EXPECT_EQ(programs[1].EXEVER, "");  // equal to the label
}

// If the long line were cut into pieces, its tail "USERID=2" could be taken for a line of its own
// and open a second program. One program with the tail still in its label shows that the line
// stayed whole.
TEST(ExternalProgramParse, LongLinesAreReadWhole) {
  const std::string label(600, 'x');
  const auto programs = ParseExternalPrograms("USERID=1\nEXELBL=" + label + "USERID=2\nEXEVER=v\n");
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].EXELBL, label + "USERID=2");
  EXPECT_EQ(programs[0].EXEVER, "v");
}

// REG( with a registry root gives an empty text, while REG( with a file path reads the value of a
// key in a section of that ini file.
TEST_F(ExternalProgramsFile, RegistryLookUpsAreEmptyAndIniLookUpsRead) {
  WriteText("tools.ini",
            "[Editor 5]\nPath=\"/opt/editor/prog.exe\"\nOpen=/opt/viewer/view %1\nName=Stitch Editor\n");
  const std::string ini = folder_.File("tools.ini");
  // Lines such as @1@=Editor define texts that are put in wherever the mark appears later, so "@1@
  // @2@" names the section "Editor 5". The definition of @2@ works although it stands inside a
  // program.
  const auto programs = ParseExternalPrograms(
      "@1@=Editor\n"
      "USERID=1\n"
      "EXEFLD=REG(HKCR,\"Stitch\\shell\\open\\command\",\"\")\n"
      "USERID=2\n"
      "@2@=5\n"
      "EXEFLD=REG(" + ini + ",\"@1@ @2@\",\"Path\")\n"
      "EXELBL=REG(\"" + ini + "\",\"@1@ @2@\",\"Name\")\n"
      "USERID=3\n"
      "EXEFLD=REG(" + ini + ",\"Editor 5\",\"Open\")\n"
      "EXELBL=REG(" + ini + ",\"Editor 5\")\n"       // two arguments: empty
      "EXEVER=reg(" + ini + ",\"Editor 5\",\"Name\")\n");  // lower case: a plain text
  ASSERT_EQ(programs.size(), 3u);
  EXPECT_EQ(programs[0].EXEFLD, "");
  EXPECT_EQ(programs[1].EXEFLD, "/opt/editor/");  // ".exe": its folder
  EXPECT_EQ(programs[1].EXELBL, "Stitch Editor");
  EXPECT_EQ(programs[2].EXEFLD, "/opt/viewer/");  // a command line with %1: its folder
  EXPECT_EQ(programs[2].EXELBL, "");
  // Without the upper-case REG( nothing is looked up, but the double quotes are still removed, as
  // from other values.
  EXPECT_EQ(programs[2].EXEVER, "reg(" + ini + ",Editor 5,Name)");
}

// The text file supplies the programs, and the options file then overrides EXEMOD by id.
TEST_F(ExternalProgramsFile, LoadingMergesTheOptionsFile) {
  WriteText("External.txt", "USERID=4\nEXEMOD=1\nUSERID=-2\nUSERID=4\n");
  ByteBuilder options;
  // A record is a 16-bit id followed by one option byte: 4 with 8, 77 with 2, -2 with 5. The last
  // two bytes are an id whose option byte is absent.
  options.I16(4).U8(8).I16(77).U8(2).I16(-2).U8(5).U8(0x01).U8(0x00);  // unknown id, partial record
  std::ofstream(MainState().ExternalProgramsPath, std::ios::binary) << options.Data();
  LoadExternalPrograms();
  const auto& table = MainState().ExternalProgramTable;
  ASSERT_EQ(table.Count(), 3);
  // The 1 from External.txt gives way to the saved 8. The third entry has the same id 4 but keeps
  // its 0, because a record goes to one entry.
  EXPECT_EQ(table.at(1).EXEMOD, 8);  // the first entry with the id
  EXPECT_EQ(table.at(2).EXEMOD, 5);
  EXPECT_EQ(table.at(3).EXEMOD, 0);
  // Loaded once per run.
  WriteText("External.txt", "USERID=1\n");
  // The rewritten External.txt holds one program, so a count still at 3 shows that a filled table
  // is not read again.
  LoadExternalPrograms();
  EXPECT_EQ(MainState().ExternalProgramTable.Count(), 3);
}

// An empty table does not count as loaded. Each call therefore reads the file again, until one
// finds a program.
TEST_F(ExternalProgramsFile, NoFileOrNoProgramIsTriedAgain) {
  LoadExternalPrograms();
  EXPECT_EQ(MainState().ExternalProgramTable.Count(), 0);
  WriteText("External.txt", "' only a comment\n");
  LoadExternalPrograms();
  EXPECT_EQ(MainState().ExternalProgramTable.Count(), 0);
  WriteText("External.txt", "USERID=1\n");
  LoadExternalPrograms();
  EXPECT_EQ(MainState().ExternalProgramTable.Count(), 1);
}

// The four programs differ in their filters: family alone, family and version, family and
// sub-format, and no family list at all. The fourth is not offered for any pattern here, although
// its file exists.
TEST_F(ExternalProgramsFile, ProgramsFitByFamilySubFormatAndVersion) {
  MakeProgram("edit.sh");
  MakeProgram("view.sh");
  const std::string dir = folder_.Path().string();
  WriteText("External.txt", "USERID=1\nFILTYP=1,4,18\nEXEFLD=" + dir + "\nEXEFIL=edit.sh,missing.sh,view.sh\n" +
                                "EXELBL=Editor\nEXEVER=Editor 9\nEXEMOD=4\n"
                                "USERID=2\nFILTYP=18\nFILVER=7,8\nEXEFLD=" + dir + "\nEXEFIL=view.sh\nEXELBL=Old\n"
                                "USERID=3\nFILTYP=18\nFILSUB=2\nEXEFLD=" + dir + "\nEXEFIL=view.sh\nEXELBL=Sub\n"
                                "USERID=4\nEXEFLD=" + dir + "\nEXEFIL=view.sh\nEXELBL=None\n");
  LoadExternalPrograms();
  // The reference stays valid across the calls below; each build replaces the list, so the counts
  // do not add up from one to the next.
  auto& list = MainState().PopupProgramList;

  BuildPopupProgramList(Loaded(14, 1, 7));
  EXPECT_EQ(list.Count(), 0);  // key 14 is not in the list 01, 04, 18

  // Family 18, sub-format 1, version 7: Editor fits twice, once per file present, and Old fits
  // through its versions 7 and 8. Sub is left out because it wants sub-format 2.
  BuildPopupProgramList(Loaded(18, 1, 7));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.at(1).Label, "Editor");  // two names present, two entries
  EXPECT_EQ(list.at(1).VersionLabel, " 9");
  EXPECT_EQ(list.at(1).ExecutablePath, dir + "/edit.sh");
  EXPECT_EQ(list.at(1).Options, 4);
  EXPECT_EQ(list.at(2).ExecutablePath, dir + "/view.sh");
  // Both Editor entries point back to row 1 of the program table, counted from 1.
  EXPECT_EQ(list.at(2).TableEntry, 1);
  EXPECT_EQ(list.at(3).Label, "Old");

  // Version 8 still fits Old, and sub-format 2 now lets Sub in: two Editor entries, Old and Sub
  // make four.
  BuildPopupProgramList(Loaded(18, 2, 8));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.at(4).Label, "Sub");
  EXPECT_EQ(list.at(4).TableEntry, 3);

  BuildPopupProgramList(Loaded(4, 2, 9));
  EXPECT_EQ(list.Count(), 2);
}

// Sixteen programs fit the pattern, one more than the list takes. The first fifteen stay in file
// order and P16 is dropped.
TEST_F(ExternalProgramsFile, AtMostFifteenProgramsAreOffered) {
  MakeProgram("p.sh");
  std::string text;
  for (int i = 1; i <= 16; ++i)
    text += "USERID=" + std::to_string(i) + "\nFILTYP=3\nEXEFLD=" + folder_.Path().string() +
            "\nEXEFIL=p.sh\nEXELBL=P" + std::to_string(i) + "\n";
  WriteText("External.txt", text);
  LoadExternalPrograms();
  BuildPopupProgramList(Loaded(3, 0, 1));
  ASSERT_EQ(MainState().PopupProgramList.Count(), kMaxPopupPrograms);
  EXPECT_EQ(MainState().PopupProgramList.at(15).Label, "P15");
}

// The path and quoting options leave the argument as it is: a name with blanks, quotes and a
// semicolon arrives as one unchanged argument, so nothing in it can be split off or read as a
// command.
TEST(ExternalProgramStart, TheFileIsOneArgument) {
  PopupProgram entry;
  entry.ExecutablePath = "/opt/my tools/edit";
  entry.Options = kQuotedFilePath | kShortFilePath | kShortProgramPath;
  const std::string file = "/home/u/My \"best\" rose; rm -rf.pat";
  const ProgramStart start = ProgramStartOf(entry, file);
  EXPECT_EQ(start.Program, "/opt/my tools/edit");
  ASSERT_EQ(start.Arguments.size(), 1u);
  EXPECT_EQ(start.Arguments[0], file);
  EXPECT_FALSE(start.MinimizeFirst);
  entry.Options = kMinimizeOnStart;
  EXPECT_TRUE(ProgramStartOf(entry, file).MinimizeFirst);
  // A name that starts with a dash would look like an option to the started program, so "./" is
  // put before it.
  EXPECT_EQ(ProgramStartOf(entry, "-rose.pat").Arguments[0], "./-rose.pat");
}

}  // namespace
