/*
 * Builds the controls of one options panel from constant tables and carries traffic both ways
 * between them and the panel's logic. User actions leave through Qt signals and the event filter
 * as calls to handlers that receive the form itself as their view; the logic answers through the
 * overridden setters. Controls are children of the panel, are placed in twips, and are kept in
 * arrays indexed by the numbers the logic uses. Some slots of those arrays stay null, so the
 * setters that take a bare number test it first.
 */
#include "commands/forms/options_panel_form.h"

#include <QEvent>
#include <QSignalBlocker>

#include "commands/command_window.h"
#include "commands/options_panel.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/quiet_combo.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/labelled_box.h"

namespace {

constexpr float kListWidth = 3885;
constexpr float kOptionsListHeight = 315;
constexpr float kOptionsLabelHeight = 195;
constexpr float kOptionsBoxSize = 195;

struct OptionsListPlace {
  OptionList list;
  const char* name;
  float left;
  float top;
};
// Texture and export format share one place (150, 4260), as do their headings 2 and 8 at 4020, so
// only one of each pair may be visible at a time. CreateControls hides the export format side to
// begin with.
constexpr OptionsListPlace kOptionsListPlaces[] = {
    {OptionList::kRendering, "cD4Rdr", 150, 300},     {OptionList::kRelief, "cD4Rel", 150, 720},
    {OptionList::kGrid, "cD4Grd", 150, 3310},         {OptionList::kTexture, "cD4Fil", 150, 4260},
    {OptionList::kExportFormat, "cD4Iex", 150, 4260}, {OptionList::kPalette, "cD4Pal", 150, 5205},
    {OptionList::kBackground, "cD4Fil2", 150, 5865},  {OptionList::kArchives, "cD4Arc", 4320, 1860},
    {OptionList::kSlideEffect, "cD4Sfx", 4320, 3610}, {OptionList::kLanguage, "cD4Lng", 4320, 4260},
};

// The More button stands at the top of the narrow column, on the first
// heading's row: that heading ends before it.
constexpr float kMoreLeft = 3030;
// The first number is the slot in eD4Lgd, not the position in this table, so entries may be
// reordered but not renumbered. Heading 0 is 3030 - 75 - 150 = 2805 twips wide: starting at 150 it
// ends at 2955, 75 short of the More button.
constexpr LabelPlace kOptionsHeadings[] = {
    {0, "4001", "Rendering", 150, 60, kMoreLeft - 75 - 150},
    {1, "400C", "Grid lines", 150, 3105, kListWidth},
    {2, "4012", "Window texture", 150, 4020, kListWidth},
    {3, "4017", "Archives", 4320, 1620, kListWidth},
    {4, "401B", "Dialogs effect", 4320, 3370, kListWidth},
    {5, "4022", "Language", 4320, 4020, kListWidth},
    {8, "402F", "Export format", 150, 4020, kListWidth},
    {9, "4031", "Embroidery palettes", 150, 4965, kListWidth},
    {10, "4034", "Embroidery background texture", 165, 5625, kListWidth},
};

// Room for a caption label: to the next box on its row or to the column's end.
float LabelWidth(const OptionBox& box) {
  // The label starts at Left + 255, so this width makes it end at 2100 whatever Left is: 45 twips
  // before 2145.
  if (box.Index == 4) return 2145 - box.Left - 300;
  // The column is told from Left alone. A right-hand box at 4320, for example, has its label start
  // at 4575 and end at 9450, which gives 4875 twips.
  return (box.Left < kNarrowPanelWidth ? kNarrowPanelWidth - 150 : 9600 - 150) - (box.Left + 255);
}

}  // namespace

// The panel becomes the QObject parent, so the form is destroyed with it. The button more may be
// null, and each use of it tests for that.
OptionsPanelForm::OptionsPanelForm(CommandWindow& window, PictureBox& panel, QPushButton& opener, QPushButton* more)
    : QObject(&panel), window_(window), panel_(panel), opener_(opener), more_(more) {
  CreateControls();
  if (more_ != nullptr) SetTwipsGeometry(*more_, kMoreLeft, 45, 975, 240);
  panel_.installEventFilter(this);
}

void OptionsPanelForm::CreateControls() {
  for (const LabelPlace& place : kOptionsHeadings) {
    // Slots without a table entry stay null, which SetHeadingEnabled and SetHeadingVisible rely
    // on.
    eD4Lgd[static_cast<std::size_t>(place.index)] = NewPlacedLabel(panel_, "eD4Lgd", place, kOptionsLabelHeight);
  }
  for (const OptionsListPlace& place : kOptionsListPlaces) {
    auto* combo = new QComboBox(&panel_);
    combo->setObjectName(QLatin1String(place.name));
    SetControlTag(*combo, "+");
    SetTwipsGeometry(*combo, place.left, place.top, kListWidth, kOptionsListHeight);
    Lists[static_cast<std::size_t>(place.list)] = combo;
    const OptionList list = place.list;
    // Only the user's choice arrives here; the logic raises the handler
    // itself when it selects an entry.
    connect(combo, &QComboBox::activated, this,
            [this, list](int index) { OptionListClick(window_, *this, list, index); });
  }
  List(OptionList::kPalette)->setToolTip(QStringLiteral("Brother (.pes), Janome (.jef, .jef+, .sew)"));
  List(OptionList::kExportFormat)->hide();
  eD4Lgd[8]->hide();

  // This label takes a slot in eD4Opt although it belongs to no check box, so the two box arrays
  // do not match slot for slot.
  auto* password_label = new QLabel(QStringLiteral("Default password"), &panel_);
  password_label->setObjectName(IndexedName("eD4Opt", kPasswordLabel));
  SetControlTag(*password_label, "402B");
  LetClicksThrough(*password_label);
  SetTwipsGeometry(*password_label, 4320, 2325, kListWidth, kOptionsLabelHeight);
  eD4Opt[kPasswordLabel] = password_label;

  // The archive password: shown masked only, never copied, cut or dragged
  // out, and kept out of input methods' predictions and histories.
  cD4Pwd = new QLineEdit(&panel_);
  cD4Pwd->setObjectName(QStringLiteral("cD4Pwd"));
  cD4Pwd->setEchoMode(QLineEdit::Password);
  cD4Pwd->setContextMenuPolicy(Qt::NoContextMenu);
  cD4Pwd->setDragEnabled(false);
  cD4Pwd->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
  SetTwipsGeometry(*cD4Pwd, 4320, 2565, kListWidth, kOptionsListHeight);
  cD4Pwd->installEventFilter(this);
  // textEdited reports typing and other user edits but not setText, so SetPasswordText cannot come
  // back through here. Each edit is only passed on; the commit waits for Return or for the loss of
  // focus. Pressing Return and then leaving the field commits twice, so PasswordCommit has to bear
  // being repeated.
  connect(cD4Pwd, &QLineEdit::textEdited, this, [](const QString& text) { PasswordTextChanged(FromQString(text)); });
  connect(cD4Pwd, &QLineEdit::returnPressed, this, [this] { PasswordCommit(window_, *this); });

  for (const OptionBox& box : kOptionBoxes) {
    const auto i = static_cast<std::size_t>(box.Index);
    auto* check = new QCheckBox(&panel_);
    check->setObjectName(IndexedName("cD4Opt", box.Index));
    SetControlTag(*check, "*");
    SetTwipsGeometry(*check, box.Left, box.Top, kOptionsBoxSize, kOptionsBoxSize);
    auto* label = new QLabel(QString::fromUtf8(box.Caption), &panel_);
    label->setObjectName(IndexedName("eD4Opt", box.Index));
    SetControlTag(*label, box.Tag);
    // The label begins 60 twips after the 195 wide box. Being 30 higher and starting 15 above, it
    // is centred on the box: both middles lie 97.5 twips below box.Top.
    SetTwipsGeometry(*label, box.Left + 255, box.Top - 15, LabelWidth(box), kOptionsLabelHeight + 30);
    PairCheckBoxWithLabel(*check, *label);
    cD4Opt[i] = check;
    eD4Opt[i] = label;
    const int index = box.Index;
    // clicked, unlike toggled, stays silent when the logic calls setChecked. The focus is set
    // after the handler, so it ends on this box even if the handler moved it elsewhere.
    connect(check, &QCheckBox::clicked, this, [this, index, check](bool checked) {
      OptionBoxClick(window_, *this, index, checked);
      check->setFocus();
    });
  }
}

// Showing makes each of these controls visible whatever SetListVisible or SetBoxVisible chose
// before, so any individual hiding must be applied again afterwards.
void OptionsPanelForm::ShowWideControls(bool shown) {
  for (OptionList list : {OptionList::kArchives, OptionList::kSlideEffect, OptionList::kLanguage}) {
    List(list)->setVisible(shown);
  }
  cD4Pwd->setVisible(shown);
  // Every box of the right-hand column lies past the narrow panel's edge:
  // hidden with it, so that no key reaches a box the user cannot see.
  for (int index : {6, 7, 8, 10, 11, 13, 14, 15, 20, 21, 22}) SetBoxVisible(index, shown);
}

void OptionsPanelForm::SetListEntries(OptionList list, const std::vector<std::string>& texts) {
  FillComboQuietly(*List(list), texts);
}

void OptionsPanelForm::SelectListEntry(OptionList list, int index) { SelectComboQuietly(*List(list), index); }

void OptionsPanelForm::SetListEnabled(OptionList list, bool enabled) { List(list)->setEnabled(enabled); }

void OptionsPanelForm::SetListVisible(OptionList list, bool visible) { List(list)->setVisible(visible); }

// Despite the name this asks for the mouse pointer to be moved to the list; the keyboard focus is
// not set here.
void OptionsPanelForm::FocusList(OptionList list) { MoveMouseToControl(*List(list)); }

void OptionsPanelForm::SetHeadingEnabled(int heading, bool enabled) {
  // Rejects numbers outside the array and also the empty slots inside it, such as 6 and 7.
  if (heading >= 0 && heading < static_cast<int>(eD4Lgd.size()) && eD4Lgd[static_cast<std::size_t>(heading)]) {
    SetLabelEnabled(*eD4Lgd[static_cast<std::size_t>(heading)], enabled);
  }
}

void OptionsPanelForm::SetHeadingVisible(int heading, bool visible) {
  if (heading >= 0 && heading < static_cast<int>(eD4Lgd.size()) && eD4Lgd[static_cast<std::size_t>(heading)]) {
    eD4Lgd[static_cast<std::size_t>(heading)]->setVisible(visible);
  }
}

void OptionsPanelForm::SetBoxChecked(int index, bool checked) {
  // The box arrays are filled only for entries of kOptionBoxes. A number without an entry is
  // ignored here, as in the other box setters, before a null pointer could be dereferenced.
  if (FindOptionBox(index) == nullptr) return;
  SetBoxCheckedQuietly(*cD4Opt[static_cast<std::size_t>(index)], checked);
}

void OptionsPanelForm::SetBoxEnabled(int index, bool enabled) {
  if (FindOptionBox(index) == nullptr) return;
  EnableLabelledBox(*cD4Opt[static_cast<std::size_t>(index)], *eD4Opt[static_cast<std::size_t>(index)], enabled);
}

void OptionsPanelForm::SetBoxVisible(int index, bool visible) {
  if (FindOptionBox(index) == nullptr) return;
  cD4Opt[static_cast<std::size_t>(index)]->setVisible(visible);
  eD4Opt[static_cast<std::size_t>(index)]->setVisible(visible);
}

void OptionsPanelForm::FocusBox(int index) {
  if (FindOptionBox(index) != nullptr) cD4Opt[static_cast<std::size_t>(index)]->setFocus();
}

void OptionsPanelForm::SetPasswordText(const std::string& text) {
  // Keeps the field's other signals, such as textChanged, quiet too while the logic replaces the
  // text.
  const QSignalBlocker quiet(cD4Pwd);
  cD4Pwd->setText(ToQString(text));
}

void OptionsPanelForm::SelectAllPasswordText() { cD4Pwd->selectAll(); }

void OptionsPanelForm::SetMoreVisible(bool visible) {
  if (more_ != nullptr) more_->setVisible(visible);
}

// The comparison is strict: a panel of exactly kNarrowPanelWidth counts as narrow.
bool OptionsPanelForm::PanelWide() { return WidthTwips(panel_) > kNarrowPanelWidth; }

// Nothing is swallowed: each event goes on to its control after the handler has run.
// PasswordGotFocus therefore runs before the line edit does its own focus handling. Qt also sends
// FocusOut when the whole window is deactivated, so switching to another program commits the
// password as well.
bool OptionsPanelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_ && event->type() == QEvent::MouseButtonPress) {
    opener_.setFocus();
  } else if (watched == cD4Pwd && event->type() == QEvent::FocusIn) {
    PasswordGotFocus(*this);
  } else if (watched == cD4Pwd && event->type() == QEvent::FocusOut) {
    PasswordCommit(window_, *this);
  }
  return QObject::eventFilter(watched, event);
}
