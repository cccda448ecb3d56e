/*
 * Builds the main window's controls in code and implements the interfaces through which the rest
 * of the program reaches the window. The constructor creates the controls, FormLoad registers the
 * window at the service ports and runs the startup, and the destructor withdraws the ports that
 * still point here. Button clicks go through RunCommand to the shared dispatcher, which works back
 * through small methods that show, move or caption controls. While a run holds the window, keys
 * and list choices are refused, controls are dimmed, and run_selects_ marks the selections the run
 * makes itself. Positions are kept in twips.
 */
#include "mainwindow/forms/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QThread>
#include <QUrl>
#include <utility>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/forms/export_panel_form.h"
#include "commands/forms/options_panel_form.h"
#include "commands/forms/print_panel_form.h"
#include "commands/options_panel.h"
#include "drawing/grid_lines.h"
#include "formats/pattern_loader.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "mainwindow/heartbeat_timer.h"
#include "mainwindow/archives.h"
#include "mainwindow/forms/main_form_archives.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/quit_command.h"
#include "mainwindow/side_panels.h"
#include "model/pattern_model.h"
#include "mainwindow/window_events.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/render/symbol_fonts.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/cover_key_guard.h"
#include "platform/widgets/desktop_opener.h"
#include "platform/widgets/download_folder.h"
#include "platform/widgets/waiting_input.h"
#include "services/busy_port.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/test_menu_dialog.h"
#include "services/forms/twips_geometry.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "services/update_check.h"

namespace {

constexpr int kUpdatePanel = 7;

// A modifier pressed alone is the first half of a combination such as Alt and a letter, so
// keyPressEvent must not answer it with a refusal.
bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock;
}

// Writes a text key as four upper-case hex digits, the form used in Tags: 26 becomes "001A".
QString KeyTag(std::uint16_t key) { return QStringLiteral("%1").arg(key, 4, 16, QLatin1Char('0')).toUpper(); }

// Uses a fixed 15 twips per pixel, so 1920 pixels become 28800 twips.
std::int32_t PixelsToTwips(int pixels) { return static_cast<std::int32_t>(pixels) * 15; }

}  // namespace

// The ports are not set here but in FormLoad, so until then other code cannot reach this window
// through them. The browser is made after CreateControls and so receives a form that already has
// its controls.
MainForm::MainForm() : Form(nullptr) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("Main"));
  setFont(InterfaceFont());
  // The user sizes the window: its limits come with the window watch.
  ResizeOuterTwips(*this, kDesignWidth, kDesignHeight);
  CreateControls();
  browser_ = new MainFormBrowser(*this);
  InstallPopupAndFullScreen();
}

// Each port is cleared after checking that it still points at this window or its members; one that
// has since been given to another object is left alone.
MainForm::~MainForm() {
  if (&MainWindow() == this) SetMainWindowPort(nullptr);
  if (&Desktop() == this) SetDesktopPort(nullptr);
  if (StatusLine() == this) SetStatusLinePort(nullptr);
  if (&UpdatePanel() == this) SetUpdatePort(nullptr);
  if (&LoaderWindow() == this) SetLoaderWindowPort(nullptr);
  // Archives: the archive tool serves the loader while the window lives.
  if (&Archives() == &InstalledArchiveTool()) SetArchivePort(nullptr);
  // Done without a check: the page made in FormLoad works on this window, so the tool must let go
  // of it before the controls disappear.
  InstalledArchiveTool().SetBrowsingPage(nullptr);
  if (&GlyphTest() == &glyph_test_) SetGlyphTestPort(nullptr);
  if (&SewingClock() == &sewing_clock_) SetSewingClockPort(nullptr);
  if (&SewingOverlay() == &sewing_overlay_) SetSewingOverlayPort(nullptr);
  RemovePrintWindow();
}

// The index is the command number as well as the slot in cBtn, and it gives the object its name.
// An index beyond the array makes at() throw.
QPushButton* MainForm::MakeButton(int index, const char* tag, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(IndexedName("cBtn", index));
  if (tag != nullptr) SetControlTag(*button, tag);
  cBtn.at(static_cast<std::size_t>(index)) = button;
  return button;
}

// Clicks on the label go to what lies beneath it, so a caption does not block its parent.
QLabel* MainForm::MakeLabel(const QString& name, const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  LetClicksThrough(*label);
  return label;
}

// Qt stacks later siblings above earlier ones and takes the tab order from the order of creation,
// so moving a block here changes both. The positions are those of the design size; ApplyLayout
// replaces many of them once the real size is known.
void MainForm::CreateControls() {
  namespace tk = text_key;
  // Tags carry text keys as hex text. Skinning turns them into captions, which is why many buttons
  // below start with an empty text.
  const auto key_tag = [](std::uint16_t key) { return FromQString(KeyTag(key)); };

  // The browsing page.
  eD0Lgd[0] = MakeLabel(IndexedName("eD0Lgd", 0), QStringLiteral("Source drive and folder"), this);
  SetTwipsGeometry(*eD0Lgd[0], 150, 60, 2550, 195);
  SetTwipsGeometry(*MakeButton(33, nullptr, QStringLiteral("\u25BC"), this), 2760, 45, 240, 240);
  SetTwipsGeometry(*MakeButton(19, nullptr, QStringLiteral("&Select"), this), 3030, 45, 975, 240);
  cD0Drv = new DriveListBox(this);
  cD0Drv->setObjectName(QStringLiteral("cD0Drv"));
  SetTwipsGeometry(*cD0Drv, 150, 300, 3885, 315);
  cD0Dir = new FolderListBox(this);
  cD0Dir->setObjectName(QStringLiteral("cD0Dir"));
  SetTwipsGeometry(*cD0Dir, 150, 705, 3885, 1215);
  cD0Dir->PairWith(*cD0Drv);
  SetTwipsGeometry(*MakeButton(31, nullptr, QStringLiteral("&Stitch files"), this), 150, 1980, 1200, 255);
  QPushButton* previous = MakeButton(11, nullptr, QString(), this);
  SetControlTag(*previous, key_tag(tk::kPreviousFolderCaption));
  SetTwipsGeometry(*previous, 1500, 1980, 1500, 255);
  previous->hide();
  eD0Lgd[5] = MakeLabel(IndexedName("eD0Lgd", 5), QStringLiteral("Versions"), this);
  SetTwipsGeometry(*eD0Lgd[5], 3075, 2025, 960, 195);
  cD0Fil = new FileListBox(this);
  cD0Fil->setObjectName(QStringLiteral("cD0Fil"));
  SetTwipsGeometry(*cD0Fil, 150, 2265, 3885, 1845);
  cD0Ver = new RowListBox(this);
  cD0Ver->setObjectName(QStringLiteral("cD0Ver"));
  SetTwipsGeometry(*cD0Ver, 3030, 2265, 1005, 1845);
  eD0Lgd[2] = MakeLabel(IndexedName("eD0Lgd", 2), QStringLiteral("Embedded files"), this);
  SetTwipsGeometry(*eD0Lgd[2], 150, kDesignHeight - 2415, 3885, 195);
  cD0Lib = new QListWidget(this);
  cD0Lib->setObjectName(QStringLiteral("cD0Lib"));
  SetTwipsGeometry(*cD0Lib, 150, kDesignHeight - 2175, 3885, 1230);

  // The preview with its caption and information lines.
  const float preview_width = kDesignWidth - 4560;
  const float preview_height = kDesignHeight - 1695;
  eD0Lgd[3] = MakeLabel(IndexedName("eD0Lgd", 3), QString(), this);
  SetTwipsGeometry(*eD0Lgd[3], 4260, 60, preview_width, 195);
  cD0Prv = new PictureBox(this);
  cD0Prv->setObjectName(QStringLiteral("cD0Prv"));
  SetTwipsGeometry(*cD0Prv, 4260, 300, preview_width, preview_height);
  eD0Lgd[4] = MakeLabel(IndexedName("eD0Lgd", 4), QString(), this);
  // The information line starts exactly where the preview ends, 300 plus its height; ApplyLayout
  // keeps the same rule.
  SetTwipsGeometry(*eD0Lgd[4], 4260, 300 + preview_height, preview_width, 390);
  eD0Lgd[1] = MakeLabel(IndexedName("eD0Lgd", 1), QString(), this);
  eD0Lgd[1]->hide();
  // A child of the preview, so it hides with the preview and its position counts from the
  // preview's corner.
  QPushButton* open = MakeButton(25, nullptr, QStringLiteral("&Open"), cD0Prv);
  open->hide();
  cD0Shp = new QWidget(cD0Prv);
  cD0Shp->setObjectName(QStringLiteral("cD0Shp"));
  cD0Shp->hide();
  cD0Shl = MakeLabel(QStringLiteral("cD0Shl"), QString(), cD0Prv);
  cD0Shl->hide();

  // The sewing bar: turns and mirrors, Sew, the speed.
  cD0Sew = new PictureBox(this);
  cD0Sew->setObjectName(QStringLiteral("cD0Sew"));
  SetTwipsGeometry(*cD0Sew, 4260, 300, 2790, 285);
  const std::array<QString, 4> turn_captions{QStringLiteral("\u21B6"), QStringLiteral("\u21B7"),
                                             QStringLiteral("\u2194"), QStringLiteral("\u2195")};
  // Commands 21 to 24 stand side by side, each 240 wide: i = 2 gives command 23 at 480. The four
  // end at 960, where the Sew button begins.
  for (int i = 0; i < 4; ++i) {
    SetTwipsGeometry(*MakeButton(21 + i, nullptr, turn_captions[static_cast<std::size_t>(i)], cD0Sew), 240.0 * i, 15,
                     240, 255);
  }
  QPushButton* sew = MakeButton(20, nullptr, QString(), cD0Sew);
  SetControlTag(*sew, key_tag(tk::kSewCaption));
  SetTwipsGeometry(*sew, 960, 15, 855, 255);
  cD0Spd = new QScrollBar(Qt::Horizontal, cD0Sew);
  cD0Spd->setObjectName(QStringLiteral("cD0Spd"));
  cD0Spd->setRange(1, 8);
  SetTwipsGeometry(*cD0Spd, 1875, 15, 855, 255);
  cD0Sew->hide();

  // The command row.
  const float row = kDesignHeight - 840;
  // Left edges in the command row. The last two entries are measured from the right edge of the
  // design width, and ApplyLayout likewise gives them their own left positions when the window
  // grows.
  const struct {
    int index;
    std::uint16_t key;
    float left;
    float width;
  } commands[] = {{2, tk::kExportCaption, 150, 900},   {4, tk::kPaletteCaption, 1185, 900},
                  {8, tk::kNotesCaption, 2220, 900},    {9, tk::kPrintCaption, 3255, 900},
                  {14, tk::kSearchCaption, 4290, 900},  {10, tk::kOptionsCaption, 5330, 1650},
                  {1, tk::kInformationCaption, kDesignWidth - 2505, 1200},
                  {0, tk::kQuitCaption, kDesignWidth - 1170, 900}};
  for (const auto& command : commands) {
    QPushButton* button = MakeButton(command.index, nullptr, QString(), this);
    SetControlTag(*button, key_tag(command.key) + "+");
    SetTwipsGeometry(*button, command.left, row, command.width, 330);
  }
  // Export, palette, notes and print start disabled; SetCommandEnabled can switch them on later.
  for (int index : {2, 4, 8, 9}) cBtn[static_cast<std::size_t>(index)]->setEnabled(false);

  // The thumbnail sheet.
  cD0Thmb = new ThumbnailSheetBox(this);
  cD0Thmb->setObjectName(QStringLiteral("cD0Thmb"));
  MakeButton(32, nullptr, QStringLiteral("+"), cD0Thmb);
  cD0ThmbSc = new QScrollBar(Qt::Vertical, cD0Thmb);
  cD0ThmbSc->setObjectName(QStringLiteral("cD0ThmbSc"));
  cD0Thmb->hide();
  // Keys and clicks made while the window is laid out wait until the layout
  // has run. Made before the sheet's guard, which so sees an Alt letter
  // first.
  waiting_input_ =
      new WaitingInput(*this, [] { return LayoutHoldsTheKeys(); }, [this] { return keys_home_->Control(); });
  new CoverKeyGuard(*cD0Thmb);

  // The side panels: their contents come with their commands. The More
  // buttons sit at the foot of the narrow part.
  const char* panel_names[] = {"imD1Exp", "imD2Pal", "imD3Not", "imD4Opt",
                               "imD5Prn", "imD6Src", "imD7Upd", "imD8Pal"};
  // Panels are numbered from 1, so slot 0 stays null and the name of panel n is at n - 1.
  for (int n = 1; n <= 8; ++n) {
    auto* panel = new PictureBox(this);
    panel->setObjectName(QLatin1String(panel_names[n - 1]));
    panel->hide();
    Panels[static_cast<std::size_t>(n)] = panel;
  }
  // Panels 3, 7 and 8 have no More button and their cSec slots stay null, so users of cSec test
  // the pointer. These buttons call MoreButtonClick directly and do not pass through RunCommand.
  for (int n : {1, 2, 4, 5, 6}) {
    auto* more = new QPushButton(QStringLiteral("&More >"), Panels[static_cast<std::size_t>(n)]);
    more->setObjectName(IndexedName("cSec", n));
    SetControlTag(*more, key_tag(tk::kMoreCaption));
    SetTwipsGeometry(*more, 3090, kDesignHeight - 1275, 1020, 330);
    cSec[static_cast<std::size_t>(n)] = more;
    connect(more, &QPushButton::clicked, this, [this, n] { MoreButtonClick(*this, n); });
  }
  // A click on the empty background of the notes or search panel gives the
  // focus to its opener.
  Panels[3]->installEventFilter(this);
  Panels[6]->installEventFilter(this);
  eD7Lgd = MakeLabel(QStringLiteral("eD7Lgd"), QString(), Panels[kUpdatePanel]);
  eD7Lgd->setAlignment(Qt::AlignCenter);
  eD7Lgd->setFont(InterfaceFont(13.5));
  eD7Lgd->setWordWrap(true);

  // The hidden work controls.
  cD0Prn = new PictureBox(this);
  cD0Prn->setObjectName(QStringLiteral("cD0Prn"));
  cD0Prn->hide();
  cD0Bkg = new PictureBox(this);
  cD0Bkg->setObjectName(QStringLiteral("cD0Bkg"));
  cD0Bkg->hide();
  for (int i = 0; i < 3; ++i) {
    XFerPic[static_cast<std::size_t>(i)] = new PictureBox(this);
    XFerPic[static_cast<std::size_t>(i)]->setObjectName(IndexedName("XFerPic", i));
    XFerPic[static_cast<std::size_t>(i)]->hide();
  }
  XFerLS = new QListWidget(this);
  XFerLS->setObjectName(QStringLiteral("XFerLS"));
  // Rows of this list come out in text order whatever the order of adding, while XFerLN below
  // keeps the order of insertion.
  XFerLS->setSortingEnabled(true);
  XFerLS->hide();
  XFerLN = new QListWidget(this);
  XFerLN->setObjectName(QStringLiteral("XFerLN"));
  XFerLN->hide();
  cD0Tim = new QTimer(this);
  cD0Tim->setObjectName(QStringLiteral("cD0Tim"));
  // Ticks every 10 milliseconds once started; EnableTimer starts and stops it.
  cD0Tim->setInterval(10);
  thumbnails_ = std::make_unique<MainFormThumbnails>(*this);
  // Made before the dimmer, which takes a reference to it.
  keys_home_ = new KeysHome(*this);
  run_dimmer_ = new ControlDimmer(*keys_home_, this);
  connect(cD0Tim, &QTimer::timeout, this, [this] { RunHeartbeatTick(*thumbnails_); });

  // Connects the buttons that exist at this point. A button made later through MakeButton is not
  // reached by this loop and needs a connection of its own. The index is captured by value, so
  // each click carries its own command number.
  for (int index = 0; index < kButtonCount; ++index) {
    if (cBtn[static_cast<std::size_t>(index)] == nullptr) continue;
    connect(cBtn[static_cast<std::size_t>(index)], &QPushButton::clicked, this,
            [this, index] { RunCommand(static_cast<std::int16_t>(index)); });
  }
  ConnectCommandControls();
  // Main.cD0Lib_Click: a member chosen in the list is read and shown; while
  // a run holds the window the choice is refused and the row goes back.
  connect(cD0Lib, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item, QListWidgetItem* before) {
    // There is no current item after the list is emptied, and EventsMuted marks changes that are
    // not the user's choice.
    if (item == nullptr || MainState().EventsMuted) return;
    // SelectMemberForRun sets run_selects_, so a choice made by the run itself skips the refusal
    // and its message.
    if (!run_selects_ && RefusedForRun(RefusedInput::kOther)) {
      // Without the blocker, putting the row back would enter this handler again.
      const QSignalBlocker quiet(cD0Lib);
      cD0Lib->setCurrentItem(before);
      return;
    }
    // The number stored with the row by ShowMemberList identifies the member, not the row's
    // position in the list.
    LoadLibraryMember(Pattern(), item->data(Qt::UserRole).toInt());
  });

  CreateDisplayControls();
  // The panel forms take controls by reference, so they follow the loops that make the panels and
  // the More buttons.
  OptionsForm = new OptionsPanelForm(*this, *Panels[4], *cBtn[10], cSec[4]);
  CreatePaletteControls();
  SearchForm = new SearchPanelForm(*this);
  InstallExportPanel();
  InstallPrintPanel();

  // The names under which SetToolTip finds its controls. The map copies the pointers, so it is
  // filled after the buttons have been made.
  tooltip_controls_ = {{"cD0Prv", cD0Prv},   {"cBtn(21)", cBtn[21]}, {"cBtn(22)", cBtn[22]},
                       {"cBtn(23)", cBtn[23]}, {"cBtn(24)", cBtn[24]}, {"cBtn(32)", cBtn[32]}};
}

// The ports are set before RunStartup, so that code running during the startup already finds the
// window and its services behind them.
void MainForm::FormLoad(const StartupInputs& inputs) {
  SetMainWindowPort(this);
  SetDesktopPort(this);
  SetStatusLinePort(this);
  SetUpdatePort(this);
  SetLoaderWindowPort(this);
  SetArchivePort(&InstalledArchiveTool());  // archives
  InstalledArchiveTool().SetBrowsingPage(new MainFormArchives(*this));
  SetGlyphTestPort(&glyph_test_);
  // Sewing: without the clock's event pump a stitch-out could be neither
  // watched nor stopped.
  SetSewingClockPort(&sewing_clock_);
  SetSewingOverlayPort(&sewing_overlay_);
  InstallPrintWindow();
  // From here on resizeEvent runs the layout; resize events before this pass without one.
  loading_ = true;
  RunStartup(*this, inputs);
}

// Turns a Qt key into the key code FormKeyDown expects. F1 is 112, so F5 becomes 112 + 4 = 116;
// letters and digits already have the same value in Qt. Other keys give 0.
int MainForm::KeyCode(int qt_key) {
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return 112 + (qt_key - Qt::Key_F1);
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return qt_key;
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return qt_key;
  return 0;
}

// Packs the modifiers into bits: Shift 1, Control 2, Alt 4. Control with Shift gives 3.
int MainForm::ShiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

// The call below toggles the watch on the window. The limits are kept because Unload calls the
// same function with the same values to take the watch off again.
void MainForm::InstallWindowProcedure(float min_width, float min_height) {
  min_track_width_ = min_width;
  min_track_height_ = min_height;
  ToggleWindowSubclass(*this, min_width, min_height);
}

void MainForm::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

// The panels all lie at the window's corner, one over the other. ApplyLayout later changes their
// heights and leaves the widths alone.
void MainForm::PlaceSidePanels() {
  // A panel keeps its width while closed; the update panel is as wide as the window.
  const float client_width = static_cast<float>(GetClientWidth(*this, true));
  for (int n = 1; n <= 8; ++n) {
    PictureBox& panel = *Panels[static_cast<std::size_t>(n)];
    MoveTwips(panel, 0, 0);
    ResizeTwips(panel, n == kUpdatePanel ? client_width : kNarrowPanelWidth, HeightTwips(*this) - 885);
  }
}

void MainForm::PublishControls() { SkinWidgets().PreviewPicture = cD0Prv; }

void MainForm::DesignSize(std::int32_t& width, std::int32_t& height) {
  width = kDesignWidth;
  height = kDesignHeight;
}

// Main.UpdateTextureOptions.
void MainForm::ApplyTextureOptions() { UpdateTextureOptions(*this, *OptionsForm); }

// Stored sizes are raised to the minimum, so a stored width of 6000 with a minimum of 9000 opens
// at 9000. The position is taken as stored, without a check against the screen.
void MainForm::MoveWindowToSettings() {
  const Settings& s = Setting();
  move(TwipsToPixelsX(s.WindowLeft), TwipsToPixelsY(s.WindowTop));
  ResizeOuterTwips(*this, std::max(s.WindowWidth, MainState().MinWindowWidth),
                    std::max(s.WindowHeight, MainState().MinWindowHeight));
}

// Calls the global function and not the member ApplySkin, which also preserves button captions
// during a run.
void MainForm::SkinWindow() { ::ApplySkin(*this); }

void MainForm::RegisterSymbolFonts(bool add) { ::RegisterSymbolFonts(add); }

// The region is passed as left, right, top, bottom, not as a position with a size: a preview at
// 4260 that is 8000 wide covers 4260 to 12260. The top is the fixed 300 used by the layout.
void MainForm::CopyPreviewBackground() {
  const auto left = static_cast<std::int32_t>(LeftTwips(*cD0Prv));
  CopyPictureRegion(*this, left, left + static_cast<std::int32_t>(WidthTwips(*cD0Prv)), 300,
                    static_cast<std::int32_t>(HeightTwips(*cD0Prv)) + 300, *cD0Prv);
  cD0Prv->update();
}

void MainForm::ShowWindow(bool maximize) {
  if (maximize) {
    showMaximized();
    // Gives the maximised size a chance to arrive as a resize event before the caller goes on.
    ProcessEvents();
  }
  show();
}

void MainForm::ShowBrowsingControls(int mode) { ::ShowBrowsingControls(*this, mode); }

void MainForm::PointAtQuitButton() {
  // A click that activates the window belongs to the control under the
  // pointer: moving the pointer to Quit between its press and its release
  // would take the click away from it.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
  // The pointer alone: with the focus there, the next Space or Return would
  // end the program though the user never chose Quit.
  MovePointerToControl(*cBtn[0]);
}

void MainForm::FocusFileList() { cD0Fil->setFocus(Qt::OtherFocusReason); }

// A name that is not in the map is ignored.
void MainForm::SetToolTip(const std::string& control, const std::string& text) {
  const auto found = tooltip_controls_.find(control);
  if (found != tooltip_controls_.end()) found->second->setToolTip(ToQString(text));
}

void MainForm::EnableTimer(bool enabled) {
  if (enabled) {
    cD0Tim->start();
  } else {
    cD0Tim->stop();
  }
}

// Handlers for keys, clicks and timers may run before this returns, so a caller has to expect that
// the program's state has changed.
void MainForm::ProcessEvents() { QCoreApplication::processEvents(); }

// Schedules a repaint for the next pass of the event loop and returns before anything is painted.
void MainForm::Refresh() { update(); }

void MainForm::WaitSeconds(float seconds) { Busy().WaitSeconds(seconds); }

void MainForm::SetBusy(bool busy) { Busy().ShowBusyCursor(busy); }

// When an opener is set it takes the place of the modal dialog.
void MainForm::ShowTestMenu() {
  if (TestMenuOpener) {
    TestMenuOpener();
    return;
  }
  TestMenuDialog menu(this);
  menu.exec();
}

void MainForm::Minimize() { showMinimized(); }

// Runs once: a second toggle of the window watch would put it back on instead of removing it.
// closeEvent and resizeEvent also read unloaded_, so they neither ask the user nor lay out a
// window that is going.
void MainForm::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  cD0Tim->stop();
  ToggleWindowSubclass(*this, min_track_width_, min_track_height_);
  hide();
  // Asks the event loop to end; the code that called Unload still continues until it returns to
  // that loop.
  QCoreApplication::exit(0);
}

void MainForm::EndProgramNow() { Unload(); }

// Not every command number has a button, so numbers out of range and empty slots are ignored. The
// other button methods keep the same rule.
void MainForm::SetCommandEnabled(int command, bool enabled) {
  if (command >= 0 && command < kButtonCount && cBtn[static_cast<std::size_t>(command)] != nullptr) {
    cBtn[static_cast<std::size_t>(command)]->setEnabled(enabled);
  }
}

// The list sends its signals during setCurrentRow, so the flag is up exactly while the handlers
// run. The old value is put back instead of false, so nested calls work.
void MainForm::SelectFileForRun(int row) {
  const bool was = run_selects_;
  run_selects_ = true;
  cD0Fil->setCurrentRow(row);
  run_selects_ = was;
}

// Lets the handler of cD0Lib pass its refusal check. Choosing the row that is already current
// sends no signal and so loads nothing.
void MainForm::SelectMemberForRun(int row) {
  const bool was = run_selects_;
  run_selects_ = true;
  cD0Lib->setCurrentRow(row);
  run_selects_ = was;
}

// Dims what the user must not touch during a run and gives it back afterwards. The export and
// search forms are used here without a null test, so CreateControls must have finished.
void MainForm::HoldControlsForRun(bool held, int stop_command) {
  // Repeated calls with the same state change nothing. If the run's stop command changes from 20
  // to 9, the controls are released and dimmed anew, so that button 9 is left usable.
  if (held == run_dimmer_->Dimmed() && (!held || stop_command == run_stop_)) return;
  run_dimmer_->Release();
  run_stop_ = stop_command;
  if (!held) return;
  // The lists that would load another file or folder under the run, and
  // every command button the dispatcher refuses meanwhile, wherever it
  // sits (the bar, the browsing page, a side panel, the sewing bar): all
  // but the run's own Stop, and those of a panel the run holds whole (a
  // print run its panel), which the run gives back the moment it ends.
  std::vector<QWidget*> controls{cD0Drv, cD0Dir, cD0Fil, cD0Ver, cD0Lib};
  for (int index = 0; index < kButtonCount; ++index) {
    QPushButton* button = cBtn[static_cast<std::size_t>(index)];
    if (button == nullptr || index == stop_command || !button->parentWidget()->isEnabled()) continue;
    controls.push_back(button);
  }
  // The export panel's and the search panel's choices of what a run works from.
  for (const auto& choices : {ExportForm->ChoicesHeldByRuns(), SearchForm->ChoicesHeldByRuns()})
    controls.insert(controls.end(), choices.begin(), choices.end());
  run_dimmer_->Dim(controls);
}

// QRect::right() is the last pixel inside, hence the added 1: a width of 1920 has right() = 1919
// and gives 28800 twips. Without a screen, 1920 by 1080 is assumed.
LongRect MainForm::WorkAreaTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  return {PixelsToTwips(area.left()), PixelsToTwips(area.top()), PixelsToTwips(area.right() + 1),
          PixelsToTwips(area.bottom() + 1)};
}

// The full width of the screen, including parts such as a task bar that WorkAreaTwips leaves out.
std::int32_t MainForm::ScreenWidthTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return PixelsToTwips(screen != nullptr ? screen->geometry().width() : 1920);
}

std::int32_t MainForm::ScreenHeightTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return PixelsToTwips(screen != nullptr ? screen->geometry().height() : 1080);
}

bool MainForm::MainWindowMaximized() { return isMaximized(); }

WindowBounds MainForm::MainWindowBounds() {
  // The size as the restore at start counts it: the window manager's own
  // frame would make the window drift at every restart.
  const QRect frame = frameGeometry();
  const QSize outer = OuterPixels(*this);
  return {PixelsToTwips(frame.x()), PixelsToTwips(frame.y()), PixelsToTwips(outer.width()),
          PixelsToTwips(outer.height())};
}

// Repaints at once because a caller may be busy for a while before the event loop can paint;
// PutStatusLineText leaves the painting to the loop.
void MainForm::SetStatusText(const std::string& text) {
  PutStatusLineText(text);
  eD0Lgd[3]->repaint();
}

void MainForm::PutStatusLineText(const std::string& text) {
  // If the text is to be kept behind a refusal, the label goes on showing what it has.
  if (!KeptBehindRunRefusal(text)) eD0Lgd[3]->setText(ToQString(text));
}

std::string MainForm::ShownStatusText() { return FromQString(eD0Lgd[3]->text()); }

// The same command opens and closes the panel, so it is run just when the state differs; otherwise
// a request to show an open panel would close it.
void MainForm::ShowUpdatePanel(bool shown) {
  // Through the command, so the panel protocol runs and the buttons hide.
  if (PanelShown(kUpdatePanel) != shown) RunCommand(command_index::kUpdatePanel);
}

void MainForm::ShowProgressLine(const std::string& line) {
  eD7Lgd->setText(ToQString(line));
  // The label is fitted to the panel at each line, since the layout may have changed the panel's
  // size in between.
  eD7Lgd->setGeometry(Panels[kUpdatePanel]->rect());
  eD7Lgd->repaint();
}

void MainForm::OpenFolder(const std::string& folder) { OpenWithDesktop(QUrl::fromLocalFile(ToQString(folder))); }

std::string MainForm::DownloadFolder() { return StandardDownloadFolder(); }

void MainForm::EnablePreview(bool enabled) { cD0Prv->setEnabled(enabled); }

// Fills the list without starting a load: clearing, adding and selecting the first row would
// otherwise reach the handler of cD0Lib. An empty list leaves both the list and its label
// disabled.
void MainForm::ShowMemberList(const std::vector<MemberRow>& rows) {
  // The loader reads the first member itself.
  const QSignalBlocker quiet(cD0Lib);
  cD0Lib->clear();
  for (const MemberRow& row : rows) {
    auto* item = new QListWidgetItem(ToQString(row.Name), cD0Lib);
    item->setData(Qt::UserRole, row.ItemData);
  }
  const bool any = !rows.empty();
  cD0Lib->setEnabled(any);
  eD0Lgd[2]->setEnabled(any);
  if (any) cD0Lib->setCurrentRow(0);
}

void MainForm::SetMemberLabel(const std::string& text) {
  eD0Lgd[2]->setText(ToQString(text));
  eD0Lgd[2]->repaint();
}

void MainForm::ClearPreviewLabel() { eD0Lgd[4]->clear(); }

void MainForm::SetPreviousFolderCaption(const std::string& caption) { cBtn[11]->setText(ToQString(caption)); }

void MainForm::ShowSelectionBeforeQuestion() {
  // A press on a row makes it current, and so loads it, before the list
  // moves its highlight there.
  if (cD0Fil->currentRow() >= 0) Browser().SetSelectedFileRow(cD0Fil->currentRow());
  Browser().ClearPreview();
  Browser().ClearPatternCaption();
  // The page is gone: the one the answer leads to is drawn anew, also when
  // it is the page that stood before (No asked again).
  MainState().InfoPageMode = -1;
  update();
}

// Activations that arrive while the window is not visible are not passed on to FormActivate.
bool MainForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isVisible()) FormActivate(*this);
  return Form::event(event);
}

// QueryUnload returns true to keep the window open. Once the program is quitting or the window is
// unloaded, the question is skipped and the close is accepted.
void MainForm::closeEvent(QCloseEvent* event) {
  if (unloaded_ || MainState().Quitting) {
    event->accept();
    return;
  }
  if (QueryUnload(*this)) {
    event->ignore();
  } else {
    event->accept();
  }
}

// The base dialog would close the window on Escape; here the key goes to FormEscape and the window
// stays.
void MainForm::reject() { FormEscape(*this); }

void MainForm::keyPressEvent(QKeyEvent* event) {
  // A key that reaches the window while a run holds it (the dimmed
  // controls have none) is refused with a word; Alt and Quit's letter is
  // Quit's key. Escape stops the run that has it for its Stop.
  if (RunHoldsTheWindow() && !IsModifierKey(event->key())) {
    // If FormEscape finds nothing to stop it returns false, and Escape is then refused like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && FormEscape(*this)) {
      event->accept();
      return;
    }
    // The letter is read from the button's present caption, so it follows the language: "&Quit"
    // yields Alt+Q. A caption without a mnemonic yields an empty sequence, which matches no key.
    const bool quit = (event->modifiers() & Qt::AltModifier) &&
                      QKeySequence::mnemonic(cBtn[0]->text()) == QKeySequence(Qt::ALT | Qt::Key(event->key()));
    RefusedForRun(quit ? RefusedInput::kQuit : RefusedInput::kOther);
    event->accept();
    return;
  }
  if (FormKeyDown(*this, KeyCode(event->key()), ShiftState(event->modifiers()))) {
    event->accept();
    return;
  }
  // Keys that FormKeyDown does not take go on to the dialog; that is how Escape reaches reject()
  // outside a run.
  Form::keyPressEvent(event);
}

// The press is not swallowed: after the focus has moved, the base class decides about the event as
// usual.
bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == Panels[3]) cBtn[8]->setFocus();
    if (watched == Panels[6]) cBtn[14]->setFocus();
  }
  return Form::eventFilter(watched, event);
}

void MainForm::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  if (loading_ && !unloaded_) FormResize(*this);
}

// The layout, the panels and the dispatcher.

bool MainForm::IsMinimized() { return isMinimized(); }

bool MainForm::IsNormalState() { return !isMinimized() && !isMaximized() && !isFullScreen(); }

// Takes a snapshot of the window, its client area and the screen in twips for the layout
// calculation. Its results are carried out by MoveWindow and ApplyLayout.
void MainForm::ReadLayoutInputs(LayoutInputs& inputs) {
  const WindowBounds bounds = MainWindowBounds();
  inputs.Left = static_cast<float>(bounds.Left);
  inputs.Top = static_cast<float>(bounds.Top);
  // The outer size as ResizeOuterTwips counts it, so that a layout that
  // moves nothing also sizes nothing.
  const QSize outer = OuterPixels(*this);
  inputs.Width = PixelsToTwipsX(outer.width());
  inputs.Height = PixelsToTwipsY(outer.height());
  inputs.WorkArea = WorkAreaTwips();
  inputs.ScreenWidth = static_cast<float>(ScreenWidthTwips());
  inputs.ScreenHeight = static_cast<float>(ScreenHeightTwips());
  inputs.CaptionHeightDelta = GetCaptionHeightDelta();
  inputs.ClientWidth = static_cast<float>(GetClientWidth(*this, true));
  inputs.ClientHeight = static_cast<float>(GetClientHeight(*this, true));
  inputs.ThumbnailSheetHeight = HeightTwips(*cD0Thmb);
}

void MainForm::MoveWindow(float left, float top, float width, float height) {
  move(TwipsToPixelsX(left), TwipsToPixelsY(top));
  ResizeOuterTwips(*this, width, height);
}

void MainForm::ApplySkin() {
  // The skin gives every button the caption of its Tag. While a run holds
  // the window (a layout may come meanwhile) its Stop and the opener of the
  // panel it keeps open read what a click on them does; the language cannot
  // change before the run ends, so they keep the captions they have.
  std::vector<std::pair<QPushButton*, QString>> kept;
  if (RunHoldsTheWindow()) {
    for (QPushButton* button : cBtn) {
      if (button != nullptr) kept.emplace_back(button, button->text());
    }
  }
  ::ApplySkin(*this);
  // Changes the texts and leaves the Tags alone, so the first skinning after the run brings back
  // the usual captions.
  for (const auto& [button, caption] : kept) button->setText(caption);
}

// Blocks this thread completely: nothing is painted and no input is handled until the time is
// over.
void MainForm::Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

// Carries out a computed layout. Where the layout supplies one coordinate, the control's present
// left edge, width or height is passed back unchanged, so those values must already be right.
void MainForm::ApplyLayout(const MainLayout& layout) {
  SetTwipsGeometry(*cD0Thmb, layout.ThumbnailSheet.Left, layout.ThumbnailSheet.Top, layout.ThumbnailSheet.Width,
                   layout.ThumbnailSheet.Height);
  for (int n = 1; n <= kPanelCount; ++n) {
    PictureBox& panel = *Panels[static_cast<std::size_t>(n)];
    ResizeTwips(panel, WidthTwips(panel), n == kUpdatePanel ? layout.UpdatePanelHeight : layout.PanelHeight);
  }
  for (QPushButton* more : cSec) {
    // The options and search panels' More buttons stand at their tops.
    if (more != nullptr && more != cSec[4] && more != cSec[6]) {
      MoveTwips(*more, LeftTwips(*more), layout.PanelButtonTop);
    }
  }
  // The form pointers stay null until CreateControls has made the panel forms, hence the tests.
  if (ExportForm != nullptr) {
    ExportForm->PlaceFoot(layout.PanelButtonTop, layout.ProgressBarTop, layout.StatusLabelTop);
  }
  if (SearchForm != nullptr) SearchForm->PlaceLowerControls(layout.PanelButtonTop);
  if (PrintForm != nullptr) PrintForm->PlaceButtons(layout.PrintPreviewButtonTop, layout.PanelButtonTop);
  const auto place = [](QWidget& control, const TwipsRect& rect) {
    SetTwipsGeometry(control, rect.Left, rect.Top, rect.Width, rect.Height);
  };
  place(*cD0Dir, layout.FolderList);
  MoveTwips(*cBtn[31], LeftTwips(*cBtn[31]), layout.BrowserButtonTop);
  MoveTwips(*cBtn[11], LeftTwips(*cBtn[11]), layout.BrowserButtonTop);
  MoveTwips(*eD0Lgd[5], layout.VersionsLabel.Left, layout.VersionsLabel.Top);
  place(*cD0Fil, layout.FileList);
  place(*cD0Ver, layout.VersionsList);
  MoveTwips(*eD0Lgd[2], LeftTwips(*eD0Lgd[2]), layout.MemberLabelTop);
  MoveTwips(*cD0Lib, LeftTwips(*cD0Lib), layout.MemberListTop);
  // These buttons keep their left edges and move vertically; Information and Quit below also move
  // sideways.
  for (int index : {2, 4, 8, 9, 10, 14}) {
    QPushButton& button = *cBtn[static_cast<std::size_t>(index)];
    MoveTwips(button, LeftTwips(button), layout.CommandRowTop);
  }
  MoveTwips(*cBtn[1], layout.InformationLeft, layout.CommandRowTop);
  MoveTwips(*cBtn[0], layout.QuitLeft, layout.CommandRowTop);
  ResizeTwips(*eD0Lgd[3], layout.PreviewAreaWidth, HeightTwips(*eD0Lgd[3]));
  ResizeTwips(*eD0Lgd[4], layout.PreviewAreaWidth, HeightTwips(*eD0Lgd[4]));
  // Until a pattern places it, the preview fills its area.
  if (!MainState().PatternDisplayed) {
    SetTwipsGeometry(*cD0Prv, 4260, 300, layout.PreviewAreaWidth, layout.PreviewAreaHeight);
    // The legend follows the preview: an area height of 6000 puts it at 6300.
    MoveTwips(*eD0Lgd[4], 4260, 300 + layout.PreviewAreaHeight);
  }
}

// Reports the current row, -1 when there is none, and the first row in view, found as the item
// under pixel (1, 1). An empty list reports 0 as its top row.
void MainForm::FileListView(int& selection, int& top_index, float& height) {
  selection = cD0Fil->currentRow();
  const QModelIndex top = cD0Fil->indexAt(QPoint(1, 1));
  top_index = top.isValid() ? top.row() : 0;
  height = HeightTwips(*cD0Fil);
}

void MainForm::SetFileListTopIndex(int top_index) {
  // item() gives null for a row outside the list, and the list then stays where it is.
  if (QListWidgetItem* item = cD0Fil->item(top_index)) cD0Fil->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void MainForm::HideThumbnailSheet() { cD0Thmb->hide(); }

void MainForm::SetBrowsingControls(const BrowsingVisibility& shown) {
  for (QWidget* control : std::initializer_list<QWidget*>{eD0Lgd[0], cD0Drv, cD0Dir, cBtn[31], cD0Fil, eD0Lgd[2],
                                                          cD0Lib, cBtn[19], cBtn[33]}) {
    control->setVisible(shown.Browser);
  }
  // Button 11 can be hidden here but is not shown; the flag being off leaves it as it is.
  if (shown.HidePreviousFolder) cBtn[11]->hide();
  eD0Lgd[5]->setVisible(shown.Versions);
  cD0Ver->setVisible(shown.Versions);
  eD0Lgd[3]->setVisible(shown.Caption);
  cD0Prv->setVisible(shown.Preview);
  eD0Lgd[4]->setVisible(shown.Preview);
  for (int index : {0, 1, 2, 4, 8, 9, 10, 14}) cBtn[static_cast<std::size_t>(index)]->setVisible(shown.CommandRow);
  cD0Sew->setVisible(shown.SewingBar);
  cD0Thmb->setVisible(shown.ThumbnailSheet);
}

// Called with true before a layout and with false after it. The first call records where the
// controls lie and who has the keyboard focus; the second returns the focus and then releases the
// input that waited.
void MainForm::HoldTheControls(bool held) {
  if (held) {
    // Before anything hides: where the controls lie as the user sees them,
    // and the control with the keys, also in the panel the layout closes.
    // The sheet is built anew for the new size.
    waiting_input_->NoteWhereControlsLie({cD0Thmb});
    // A panel a run keeps through the layout keeps its keys.
    for (int panel = 1; panel <= kPanelCount; ++panel) {
      // Returns before the keys are taken, so the focus stays in the panel during the layout. The
      // positions have been noted already.
      if (RunHoldsTheWindow() && PanelShown(panel) && GetPanel(panel)->isAncestorOf(focusWidget())) return;
    }
    keys_home_->Take(*this);
    return;
  }
  // The keys' control lay in a panel the layout closed: they go to its
  // opener, as when the user closes the panel with it.
  if (QWidget* control = keys_home_->TakenFrom(); control != nullptr && !control->isVisible()) {
    for (int panel = 1; panel <= kPanelCount; ++panel) {
      // Looks for the closed panel that contains the control; open panels are passed over.
      if (PanelShown(panel) || !GetPanel(panel)->isAncestorOf(control)) continue;
      // Forgotten first, so that GiveBack below does not try to return the focus to a hidden
      // control.
      keys_home_->Forget();
      const std::int16_t opener = PanelOpener(panel);
      QPushButton* button = opener >= 0 && opener < kButtonCount ? cBtn[static_cast<std::size_t>(opener)] : nullptr;
      // The opener gets the focus when the window itself still has it; if another control took it
      // in the meantime, it stays there.
      if (button != nullptr && button->isVisible() && button->isEnabled() && focusWidget() == this)
        button->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
  keys_home_->GiveBack();
  // Comes last, so the held keys and clicks meet controls that are back in place and a settled
  // focus.
  waiting_input_->ControlsBack();
}

// Valid numbers run from 1 to kPanelCount; others give null. The panel methods below rely on this:
// they then do nothing, or report a size of 0.
PictureBox* MainForm::GetPanel(int panel) const {
  return panel >= 1 && panel <= kPanelCount ? Panels[static_cast<std::size_t>(panel)] : nullptr;
}

bool MainForm::PanelShown(int panel) {
  const PictureBox* box = GetPanel(panel);
  // isHidden looks at the panel's own state. isVisible would also be false while the main window
  // is not on the screen, and an open panel would then count as closed.
  return box != nullptr && !box->isHidden();
}

void MainForm::SetPanelShown(int panel, bool shown) {
  PictureBox* box = GetPanel(panel);
  if (box == nullptr) return;
  box->setVisible(shown);
  // Panels overlap the controls of the browsing page, so an opened one has to come to the front.
  if (shown) box->raise();
}

void MainForm::MovePanel(int panel, float left, float top) {
  if (PictureBox* box = GetPanel(panel)) MoveTwips(*box, left, top);
}

float MainForm::PanelWidth(int panel) {
  const PictureBox* box = GetPanel(panel);
  return box != nullptr ? WidthTwips(*box) : 0;
}

float MainForm::PanelHeight(int panel) {
  const PictureBox* box = GetPanel(panel);
  return box != nullptr ? HeightTwips(*box) : 0;
}

void MainForm::SetPanelWidth(int panel, float width) {
  if (PictureBox* box = GetPanel(panel)) ResizeTwips(*box, width, HeightTwips(*box));
}

float MainForm::ClientWidth() { return static_cast<float>(GetClientWidth(*this, true)); }

void MainForm::SetMoreCaption(int panel, const std::string& caption) {
  if (panel >= 1 && panel < static_cast<int>(cSec.size()) && cSec[static_cast<std::size_t>(panel)] != nullptr) {
    SetControlCaption(*cSec[static_cast<std::size_t>(panel)], ToQString(caption));
  }
}

// Copies the window's picture from its top left corner, in the order left, right, top, bottom, so
// a panel lying at that corner blends with the skin.
void MainForm::CopyPanelBackground(int panel) {
  PictureBox* box = GetPanel(panel);
  if (box == nullptr) return;
  CopyPictureRegion(*this, 0, static_cast<std::int32_t>(WidthTwips(*box)), 0,
                    static_cast<std::int32_t>(HeightTwips(*box)), *box);
  box->update();
}

// A panel number without a branch here is ignored.
void MainForm::ShowWideControls(int panel, bool shown) {
  if (panel == 4) OptionsForm->ShowWideControls(shown);
  if (panel == 6 && SearchForm != nullptr) SearchForm->ShowWideControls(shown);
  if (panel == 1) ExportForm->ShowWideControls(shown);
  if (panel == 5) PrintForm->ShowWideControls(shown);
}

void MainForm::FocusButton(int index) {
  if (index >= 0 && index < kButtonCount && cBtn[static_cast<std::size_t>(index)] != nullptr) {
    // Moves the focus along with the pointer, unlike PointAtQuitButton, which moves the pointer
    // alone.
    MoveMouseToControl(*cBtn[static_cast<std::size_t>(index)]);
  }
}

void MainForm::FocusPanel(int panel) {
  PictureBox* shown = GetPanel(panel);
  if (shown == nullptr || !shown->isVisible()) return;
  // Its More button, made with the panel before the panel's own controls,
  // only widens it: the keys go to those first.
  QWidget* more = panel > 0 && panel < static_cast<int>(cSec.size()) ? cSec[static_cast<std::size_t>(panel)] : nullptr;
  FocusFirstControlIn(*shown, more);
}

void MainForm::SetHelpContext(int context) { SetHelpContextId(*this, context); }

// The cast picks one of the window's several interfaces, and the leading colons are needed because
// this member hides the global function of the same name.
void MainForm::RunCommand(std::int16_t index) { ::RunCommand(static_cast<CommandWindow&>(*this), index); }

void MainForm::SetPanelWide(int signed_panel) { ::SetPanelWide(*this, signed_panel); }

void MainForm::SlideInPanel(int panel) { ::SlideInPanel(*this, panel); }

// A number outside the range stores null, which leaves no panel as the cue.
void MainForm::SetFocusCuePanel(int panel) { FocusCue().FocusCuePanel = GetPanel(panel); }

void MainForm::SetButtonCaption(int index, const std::string& caption) {
  if (index >= 0 && index < kButtonCount && cBtn[static_cast<std::size_t>(index)] != nullptr) {
    SetControlCaption(*cBtn[static_cast<std::size_t>(index)], ToQString(caption));
  }
}

// Changes a copy of the font and sets it back, so size and weight are kept.
void MainForm::SetButtonUnderline(int index, bool underline) {
  if (index < 0 || index >= kButtonCount || cBtn[static_cast<std::size_t>(index)] == nullptr) return;
  QPushButton& button = *cBtn[static_cast<std::size_t>(index)];
  QFont font = button.font();
  font.setUnderline(underline);
  button.setFont(font);
}

void MainForm::ToggleButtonUnderline(int index) {
  // Checked here as well as in SetButtonUnderline, because the button's font is read before that
  // call.
  if (index < 0 || index >= kButtonCount || cBtn[static_cast<std::size_t>(index)] == nullptr) return;
  SetButtonUnderline(index, !cBtn[static_cast<std::size_t>(index)]->font().underline());
}

// The version list needs both flags: with visible false it is hidden whatever versions says.
void MainForm::SetBrowsingPageVisible(bool visible, bool versions) {
  for (QWidget* control : std::initializer_list<QWidget*>{cBtn[19], cBtn[33], eD0Lgd[0], cD0Drv, cD0Dir, cBtn[31],
                                                          cD0Fil}) {
    control->setVisible(visible);
  }
  eD0Lgd[5]->setVisible(visible && versions);
  cD0Ver->setVisible(visible && versions);
  eD0Lgd[2]->setVisible(visible);
  cD0Lib->setVisible(visible);
}

// Restores the preview from its saved layer. The old drawing and picture go first, so an earlier
// page is not left showing if the saved layer cannot be read.
void MainForm::PutPreviewBack(const PreviewPlacement& placement) {
  cD0Prv->Layers().ClearDrawing();
  cD0Prv->Layers().SetPicture(QImage());
  SetTwipsGeometry(*cD0Prv, placement.Left, placement.Top, placement.Width, placement.Height);
  MoveTwips(*eD0Lgd[4], LeftTwips(*eD0Lgd[4]), placement.LegendTop);
  MoveTwips(*cD0Sew, LeftTwips(*cD0Sew), placement.SewingBarTop);
  // A path that cannot be loaded gives a null image, and the preview then stays without a picture.
  const QImage layer(ToQString(MainState().PreviewLayerPaths[1]));
  if (!layer.isNull()) cD0Prv->Layers().SetPicture(layer);
  // Painted at once, so the restored picture is on the screen before the grid lines are drawn; the
  // update below then shows the lines.
  repaint();
  DrawGridLines(cD0Prv->Layers().Surface(), Pattern(), MainState().PreviewCellSize, 144, 144);
  cD0Prv->update();
  cD0Prv->setEnabled(true);
}

void MainForm::Quit() {
  // A second request while the program is already quitting is ignored, so the quit command is not
  // started inside itself.
  if (!MainState().Quitting) RunQuitCommand(*this);
}
