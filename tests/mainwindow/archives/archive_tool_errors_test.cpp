// What the archive tool says of an extraction that went wrong, read from
// its error output and output as 7z (7-Zip 26 of Debian's p7zip-full) writes
// them: the members it names with a wrong password or the system's reason,
// or as damaged, the one it was writing when a write failed without a name,
// and an archive it could not open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/archive_tool_errors.h"

namespace {

// The expected names below are what follows this folder and a slash:
// "/w/4242/.unpack-Ab12Cd/Deeper/ROSE.PAT" is the member "Deeper/ROSE.PAT". The cases spell the
// path out in their error text, so a change here has to be made there too.
constexpr char kStaging[] = "/w/4242/.unpack-Ab12Cd";
// Also written into the header Begun() makes and into the case of the archive that is gone.
constexpr char kArchive[] = "/w/set.zip";

// The output of -bsp1 -bb1: each file begun after the progress rewritten
// with backspaces.
std::string Begun(const std::vector<std::string>& names) {
  std::string output =
      "\n7-Zip [64] 26.02 : Copyright (c) 1999-2026 Igor Pavlov : 2026-06-25\n\nScanning the drive for archives:\n"
      "1 file, 200291 bytes (196 KiB)\n\nExtracting archive: /w/set.zip\n--\nPath = /w/set.zip\nType = zip\n\n";
  // "  0%" is four characters: four backspaces, four spaces and four backspaces more wipe it. So
  // "- name" stands at the line's start only once the backspaces are applied, not in the raw
  // bytes.
  for (const std::string& name : names) output += "  0%\b\b\b\b    \b\b\b\b- " + name + "\n";
  // The output ends inside a progress report with no line end, as when the tool stops midway; this
  // rest must not be taken for one more file.
  return output + " 99% 1\b\b\b\b\b\b      \b\b\b\b\b\b";
}

// The last three fields have defaults, so a case may end after its members. Fields are filled by
// position: a case that sets not_whole has to write out the 0 and the false before it.
struct ToolSaid {
  const char* name;
  std::string errors;
  std::string output;
  std::vector<ToolMemberError> members;
  int archive_error = 0;
  bool stopped = false;
  std::vector<std::string> not_whole = {};
};

bool SameMember(const ToolMemberError& a, const ToolMemberError& b) {
  return a.Name == b.Name && a.WrongPassword == b.WrongPassword && a.Error == b.Error;
}

// An error without a name goes to the last file begun: errno=28 after A/ROSE.PAT and BIG.DST is
// BIG.DST's. With no file begun, the number becomes the archive's error instead, as the 5 does.
TEST(ToolExtractionReport, ReadsWhatTheToolSaid) {
  // Edge cases worth keeping: ".unpack-Ab12CdX" only shares its first letters with the staging
  // folder, and the folder's own path leaves an empty name, so neither gives a member. In "a :
  // b.pat" the name keeps its separator.
  const ToolSaid cases[] = {
      {"a ZIP with a wrong password",
       "ERROR: Wrong password : BIG.DST\nERROR: Wrong password : A/ROSE.PAT\n",
       Begun({"BIG.DST", "A/ROSE.PAT"}),
       {{"BIG.DST", true, 0}, {"A/ROSE.PAT", true, 0}}},
      {"a 7Z with a wrong password",
       "ERROR: Data Error in encrypted file. Wrong password? : BIG.DST\n",
       Begun({"BIG.DST"}),
       {{"BIG.DST", true, 0}}},
      {"a write past the file size limit, told without a name",
       "\nERROR: errno=27 : File too large\n",
       Begun({"BIG.DST"}),
       {{"BIG.DST", false, 27}},
       0,
       true},
      {"a full disk, told without a name",
       "\n\nSystem ERROR:\nerrno=28 : No space left on device\n",
       Begun({"A/ROSE.PAT", "BIG.DST"}),
       {{"BIG.DST", false, 28}},
       0,
       true},
      {"a path too long, named by its path",
       "ERROR: Cannot open output file : errno=36 : File name too long : /w/4242/.unpack-Ab12Cd/Deeper/ROSE.PAT\n",
       Begun({"a.pat"}),
       {{"Deeper/ROSE.PAT", false, 36}}},
      {"the message on the line after",
       "ERROR:\r\nCannot open output file : errno=13 : Permission denied : /w/4242/.unpack-Ab12Cd/a.pat\r\n",
       Begun({}),
       {{"a.pat", false, 13}}},
      {"an archive that is gone",
       "\nERROR: errno=2 : No such file or directory\n/w/set.zip\n\n\n\nSystem ERROR:\nerrno=2 : No such file or directory\n",
       Begun({}),
       {},
       2},
      {"a system error before any file",
       "System ERROR:\nerrno=5 : Input/output error\n",
       Begun({}),
       {},
       5},
      {"a ZIP member a wrong password passed the check of",
       "ERROR: CRC Failed in encrypted file. Wrong password? : A/ROSE.PAT\nERROR: Wrong password : Tree.dst\n",
       Begun({"A/ROSE.PAT", "Tree.dst"}),
       {{"A/ROSE.PAT", true, 0}, {"Tree.dst", true, 0}}},
      {"damage is no reason it tells, but the members are not whole",
       "ERROR: CRC Failed : a.pat\nERROR: Data Error : b.pat\nERROR: Unexpected end of data : c.pat\n"
       "ERROR: Unavailable data : d.pat\nERROR: Unsupported Method : e.pat\nERROR: CRC Failed : a.pat\n"
       "ERROR: CRC Failed: f.pat\nERROR: Headers Error : g.pat\n",
       Begun({"a.pat"}),
       {},
       0,
       false,
       {"a.pat", "b.pat", "c.pat", "d.pat", "e.pat"}},
      {"a name holding the separator", "ERROR: Wrong password : a : b.pat\n", "", {{"a : b.pat", true, 0}}},
      {"a path outside the staging folder",
       "ERROR: Cannot open output file : errno=13 : Permission denied : /w/4242/.unpack-Ab12CdX/a.pat\n"
       "ERROR: Cannot open output file : errno=13 : Permission denied : /w/4242/.unpack-Ab12Cd/\n",
       Begun({}),
       {}},
      {"each member once, the first reason kept",
       "ERROR: Wrong password : a.pat\nERROR: Wrong password : a.pat\n\nSystem ERROR:\nerrno=28 : No space left on device\n",
       Begun({"a.pat"}),
       {{"a.pat", true, 0}},
       0,
       true},
      {"nothing said", "", Begun({"a.pat"}), {}},
  };
  for (const ToolSaid& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolExtractionReport report = ReadToolExtractionReport(c.errors, c.output, kStaging, kArchive);
    // Fatal, because the loop indexes report.Members by the expected count; a mismatch also ends
    // the cases after it.
    ASSERT_EQ(report.Members.size(), c.members.size());
    for (std::size_t i = 0; i < c.members.size(); ++i) {
      EXPECT_TRUE(SameMember(report.Members[i], c.members[i]))
          << report.Members[i].Name << " " << report.Members[i].WrongPassword << " " << report.Members[i].Error;
    }
    // Damaged members stand here in the order first told: a.pat is named twice and listed once.
    // "CRC Failed: f.pat", with no space before the colon, and a headers error add nothing.
    EXPECT_EQ(report.NotWhole, c.not_whole);
    EXPECT_EQ(report.ArchiveError, c.archive_error);
    // True where a nameless system error came after a file had begun, even if that member keeps an
    // earlier reason: a.pat stays a wrong password although errno=28 follows.
    EXPECT_EQ(report.Stopped, c.stopped);
  }
}

// The last name counts even when it adds no new entry: a, b, a gives a.pat. Damage counts as well,
// so b.pat is the answer after a CRC error.
TEST(ToolExtractionReport, TellsTheLastMemberAnErrorNamed) {
  const struct {
    const char* errors;
    const char* last;
  } cases[] = {
      {"ERROR: Wrong password : a.pat\nERROR: CRC Failed : b.pat\nERROR: Wrong password : a.pat\n", "a.pat"},
      {"ERROR: Wrong password : a.pat\nERROR: CRC Failed : b.pat\n", "b.pat"},
      {"ERROR: Cannot open output file : errno=13 : Permission denied : /w/4242/.unpack-Ab12Cd/c.pat\n", "c.pat"},
      {"ERROR: CRC Failed : b.pat\n\nSystem ERROR:\nerrno=28 : No space left on device\n", "d.pat"},
      {"ERROR: Headers Error : b.pat\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.errors);
    // No error text holds d.pat; it can come only from the output, as the last file begun when the
    // nameless errno=28 is read. A headers error names nobody and leaves this empty.
    EXPECT_EQ(ReadToolExtractionReport(c.errors, Begun({"b.pat", "d.pat"}), kStaging, kArchive).LastNamed, c.last);
  }
}

// Just the first "- " is the tool's mark, so "- - odd.pat" is the file "- odd.pat", and a per cent
// sign inside a name is no progress. The appended line has no progress before it and ends in a
// carriage return, which is not part of the name.
TEST(ToolExtractionReport, TheFilesBegunAreReadFromTheOutput) {
  const ToolExtractionReport report =
      ReadToolExtractionReport("", Begun({"A/ROSE.PAT", "- odd.pat", "50% off.pat"}) + "\r\n- last.pat\r\n", kStaging,
                               kArchive);
  EXPECT_EQ(report.Begun, (std::vector<std::string>{"A/ROSE.PAT", "- odd.pat", "50% off.pat", "last.pat"}));
  EXPECT_EQ(LastBegunMember(report), "last.pat");
  // With nothing begun the answer is an empty name, so a caller needs no check of its own for an
  // empty list.
  EXPECT_EQ(LastBegunMember(ReadToolExtractionReport("", "", kStaging, kArchive)), "");
}

}  // namespace
