#pragma once
// The external programs the file list's popup menu offers: External.txt in
// the settings folder says which programs exist, where, which formats each
// takes and how it is labelled; Tolvarenne2.dat in the data folder holds the
// user's option flags per program (services/external_program_options.h).
// The table is read once per run, the offered list is rebuilt at every
// opening of the menu, and a chosen program is started on the selected file
// from an argument list, never through a shell.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/main_state.h"
#include "model/pattern_model.h"

// The popup menu offers at most this many programs.
inline constexpr int kMaxPopupPrograms = 15;

// A code list of External.txt's FILTYP, FILSUB or FILVER: "18,5" gives
// "\18\05\" (each item right-aligned in two characters, "0"-filled, a longer
// item keeping its last two); "" stays "".
std::string CodeListOf(std::string_view value);
// One item in the same form: "7" gives "07".
std::string CodeKeyOf(std::string_view item);
// The key of a file version: its shortest decimal form as a code item (7
// gives "07", 8.5 gives ".5").
std::string VersionKeyOf(float version);

// The records of External.txt's text (already in UTF-8), in file order, with
// folders ending in '/' and version labels cleared of their label. Reads
// whole lines of any length; REG look-ups go through ReadRegistryOrIni.
std::vector<ExternalProgram> ParseExternalPrograms(std::string_view text);

// LoadExternalPrograms: reads SettingsFolder/External.txt into
// ExternalProgramTable, then the options file ExternalProgramsPath, unless
// the table holds programs already. Nothing (and no message) when the file
// is missing; a file without programs is read again next time.
void LoadExternalPrograms();

// Whether a program takes a file of this family, sub-format and version key.
bool ProgramFits(const ExternalProgram& program, const std::string& family_key, const std::string& variant_key,
                 const std::string& version_key);

// BuildPopupProgramList: the programs of the table that fit the loaded
// pattern, one entry per executable name of EXEFIL found in EXEFLD, at most
// kMaxPopupPrograms.
void BuildPopupProgramList(const PatternModel& pattern);

// How a program is started on a file: the program and one argument, the
// file, which never begins with "-" (a relative name gets "./" in front) so
// that no program takes it for an option. Flag 8 minimises the main window
// first; flags 1, 2 and 4 only shape a command line, which is not made here.
struct ProgramStart {
  std::string Program;
  std::vector<std::string> Arguments;
  bool MinimizeFirst = false;
};
ProgramStart ProgramStartOf(const PopupProgram& entry, const std::string& file);
