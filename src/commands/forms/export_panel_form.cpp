/*
 * Creates the controls of the export panel from tables of places and passes the user's actions on
 * to the handlers of the export logic. That logic works back on the panel through the small
 * setters here, which address lists, boxes and buttons by number. During an export run the input
 * handlers first ask RefusedDuringRun; a refused change is undone on the screen instead of being
 * passed on. The destination file name takes a second path: besides Enter, eventFilter commits it
 * when the focus leaves the box.
 */
#include "commands/forms/export_panel_form.h"

#include <QEvent>
#include <QFocusEvent>
#include <QListWidget>
#include <QSignalBlocker>

#include "commands/command_dispatch.h"
#include "commands/command_window.h"
#include "commands/export_panel.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/browser_lists.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/quiet_combo.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/labelled_box.h"
#include "services/settings.h"

namespace {

// Places and sizes are in twips, 1440 to the inch, relative to the panel.
constexpr float kListHeight = 315;
constexpr float kLabelHeight = 195;
constexpr float kBoxSize = 195;
constexpr float kRightColumn = 4320;
// The Start export row ends above the foot of the panel in the smallest
// window, near 6,225 twips.
constexpr float kStartTop = 5760;
// The logo's "..." button ends the row of its box.
constexpr float kLogoButtonLeft = 3705;

struct ListPlace {
  ExportList list;
  const char* name;
  float left;
  float top;
  float width;
};
// Each list stands 240 twips below its heading in kHeadings, such as the format list at 300 under
// the heading at 60. Move both together.
constexpr ListPlace kListPlaces[] = {
    {ExportList::kFormat, "cD1Fmt", 150, 300, 3885},       {ExportList::kOverwrite, "cD1Ovr", 4320, 2040, 4950},
    {ExportList::kShape, "cD1Sew", 4320, 3060, 3435},      {ExportList::kCellSize, "cD1Ewd", 4320, 3750, 4950},
    {ExportList::kPasses0, "cD1Estr(0)", 4320, 4440, 1555}, {ExportList::kPasses1, "cD1Estr(1)", 6010, 4440, 1555},
    {ExportList::kPasses2, "cD1Estr(2)", 7715, 4440, 1555},
};

// The first number is the slot in eD1Lgd. Slot 3 is the status text in the foot, which
// CreateControls hides and PlaceFoot moves.
constexpr LabelPlace kHeadings[] = {
    {0, "1001", "Export format", 150, 60, 3885},
    {1, "1002", "Destination drive and folder", 150, 705, 3885},
    {2, "1003", "Destination file", 150, 2610, 3885},
    {3, "100D", "Exporting file...", 2250, kStartTop + 60, 1935},
    {4, "1015", "Existing files in destination path", 4320, 1800, 4950},
    {5, "101C", "Crosses to embroidery", 4320, 2820, 4950},
    {6, "101D", "Embroidery size", 4320, 3510, 4950},
    {7, "1027", "Crosses", 4320, 4200, 1555},
    {8, "1028", "Back stitches", 6015, 4200, 1555},
    {9, "1029", "French knots", 7710, 4200, 1555},
};

struct BoxPlace {
  int index;
  const char* tag;
  const char* caption;
  float left;
  float top;
};
// The index is the box's number for the logic, not its position here. The rows run down the left
// column and then the right one, and since Qt's default tab order follows creation, reordering
// them changes the keyboard's path.
constexpr BoxPlace kBoxes[] = {
    {0, "1004", "Keep &original file name", 150, 3240},
    {4, "1006*", "&Convert quarter stitches to 3/4 stitches", 150, 3870},
    {8, "101B*", "&Convert half stitches to full stitches", 150, 4185},
    {7, "1014*", "&Store a logo image", 150, 4500},
    {5, "1007", "&Empty destination folder before exporting", 4320, 300},
    {1, "1008", "Export all files embedded in &libraries", 4320, 645},
    {2, "1009", "Export all files found in &source folder", 4320, 1005},
    {3, "100A", "&Disable preview during multiple exports", 4320, 1365},
    {9, "1025", "&Remove hidden back stitches before converting", 4320, 4890},
};

// Number 6 has no row in kBoxes, so CreateControls puts no controls in its slots. Code that takes
// a box number from outside must test it here before using cD1Opt or eD1Opt.
bool ValidBox(int index) { return index >= 0 && index < kExportBoxCount && index != 6; }

}  // namespace

// As a child of the panel this object is deleted with it. The window, panel and opener are kept as
// references and must outlive its use.
ExportPanelForm::ExportPanelForm(CommandWindow& window, PictureBox& panel, QPushButton& opener)
    : QObject(&panel), window_(window), panel_(panel), opener_(opener) {
  CreateControls();
  panel_.installEventFilter(this);
}

void ExportPanelForm::CreateControls() {
  for (const LabelPlace& place : kHeadings) {
    eD1Lgd[static_cast<std::size_t>(place.index)] = NewPlacedLabel(panel_, "eD1Lgd", place, kLabelHeight + 30);
  }
  eD1Lgd[3]->hide();

  for (const ListPlace& place : kListPlaces) {
    auto* combo = new QComboBox(&panel_);
    combo->setObjectName(QLatin1String(place.name));
    SetControlTag(*combo, "+");
    SetTwipsGeometry(*combo, place.left, place.top, place.width, kListHeight);
    Lists[static_cast<std::size_t>(place.list)] = combo;
    // The handler captures this copy, because the loop's reference ends with its iteration.
    const ExportList list = place.list;
    // Only the user's choice arrives here; the logic raises the handler
    // itself when it selects an entry.
    connect(combo, &QComboBox::activated, this, [this, list](int index) {
      if (RefusedDuringRun()) {
        // The combo already shows the refused entry when the signal arrives, so the entry held in
        // ExportPanel().Selected is put back.
        SelectListEntry(list, ExportPanel().Selected[static_cast<std::size_t>(list)]);
        return;
      }
      switch (list) {
        case ExportList::kFormat: ExportFormatClick(window_, *this, index); break;
        case ExportList::kOverwrite: OverwriteClick(index); break;
        case ExportList::kShape: ShapeClick(window_, *this, index); break;
        case ExportList::kCellSize: CellSizeClick(index); break;
        case ExportList::kPasses0: PassesClick(0, index); break;
        case ExportList::kPasses1: PassesClick(1, index); break;
        case ExportList::kPasses2: PassesClick(2, index); break;
      }
    });
  }

  cD1Drv = new DriveListBox(&panel_);
  cD1Drv->setObjectName(QStringLiteral("cD1Drv"));
  SetTwipsGeometry(*cD1Drv, 150, 945, 3885, kListHeight);
  connect(cD1Drv, &QComboBox::activated, this, [this] {
    // No restoring is needed here: RefusedDuringRun itself sets the drive and folder lists back to
    // the ExportTo folder.
    if (!RefusedDuringRun()) DestinationDriveChange(window_, *this, cD1Drv->DriveRoot());
  });
  cD1Dir = new FolderListBox(&panel_);
  cD1Dir->setObjectName(QStringLiteral("cD1Dir"));
  SetTwipsGeometry(*cD1Dir, 150, 1320, 3885, 1215);
  cD1Dir->PairWith(*cD1Drv);
  connect(cD1Dir, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The muted test comes before RefusedDuringRun, which would otherwise reset the two
    // destination lists even for an event that is to be ignored.
    if (MainState().EventsMuted || item == nullptr || RefusedDuringRun()) return;
    // The logic hears of the new folder only when the list could go there, and it gets the path
    // the list then reports.
    if (cD1Dir->SetPath(FolderListBox::RowFolder(*item))) DestinationFolderChange(window_, *this, cD1Dir->Path());
  });

  cD1Fil = new QLineEdit(&panel_);
  cD1Fil->setObjectName(QStringLiteral("cD1Fil"));
  SetTwipsGeometry(*cD1Fil, 150, 2850, 3885, kListHeight);
  // The filter sees the focus enter and leave the box; Enter is handled by the connection below.
  cD1Fil->installEventFilter(this);
  connect(cD1Fil, &QLineEdit::returnPressed, this, [this] {
    if (!RefusedDuringRun()) NameBoxCommit(window_, *this);
  });

  for (const BoxPlace& place : kBoxes) {
    const auto i = static_cast<std::size_t>(place.index);
    // The check box has no text of its own. The caption is a separate label starting 255 twips to
    // its right, and PairCheckBoxWithLabel joins the two.
    auto* check = new QCheckBox(&panel_);
    check->setObjectName(IndexedName("cD1Opt", place.index));
    SetTwipsGeometry(*check, place.left, place.top, kBoxSize, kBoxSize);
    auto* label = new QLabel(QString::fromUtf8(place.caption), &panel_);
    label->setObjectName(IndexedName("eD1Opt", place.index));
    SetControlTag(*label, place.tag);
    float right = place.left < kNarrowPanelWidth ? kNarrowPanelWidth - 150 : 9600 - 150;
    // The logo's label must end before the "..." button in the same row: it runs from 150 + 255 =
    // 405 to 3705 - 60 = 3645, so it is 3240 wide.
    if (place.index == 7) right = kLogoButtonLeft - 60;
    SetTwipsGeometry(*label, place.left + 255, place.top - 15, right - (place.left + 255), kLabelHeight + 30);
    PairCheckBoxWithLabel(*check, *label);
    cD1Opt[i] = check;
    eD1Opt[i] = label;
    const int index = place.index;
    // Qt emits clicked for the user's action but not for setChecked, so boxes set by the logic do
    // not come back here as a choice.
    connect(check, &QCheckBox::clicked, this, [this, index, check](bool checked) {
      if (RefusedDuringRun()) {
        // The box has already toggled by now; the state held in ExportPanel().Checked is shown
        // again.
        SetBoxChecked(index, ExportPanel().Checked[static_cast<std::size_t>(index)]);
        return;
      }
      ExportBoxClick(window_, *this, index, checked);
      check->setFocus();
    });
  }
  // These options depend on the export format, so they start disabled until a choice of format
  // enables them.
  for (int index : {4, 7, 8}) cD1Opt[static_cast<std::size_t>(index)]->setEnabled(false);
  eD1Opt[3]->setToolTip(QStringLiteral("Disables preview while exporting"));
  cD1Opt[3]->setToolTip(eD1Opt[3]->toolTip());

  LogoButton = new QPushButton(QStringLiteral("..."), &panel_);
  LogoButton->setObjectName(QStringLiteral("cBtn(3)"));
  SetTwipsGeometry(*LogoButton, kLogoButtonLeft, 4485, 330, 255);
  StartButton = new QPushButton(QStringLiteral("&Start export"), &panel_);
  StartButton->setObjectName(QStringLiteral("cBtn(7)"));
  SetControlTag(*StartButton, "100B");
  SetTwipsGeometry(*StartButton, 150, kStartTop, 1935, 330);
  ShapeButton = new QPushButton(QStringLiteral("Select..."), &panel_);
  ShapeButton->setObjectName(QStringLiteral("cBtn(30)"));
  SetControlTag(*ShapeButton, "102A");
  SetTwipsGeometry(*ShapeButton, 7875, 3060, 1350, 315);

  cD1Bar = new PictureBox(&panel_);
  cD1Bar->setObjectName(QStringLiteral("cD1Bar"));
  SetTwipsGeometry(*cD1Bar, 2250, kStartTop + 15, 1785, 285);
  cD1Bar->hide();
}

// True means the caller must drop the input. As a side effect the drive and folder lists return to
// the ExportTo setting; a list entry or a check mark has to be put back by the caller, which knows
// the control.
bool ExportPanelForm::RefusedDuringRun() {
  if (!RefusedForRun(RefusedInput::kOther)) return false;
  ShowDestination(Setting().ExportTo);
  return true;
}

// The controls for an export's choices: destination, name box, lists, and the boxes with their
// labels. The three buttons are not among them, so a caller has to treat those separately.
std::vector<QWidget*> ExportPanelForm::ChoicesHeldByRuns() const {
  std::vector<QWidget*> controls{cD1Drv, cD1Dir, cD1Fil};
  for (QComboBox* list : Lists) controls.push_back(list);
  for (int index = 0; index < kExportBoxCount; ++index) {
    if (!ValidBox(index)) continue;
    controls.push_back(cD1Opt[static_cast<std::size_t>(index)]);
    controls.push_back(eD1Opt[static_cast<std::size_t>(index)]);
  }
  return controls;
}

// Gives nullptr for a number that is none of the three buttons. SetButtonEnabled then does nothing
// and ButtonEnabled answers false.
QPushButton* ExportPanelForm::Button(int index) const {
  switch (index) {
    case kLogoButton: return LogoButton;
    case kStartButton: return StartButton;
    case kShapeButton: return ShapeButton;
    default: return nullptr;
  }
}

void ExportPanelForm::ShowWideControls(bool shown) {
  // The right-hand column lies outside the narrow panel: hidden, it is also
  // out of the keyboard's reach.
  for (QWidget* control : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The slack of one twip keeps a control in the column when its position, converted from
    // pixels, comes back slightly under 4320. The bar and the status text at 2250 are not touched,
    // so their own hidden state survives.
    if (LeftTwips(*control) >= kRightColumn - 1) control->setVisible(shown);
  }
}

void ExportPanelForm::SetListEntries(ExportList list, const std::vector<std::string>& texts) {
  FillComboQuietly(*List(list), texts);
}

void ExportPanelForm::SelectListEntry(ExportList list, int index) { SelectComboQuietly(*List(list), index); }

void ExportPanelForm::SetListEnabled(ExportList list, bool enabled) { List(list)->setEnabled(enabled); }

void ExportPanelForm::KeepSelectionVisible(ExportList list) {
  // Scrolling matters only while the drop-down is open; a closed combo shows its current entry
  // anyway.
  if (auto* view = List(list)->view(); view != nullptr && view->isVisible()) {
    KeepListSelectionVisible(*view, 195);
  }
}

void ExportPanelForm::SetHeadingEnabled(int heading, bool enabled) {
  // A number out of range or a slot without a label is ignored, so callers may pass a heading
  // without testing it.
  if (heading >= 0 && heading < kExportHeadingCount && eD1Lgd[static_cast<std::size_t>(heading)] != nullptr) {
    SetLabelEnabled(*eD1Lgd[static_cast<std::size_t>(heading)], enabled);
  }
}

void ExportPanelForm::SetBoxChecked(int index, bool checked) {
  if (!ValidBox(index)) return;
  SetBoxCheckedQuietly(*cD1Opt[static_cast<std::size_t>(index)], checked);
}

void ExportPanelForm::SetBoxEnabled(int index, bool enabled) {
  if (!ValidBox(index)) return;
  // Box and label change together, so that the caption looks as unavailable as its box.
  EnableLabelledBox(*cD1Opt[static_cast<std::size_t>(index)], *eD1Opt[static_cast<std::size_t>(index)], enabled);
}

void ExportPanelForm::FocusBox(int index) {
  if (ValidBox(index)) cD1Opt[static_cast<std::size_t>(index)]->setFocus();
}

void ExportPanelForm::ShowBoxFocusCue(int index) {
  if (ValidBox(index)) ShowFocusCue(*eD1Opt[static_cast<std::size_t>(index)]);
}

void ExportPanelForm::ClearBoxFocusCue() { ClearFocusCue(); }

void ExportPanelForm::SetNameText(const std::string& text) {
  // Text set by the logic sends no change signal. It is not committed either, since only Enter and
  // leaving the box do that.
  const QSignalBlocker quiet(cD1Fil);
  cD1Fil->setText(ToQString(text));
}

std::string ExportPanelForm::NameText() { return FromQString(cD1Fil->text()); }

// Disabling the box while it has the focus makes Qt move the focus away with the box already
// disabled. The isEnabled test in eventFilter keeps that from committing the name.
void ExportPanelForm::SetNameEnabled(bool enabled) { cD1Fil->setEnabled(enabled); }

void ExportPanelForm::SetNameToolTip(const std::string& text) { cD1Fil->setToolTip(ToQString(text)); }

void ExportPanelForm::SelectAllNameText() { cD1Fil->selectAll(); }

void ExportPanelForm::SetButtonEnabled(int index, bool enabled) {
  if (QPushButton* button = Button(index)) button->setEnabled(enabled);
}

bool ExportPanelForm::ButtonEnabled(int index) {
  const QPushButton* button = Button(index);
  return button != nullptr && button->isEnabled();
}

// Only the tops vary; the left positions repeat those given in CreateControls and must be changed
// in both places. The sizes stay.
void ExportPanelForm::PlaceFoot(float button_top, float bar_top, float status_top) {
  MoveTwips(*StartButton, 150, button_top);
  MoveTwips(*cD1Bar, 2250, bar_top);
  MoveTwips(*eD1Lgd[3], 2250, status_top);
}

bool ExportPanelForm::ShowDestination(const std::string& folder) {
  // Both lists are silenced because they are paired and a new folder can also mean another drive.
  // The blockers last until SetPath has returned, and its result tells the caller whether the
  // folder could be shown.
  const QSignalBlocker quiet_drive(cD1Drv);
  const QSignalBlocker quiet_folder(cD1Dir);
  return cD1Dir->SetPath(folder);
}

std::string ExportPanelForm::SelectedDriveRoot() { return cD1Drv->DriveRoot(); }

// Measured from the panel's present width; a panel of exactly kNarrowPanelWidth still counts as
// narrow.
bool ExportPanelForm::PanelWide() { return WidthTwips(panel_) > kNarrowPanelWidth; }

void ExportPanelForm::FocusExportButton() { opener_.setFocus(); }

void ExportPanelForm::PointAtDriveList() { MoveMouseToControl(*cD1Drv); }

// Watches the panel for presses and the name box for focus changes. Tab or a click on another
// control commits the name, while switching to another program or opening a menu leaves it
// uncommitted. The handlers run before the widget gets the event, and the base class's result lets
// it through, so the widget still does its normal work.
bool ExportPanelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_ && event->type() == QEvent::MouseButtonPress) {
    ExportPanelClick(*this);
  } else if (watched == cD1Fil && event->type() == QEvent::FocusIn) {
    NameBoxGotFocus(*this);
  } else if (watched == cD1Fil && event->type() == QEvent::FocusOut && cD1Fil->isEnabled() && !RunHoldsTheWindow()) {
    // Leaving the box for another control commits it; another window taking
    // the focus (a message, a menu) does not, nor the run that dims it and
    // shows each item's own name there.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) NameBoxCommit(window_, *this);
  }
  return QObject::eventFilter(watched, event);
}
