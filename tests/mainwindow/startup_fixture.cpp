/*
 * Gives each start-up test a temporary program folder and a clean set of program-wide values.
 * Set-up resets those values, lays out the folders and then installs the recording message port
 * and the fake printer backend; tear-down takes both out again and resets once more. The
 * started-window variant runs a whole start-up on top of this and forgets what was recorded. The
 * other functions write the floss tables and charts that tests feed to the program, in the byte
 * layout its readers expect.
 */
#include "startup_fixture.h"

#include "drawing/sewing_state.h"
#include <fstream>
#include "base/home_account.h"
#include "base/replacement/replacement_journal.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "mainwindow/work_folders.h"
#include "model/export_state.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "printing/printer_backend.h"
#include "printing/printer_lists.h"
#include "services/dialog_state.h"
#include "services/favorite_folders.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "services/window_effects.h"

namespace fs = std::filesystem;

// The lock is let go because a test may start the program twice over the same work root: with the
// same process id the second start asks for the same folder. Assigning a whole new object returns
// every field to its default, so a new field needs no line here.
void ResetProgramState() {
  ReleaseInstanceLock();
  MainState() = MainWindowState{};
  Setting() = Settings{};
  FlossTables() = FlossTableState{};
  Languages() = LanguageTextState{};
  WindowEffects() = WindowEffectsState{};
  Dialog() = DialogState{};
  Sewing() = SewingState{};
  ExportRun() = ExportRunState{};
  UpdateCheck() = UpdateCheckState{};
  FavoriteFolders() = FavoriteFolderState{};
  ApplicationHelpFile().clear();
  SetReplacementJournalFolder("");
  NoteHomeAccount("");
}

void StartupTest::SetUp() {
  ResetProgramState();
  fs::create_directories(ProgramDir() / "Languages");
  fs::create_directories(ProgramDir() / "Samples");
  fs::create_directories(UserData());
  fs::copy_file(SourceFolder() / "resources/Languages/English.lng", ProgramDir() / "Languages/English.lng");
  // The messages also enter the fake window's list of calls, which lets a test compare their order
  // with the window's steps.
  messages_ = std::make_unique<RecordingMessages>(window_);
  SetMessagePort(messages_.get());
  printers_.Printers.push_back(FakePrinter{"Office"});
  SetPrinterBackend(&printers_);
}

// The port and the backend are pointers to members of this fixture, so they must be withdrawn
// before it is destroyed. The printer list is not part of ResetProgramState and is emptied here.
void StartupTest::TearDown() {
  SetMessagePort(nullptr);
  SetPrinterBackend(nullptr);
  PrinterList() = PlainList{};
  ResetProgramState();
}

void StartedWindowTest::SetUp() {
  StartupTest::SetUp();
  WriteDmcTables();
  RunStartup(window_, Inputs());
  // A failed assertion here keeps the test body from running on a window that never became ready.
  ASSERT_TRUE(MainState().MainWindowReady);
  window_.calls.clear();
  window_.process_events_count = 0;
  messages_->shown.clear();
}

// The fixed process id makes the work folder predictable: 4242 under the work root.
StartupInputs StartupTest::Inputs(const std::string& argument) const {
  StartupInputs inputs;
  inputs.Folders.ProgramFolder = ProgramDir().string();
  inputs.Folders.UserDataRoot = UserData().string();
  inputs.Folders.DocumentsFolder = (temp_.Path() / "documents").string();
  inputs.Folders.WorkRoot = WorkRoot().string();
  inputs.Folders.SevenZipProgram = "/usr/bin/7z";
  inputs.CommandLineArgument = argument;
  inputs.CurrentFolder = temp_.Path().string();
  inputs.ProcessId = 4242;
  return inputs;
}

void StartupTest::WriteDmcTables() const {
  fs::create_directories(Floss());
  struct Thread {
    const char* number;
    Color rgb;
  };
  // Colour order: 310 (0), E1 (0x10), Ecru (0x200), 8192 (0x3000),
  // B5200 (0x40000), Blanc (0xFFFFFF).
  const Thread threads[] = {{"Blanc", 0xFFFFFF}, {"310", 0}, {"8192", 0x3000},
                            {"E1", 0x10},        {"Ecru", 0x200}, {"B5200", 0x40000}};
  ByteBuilder table;
  table.I16(6).I16(6).I16(2).I16(1).Text16("skipped").I16(7).I16(8);
  // A record is five 32-bit values with the colour second, the thread number as text, and three
  // bytes.
  for (const Thread& thread : threads) {
    table.I32(1).I32(thread.rgb).I32(2).I32(3).I32(4).Text16(thread.number).U8('a').U8('b').U8('c');
  }
  table.WriteTo((Floss() / "DmcFls1.tbl").string());
  ByteBuilder names;
  names.I16(7);
  names.I16(2).Text8("White");
  names.I16(3).Text8("Bright White");
  names.I16(999).Text8("Nobody");  // not in the table: skipped
  names.I16(4).Text8("Ecru");
  names.I16(8193).Text8("Light Effects One");
  names.I16(8192).Text8("Eight One Nine Two");
  names.I16(310).Text8("Black");
  names.WriteTo((Floss() / "DmcFls2.tbl").string());
  ByteBuilder().I16(466).WriteTo((Floss() / "DmcFls3.tbl").string());
}

std::string SmallChartBytes(int width) {
  ModelBuilder b;
  b.Chart(width, 6).AddColor(1, "DMC", "310", 0);
  // The row cycles through the six of the chart: column 1 is in row 2, column 5 in row 6, column 6
  // in row 1.
  for (int x = 1; x <= width; ++x) b.Full(x, 1 + x % 6, 1);
  return EncodeUxs(b.Build(), uxs::kModeOwnDesign);
}

void ZipOfCharts(const std::filesystem::path& archive, const std::filesystem::path& source,
                 const std::vector<std::string>& names, int width) {
  std::filesystem::create_directories(archive.parent_path());
  std::filesystem::create_directories(source);
  std::vector<std::string> command = {"7z", "a", "-bd", "-tzip", "--", archive.string()};
  for (const std::string& name : names) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the archiver reads it.
    std::ofstream(source / name, std::ios::binary) << SmallChartBytes(width);
    command.push_back((source / name).string());
  }
  const ProgramResult made = RunProgram(command);
  ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;
}
