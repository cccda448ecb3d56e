#include "commands/forms/print_panel_form.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <algorithm>

#include "commands/command_window.h"
#include "commands/print_panel.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/picture_box.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/labelled_box.h"

namespace {

constexpr float kPrintListHeight = 315;
constexpr float kPrintLabelHeight = 225;
constexpr float kPrintBoxSize = 195;
constexpr float kNarrowRight = kNarrowPanelWidth - 150;
constexpr float kWideRight = 9600 - 150;
constexpr float kPrintRightColumn = 4320;
constexpr float kButtonWidth = 1380;
constexpr float kPrintButtonHeight = 330;
// The buttons' places at the window's designed height; the layout moves them.
constexpr float kPreviewTop = 4995;
constexpr float kPrintStartTop = 5415;

// The narrow column ends (the locator's second caption line included) above
// Print preview where the smallest window puts it, near 4,935 twips.
constexpr LabelPlace kPrintHeadings[] = {
    {0, "5001", "Printer", 150, 60, 3885},
    {1, "5002", "Paper size", 150, 1080, 2250},
    {2, "5003", "Orientation", 2490, 1080, 1545},
    {4, "5007", "Stitches per inch", 150, 1710, 3885},
    {5, "500C", "Rows & columns per page", 150, 2340, 3885},
    {6, "5010", "Number of pages", 150, 2970, 3885},
    {7, "501B", "Printer margins", kPrintRightColumn, 60, 3885},
    {8, "501E", "Margin for notebook", kPrintRightColumn, 690, 3885},
};

struct ComboPlace {
  PrintList list;
  const char* name;
  float left;
  float top;
  float width;
};
constexpr ComboPlace kCombos[] = {
    {PrintList::kPaperSize, "cD5Siz", 150, 1320, 2250},   {PrintList::kOrientation, "cD5Ori", 2490, 1320, 1545},
    {PrintList::kDensity, "cD5Mth", 150, 1950, 3885},     {PrintList::kMinimum, "cD5Min", 150, 2580, 3885},
    {PrintList::kPageCount, "cD5Pag", 150, 3210, 3885},   {PrintList::kMargin, "cD5Mrg", kPrintRightColumn, 300, 3885},
    {PrintList::kNotebook, "cD5Mnb", kPrintRightColumn, 930, 3885},
};

struct PrintBoxPlace {
  const char* tag;
  const char* caption;
  float left;
  float top;
};
// Index i stands for the content bit 2^i.
constexpr PrintBoxPlace kPrintBoxes[kPrintBoxCount] = {
    {"5006", "Print pattern &chart", 150, 3630},
    {"5013", "Print &floss palette", 150, 3885},
    {"5014", "Print &notes and information", 150, 4140},
    {"5012", "Include thumbnail  &locator (if more than 1 page)", 150, 4395},
    {"5015", "Include page &number", kPrintRightColumn, 1380},
    {"5016", "Include &date", kPrintRightColumn, 1650},
    {"501D", "Include &border", kPrintRightColumn, 1920},
    {"5022", "&Remove empty lines in notes", kPrintRightColumn, 2190},
};

bool ValidPrintBox(int index) { return index >= 0 && index < kPrintBoxCount; }

}  // namespace

PrintPanelForm::PrintPanelForm(CommandWindow& window, PictureBox& panel)
    : QObject(&panel), window_(window), panel_(panel) {
  CreateControls();
  panel_.installEventFilter(this);
}

void PrintPanelForm::CreateControls() {
  for (const LabelPlace& place : kPrintHeadings) {
    eD5Lgd[static_cast<std::size_t>(place.index)] = NewPlacedLabel(panel_, "eD5Lgd", place, kPrintLabelHeight);
  }
  // The progress label of a run: no caption; it stands beside the clicked button.
  auto* status = new QLabel(&panel_);
  status->setObjectName(IndexedName("eD5Lgd", kPrintStatusHeading));
  SetTwipsGeometry(*status, 150 + kButtonWidth + 75, kPrintStartTop + 60, kNarrowRight - (150 + kButtonWidth + 75),
                   kPrintLabelHeight);
  // It only shows text: the More button on its row keeps the clicks.
  LetClicksThrough(*status);
  eD5Lgd[kPrintStatusHeading] = status;

  cD5Dev = new QListWidget(&panel_);
  cD5Dev->setObjectName(QStringLiteral("cD5Dev"));
  SetControlTag(*cD5Dev, "+");
  SetTwipsGeometry(*cD5Dev, 150, 300, 3885, 720);
  // Every change of the chosen row is the list's Click, the keys' as well as
  // the mouse's; the logic's own selections are made with signals blocked.
  connect(cD5Dev, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) PrintListClick(window_, *this, PrintList::kPrinter, row);
  });

  for (const ComboPlace& place : kCombos) {
    auto* combo = new QComboBox(&panel_);
    combo->setObjectName(QLatin1String(place.name));
    SetControlTag(*combo, "+");
    SetTwipsGeometry(*combo, place.left, place.top, place.width, kPrintListHeight);
    const PrintList list = place.list;
    switch (list) {
      case PrintList::kPaperSize: cD5Siz = combo; break;
      case PrintList::kOrientation: cD5Ori = combo; break;
      case PrintList::kDensity: cD5Mth = combo; break;
      case PrintList::kMinimum: cD5Min = combo; break;
      case PrintList::kPageCount: cD5Pag = combo; break;
      case PrintList::kMargin: cD5Mrg = combo; break;
      case PrintList::kNotebook: cD5Mnb = combo; break;
      case PrintList::kPrinter: break;
    }
    // Only the user's choice arrives here; the logic raises the handler
    // itself where setting the list from code would. The page counts have
    // no handler of their own: the pick is only recorded, for the run.
    connect(combo, &QComboBox::activated, this,
            [this, list](int index) { PrintListClick(window_, *this, list, index); });
  }

  for (int index = 0; index < kPrintBoxCount; ++index) {
    const PrintBoxPlace& place = kPrintBoxes[index];
    const auto i = static_cast<std::size_t>(index);
    auto* check = new QCheckBox(&panel_);
    check->setObjectName(IndexedName("cD5Opt", index));
    SetTwipsGeometry(*check, place.left, place.top, kPrintBoxSize, kPrintBoxSize);
    auto* label = new QLabel(QString::fromUtf8(place.caption), &panel_);
    label->setObjectName(IndexedName("eD5Opt", index));
    SetControlTag(*label, place.tag);
    const float right = place.left < kNarrowPanelWidth ? kNarrowRight : kWideRight;
    // The locator's long caption may take a second line: nothing stands below it.
    const bool two_lines = index == 3;
    SetTwipsGeometry(*label, place.left + 255, place.top - 15, right - (place.left + 255),
                     two_lines ? 2 * kPrintLabelHeight - 30 : kPrintLabelHeight);
    if (two_lines) {
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The label's hot key reaches its box.
    label->setBuddy(check);
    check->installEventFilter(this);
    label->installEventFilter(this);
    cD5Opt[i] = check;
    eD5Opt[i] = label;
    connect(check, &QCheckBox::clicked, this, [this, index](bool checked) { PrintBoxClick(*this, index, checked); });
  }

  PreviewButton = new QPushButton(QStringLiteral("&Print preview"), &panel_);
  PreviewButton->setObjectName(IndexedName("cBtn", kPrintPreviewButton));
  SetControlTag(*PreviewButton, "5019");
  SetTwipsGeometry(*PreviewButton, 150, kPreviewTop, kButtonWidth, kPrintButtonHeight);
  StartButton = new QPushButton(QStringLiteral("&Start printing"), &panel_);
  StartButton->setObjectName(IndexedName("cBtn", kStartPrintingButton));
  SetControlTag(*StartButton, "5017");
  SetTwipsGeometry(*StartButton, 150, kPrintStartTop, kButtonWidth, kPrintButtonHeight);
}

QWidget* PrintPanelForm::ListControl(PrintList list) const {
  if (list == PrintList::kPrinter) return cD5Dev;
  return Combo(list);
}

QComboBox* PrintPanelForm::Combo(PrintList list) const {
  switch (list) {
    case PrintList::kPaperSize: return cD5Siz;
    case PrintList::kOrientation: return cD5Ori;
    case PrintList::kDensity: return cD5Mth;
    case PrintList::kMinimum: return cD5Min;
    case PrintList::kPageCount: return cD5Pag;
    case PrintList::kMargin: return cD5Mrg;
    case PrintList::kNotebook: return cD5Mnb;
    case PrintList::kPrinter: return nullptr;
  }
  return nullptr;
}

QPushButton* PrintPanelForm::Button(int index) const {
  switch (index) {
    case kStartPrintingButton: return StartButton;
    case kPrintPreviewButton: return PreviewButton;
    default: return nullptr;
  }
}

void PrintPanelForm::ShowWideControls(bool shown) {
  // The right-hand part lies outside the narrow panel: hidden, it is also
  // out of the keyboard's reach.
  for (QWidget* control : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (LeftTwips(*control) >= kPrintRightColumn - 1) control->setVisible(shown);
  }
}

void PrintPanelForm::PlaceButtons(float preview_top, float start_top) {
  MoveTwips(*PreviewButton, 150, preview_top);
  MoveTwips(*StartButton, 150, start_top);
}

void PrintPanelForm::SetListEntries(PrintList list, const std::vector<PlainListEntry>& entries) {
  if (list == PrintList::kPrinter) {
    const QSignalBlocker quiet(cD5Dev);
    cD5Dev->clear();
    for (const PlainListEntry& entry : entries) {
      auto* item = new QListWidgetItem(ToQString(entry.Text), cD5Dev);
      item->setData(Qt::UserRole, entry.ItemData);
    }
    cD5Dev->setCurrentRow(-1);
    return;
  }
  QComboBox& combo = *Combo(list);
  const QSignalBlocker quiet(combo);
  combo.clear();
  for (const PlainListEntry& entry : entries) combo.addItem(ToQString(entry.Text), entry.ItemData);
  combo.setCurrentIndex(-1);
}

void PrintPanelForm::SelectListEntry(PrintList list, int index) {
  if (list == PrintList::kPrinter) {
    const QSignalBlocker quiet(cD5Dev);
    cD5Dev->setCurrentRow(index >= 0 && index < cD5Dev->count() ? index : -1);
    return;
  }
  QComboBox& combo = *Combo(list);
  const QSignalBlocker quiet(combo);
  combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : -1);
}

void PrintPanelForm::SetListEnabled(PrintList list, bool enabled) {
  if (QWidget* control = ListControl(list)) control->setEnabled(enabled);
}

void PrintPanelForm::PointAtList(PrintList list) {
  if (QWidget* control = ListControl(list)) MoveMouseToControl(*control);
}

void PrintPanelForm::SetHeadingEnabled(int heading, bool enabled) {
  if (heading < 0 || heading >= kPrintHeadingCount) return;
  SetLabelEnabled(*eD5Lgd[static_cast<std::size_t>(heading)], enabled);
}

void PrintPanelForm::SetBoxChecked(int index, bool checked) {
  if (!ValidPrintBox(index)) return;
  SetBoxCheckedQuietly(*cD5Opt[static_cast<std::size_t>(index)], checked);
}

void PrintPanelForm::SetBoxEnabled(int index, bool enabled) {
  if (!ValidPrintBox(index)) return;
  EnableLabelledBox(*cD5Opt[static_cast<std::size_t>(index)], *eD5Opt[static_cast<std::size_t>(index)], enabled);
}

void PrintPanelForm::FocusBox(int index) {
  if (ValidPrintBox(index)) cD5Opt[static_cast<std::size_t>(index)]->setFocus();
}

void PrintPanelForm::ShowBoxFocusCue(int index) {
  if (ValidPrintBox(index)) ShowFocusCue(*eD5Opt[static_cast<std::size_t>(index)]);
}

void PrintPanelForm::ClearBoxFocusCue() { ClearFocusCue(); }

void PrintPanelForm::SetButtonEnabled(int index, bool enabled) {
  if (QPushButton* button = Button(index)) button->setEnabled(enabled);
}

void PrintPanelForm::PlaceStatusBeside(int button_index) {
  const QPushButton* button = Button(button_index);
  if (button == nullptr) return;
  status_button_ = button_index;
  QLabel& label = *eD5Lgd[kPrintStatusHeading];
  const float left = LeftTwips(*button) + WidthTwips(*button) + 75;
  const float top = TopTwips(*button) + 60;
  // The label takes the row's free room up to the next control standing on
  // it (the More button shares Start printing's row) or the narrow edge.
  float right = kNarrowRight;
  for (const QWidget* other : panel_.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other == &label || other == button || other->isHidden()) continue;
    const float other_left = LeftTwips(*other);
    const float other_top = TopTwips(*other);
    if (other_left < left || other_left >= right) continue;
    if (other_top < top + kPrintLabelHeight && other_top + HeightTwips(*other) > top) right = other_left - 45;
  }
  SetTwipsGeometry(label, left, top, std::max(right - left, 0.0F), kPrintLabelHeight);
  label.raise();
}

void PrintPanelForm::SetStatusText(const std::string& text) {
  QLabel& label = *eD5Lgd[kPrintStatusHeading];
  label.setText(ToQString(text));
  label.repaint();
}

void PrintPanelForm::SetPanelEnabled(bool enabled) {
  // Disabling the panel holds every control in it at once, and enabling it
  // again gives each control back the state it had of its own. The progress
  // label keeps its colour meanwhile: it is what the run shows.
  QLabel& label = *eD5Lgd[kPrintStatusHeading];
  QPalette palette = label.palette();
  palette.setColor(QPalette::Disabled, QPalette::WindowText, palette.color(QPalette::Active, QPalette::WindowText));
  label.setPalette(palette);
  panel_.setEnabled(enabled);
  // The More button shares Start printing's row: during the run it gives
  // the progress text ("Printing page 12...") the room up to the edge.
  if (auto* more = panel_.findChild<QPushButton*>(IndexedName("cSec", 5), Qt::FindDirectChildrenOnly)) {
    more->setVisible(enabled);
  }
  PlaceStatusBeside(status_button_);
}

bool PrintPanelForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &panel_) {
    // Only the free surface: a press a label ignores reaches the panel too.
    if (type == QEvent::MouseButtonPress &&
        panel_.childAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr) {
      PrintPanelClick(window_);
    }
    return QObject::eventFilter(watched, event);
  }
  for (int index = 0; index < kPrintBoxCount; ++index) {
    const auto i = static_cast<std::size_t>(index);
    if (watched == cD5Opt[i] && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
      PrintBoxFocus(*this, index, type == QEvent::FocusIn);
    } else if (watched == eD5Opt[i] && type == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      // A dimmed label, or one whose box is disabled, does nothing.
      if (!IsLabelDimmed(*eD5Opt[i]) && cD5Opt[i]->isEnabled()) PrintLabelClick(*this, index);
    }
  }
  return QObject::eventFilter(watched, event);
}
