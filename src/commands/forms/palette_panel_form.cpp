/*
 * Builds the controls of two panels, one for information and one for editing a palette, and serves
 * as the view of both and as the strip of swatches beside the editor's colour list. User actions
 * go out with the current Pattern() to the palette handlers, or as a button number to
 * run_command_; results come back through the overridden methods. Both panels share the caller's
 * button array, and buttons 5 and 6 move between them. Whatever depends on a panel's height is
 * placed again by PlaceByHeight after a resize or such a move. Where a signal also fires on
 * changes made by code, the setters block it, so that showing state does not count as a choice.
 */
#include "commands/forms/palette_panel_form.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QThread>
#include <QCoreApplication>

#include "commands/command_window.h"
#include "commands/palette_panel.h"
#include "mainwindow/heartbeat_timer.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/picture_box.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"

namespace {

constexpr float kWideLeft = 4395;     // the symbol controls lie beyond the narrow part
constexpr float kChartWidth = 4410;   // 14 cells of 315 twips
constexpr float kChartHeight = 5040;  // 16 cells
constexpr float kFullWidth = 3885;
constexpr float kButtonHeight = 330;
constexpr float kPaletteLabelHeight = 195;
constexpr float kComboHeight = 315;
constexpr float kListLeft = 450;  // the swatch strip beside the list
constexpr float kListTop = 3090;
// Ends 60 twips before kListLeft, which leaves a gap between swatch and list.
constexpr float kSwatchWidth = 390;
constexpr float kSwatchHeight = 165;
constexpr int kPanelBottomGap = 390;  // the button row's top above the panel's bottom

QLabel* Label(QWidget* parent, const QString& name, const char* tag, const char* caption, float left, float top,
              float width) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(name);
  SetControlTag(*label, tag);
  SetTwipsGeometry(*label, left, top, width, kPaletteLabelHeight);
  LetClicksThrough(*label);
  return label;
}

}  // namespace

// The order matters. The font combo must be known before CreateInformationControls moves it into
// the panel, and the event filters come after both creation steps because a resize leads to
// PlaceByHeight, which uses controls and buttons of both panels. The button array is held by
// reference and must outlive the form.
PalettePanelForm::PalettePanelForm(CommandWindow& window, PictureBox& information, PictureBox& editor,
                                   std::array<QPushButton*, 34>& buttons, QComboBox& font,
                                   std::function<void(std::int16_t)> run_command)
    : QObject(&information),
      window_(window),
      information_(information),
      editor_(editor),
      buttons_(buttons),
      run_command_(std::move(run_command)) {
  cD2Fnt = &font;
  CreateInformationControls();
  CreateEditorControls();
  information_.installEventFilter(this);
  editor_.installEventFilter(this);
  cD2Smb->installEventFilter(this);
  PlaceByHeight();
}

// Stores the new button in the caller's array, where the rest of the form finds it by number; at()
// throws if the index is outside the 34 slots. A click passes on that same number, so one index
// serves for name, slot and command.
QPushButton* PalettePanelForm::Button(int index, const char* tag, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(IndexedName("cBtn", index));
  SetControlTag(*button, tag);
  buttons_.at(static_cast<std::size_t>(index)) = button;
  connect(button, &QPushButton::clicked, this, [this, index] { run_command_(static_cast<std::int16_t>(index)); });
  return button;
}

void PalettePanelForm::CreateInformationControls() {
  QWidget* panel = &information_;
  eD2Lgd[0] = Label(panel, IndexedName("eD2Lgd", 0), "2001", "Floss palette information", 150, 60, kFullWidth);
  eD2Lgd[1] = Label(panel, IndexedName("eD2Lgd", 1), "2006", "Symbol font", kWideLeft, 105, 1005);
  cD2Fnt->setParent(panel);
  // The combo runs from 5400 to 7710 and the button after it from 7785 to 8805, which is also the
  // right edge of the chart below (4395 + 4410).
  SetTwipsGeometry(*cD2Fnt, kWideLeft + 1005, 60, 2310, kComboHeight);
  SetTwipsGeometry(*Button(18, "2008", "&Change", panel), kWideLeft + 3390, 53, 1020, kButtonHeight);
  eD2Lgd[2] = Label(panel, IndexedName("eD2Lgd", 2), "2007", "Current symbol", kWideLeft, 480, kChartWidth);
  cD2Smb = new PictureBox(panel);
  cD2Smb->setObjectName(QStringLiteral("cD2Smb"));
  SetTwipsGeometry(*cD2Smb, kWideLeft, 720, kChartWidth, kChartHeight);
  // The page buttons start out in this panel, disabled until SetPageButtons says which directions
  // have a page. TakePageButtons may later move them to the editor.
  Button(5, "2004", "&Previous", panel)->setEnabled(false);
  Button(6, "2005", "Ne&xt", panel)->setEnabled(false);
  Button(26, "2009", "&Editor", panel);
  // Main.cD2Fnt_Click: the user's choice only.
  connect(cD2Fnt, &QComboBox::activated, this,
          [this](int index) { PaletteFontChosen(*this, Pattern(), FromQString(cD2Fnt->itemText(index))); });
}

void PalettePanelForm::CreateEditorControls() {
  QWidget* panel = &editor_;
  eD8Lgd[0] = Label(panel, IndexedName("eD8Lgd", 0), "2201", "Floss palette editor", 150, 60, kFullWidth);
  eD8Lgd[1] = Label(panel, IndexedName("eD8Lgd", 1), "2202", "Select editing method", 150, 1680, kFullWidth);
  cD8Wht = new QComboBox(panel);
  cD8Wht->setObjectName(QStringLiteral("cD8Wht"));
  SetTwipsGeometry(*cD8Wht, 150, 1890, kFullWidth, kComboHeight);
  eD8Lgd[2] = Label(panel, IndexedName("eD8Lgd", 2), "2203", "Select palette", 150, 2280, kFullWidth);
  cD8Pal = new QComboBox(panel);
  cD8Pal->setObjectName(QStringLiteral("cD8Pal"));
  SetTwipsGeometry(*cD8Pal, 150, 2490, 2640, kComboHeight);
  cD8Opt = new QCheckBox(panel);
  cD8Opt->setObjectName(IndexedName("cD8Opt", 0));
  SetTwipsGeometry(*cD8Opt, 2925, 2550, 195, 195);
  eD8Opt = Label(panel, IndexedName("eD8Opt", 0), "2206", "&Locked", 3165, 2550, 870);
  // The label toggles the box; the box's focus is cued around the label.
  PairCheckBoxWithLabel(*cD8Opt, *eD8Opt);
  eD8Lgd[3] = Label(panel, IndexedName("eD8Lgd", 3), "2204", "Select a colour in this palette", 150, 2880, kFullWidth);
  cD8Prv = new PictureBox(panel);
  cD8Prv->setObjectName(QStringLiteral("cD8Prv"));
  // The list is a child of the strip's picture box, not of the panel. It covers all but the left
  // 450 twips, where the swatches show, and its coordinates are relative to that box.
  cD8Lst = new QTreeWidget(cD8Prv);
  cD8Lst->setObjectName(QStringLiteral("cD8Lst"));
  cD8Lst->setColumnCount(2);
  cD8Lst->setHeaderHidden(true);
  cD8Lst->setRootIsDecorated(false);
  cD8Lst->setIndentation(0);
  cD8Lst->setUniformRowHeights(true);
  cD8Lst->setSelectionMode(QAbstractItemView::SingleSelection);
  cD8Lst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows as high as the swatches beside them.
  cD8Lst->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; padding: 0px; }")
                            .arg(TwipsToPixelsY(kSwatchRowHeight)));
  Button(27, "2205", "&Apply change", panel)->setEnabled(false);
  Button(28, "2207", "&Remove colour", panel)->setEnabled(false);
  Button(29, "2208", "&Show", panel);

  connect(cD8Wht, &QComboBox::activated, this, [this](int index) { EditorMethodChosen(*this, Pattern(), index); });
  connect(cD8Pal, &QComboBox::activated, this, [this](int index) { EditorPaletteChosen(*this, Pattern(), index); });
  // toggled also fires when code changes the box, which is why ShowLocked blocks the signals.
  connect(cD8Opt, &QCheckBox::toggled, this, [this](bool checked) { EditorLockedChanged(*this, Pattern(), checked); });
  // This signal follows each change of the current item, whether by mouse, keyboard or code, so
  // ShowColours and SelectColour block it. The item is null when no row is current any more, and
  // then there is no choice to report.
  connect(cD8Lst, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    if (item != nullptr) EditorColourChosen(*this, Pattern(), cD8Lst->indexOfTopLevelItem(item));
  });
}

void PalettePanelForm::PlaceByHeight() {
  // The layout sets the panels' height; the button row stands at its foot
  // and the colour list fills what is left above it.
  const float bottom = HeightTwips(editor_) - kPanelBottomGap;
  // The height is cut down to whole swatch rows plus 90 twips. With a panel 9000 high, bottom is
  // 8610 and 4620 is left for rows, so the list is at most 4710 high; buttons 27 and 28 then start
  // at 7860 at the latest and end at 8190, clear of the foot row at 8610. In a very low panel the
  // quotient falls to zero or below, and max keeps one row.
  const float list_height =
      std::max(kSwatchRowHeight, static_cast<float>(static_cast<int>((bottom - 3990) / kSwatchRowHeight)) *
                                     kSwatchRowHeight + 90);
  SetTwipsGeometry(*cD8Prv, 150, kListTop, kFullWidth, list_height);
  SetTwipsGeometry(*cD8Lst, kListLeft, 0, kFullWidth - kListLeft, list_height);
  const float row = kListTop + list_height + 60;
  SetTwipsGeometry(*buttons_[27], 150, row, 1905, kButtonHeight);
  SetTwipsGeometry(*buttons_[28], 2130, row, 1905, kButtonHeight);
  const float information_bottom = HeightTwips(information_) - kPanelBottomGap;
  SetTwipsGeometry(*buttons_[26], 2130, information_bottom, 900, kButtonHeight);
  SetTwipsGeometry(*buttons_[29], 2130, bottom, 900, kButtonHeight);
  // The holder is read from the button itself, so a resize places the page buttons correctly
  // whichever panel they are in. Button 6 is taken to be in the same panel as button 5.
  QWidget* holder = buttons_[5]->parentWidget();
  const float pages_top = (holder == &editor_ ? HeightTwips(editor_) : HeightTwips(information_)) - kPanelBottomGap;
  SetTwipsGeometry(*buttons_[5], 150, pages_top, 960, kButtonHeight);
  SetTwipsGeometry(*buttons_[6], 1125, pages_top, 960, kButtonHeight);
}

// Any number other than 8 means the information panel. Both buttons must move together, because
// PlaceByHeight looks only at the parent of button 5.
void PalettePanelForm::TakePageButtons(int panel) {
  QWidget* holder = panel == 8 ? static_cast<QWidget*>(&editor_) : static_cast<QWidget*>(&information_);
  for (int index : {5, 6}) {
    QPushButton* button = buttons_[static_cast<std::size_t>(index)];
    // setParent hides a widget, so its state is noted first and restored after. isHidden is used
    // rather than isVisible because the latter is also false when merely the panel around the
    // button is not shown.
    const bool visible = !button->isHidden();
    button->setParent(holder);
    button->setVisible(visible);
  }
  // Needed after the move: setParent leaves a widget at the origin of its new parent, and the two
  // panels may differ in height.
  PlaceByHeight();
}

void PalettePanelForm::EnableSymbolControls(bool enabled) {
  SetLabelEnabled(*eD2Lgd[1], enabled);
  SetLabelEnabled(*eD2Lgd[2], enabled);
  cD2Fnt->setEnabled(enabled);
  buttons_[18]->setEnabled(enabled);
  cD2Smb->setEnabled(enabled);
}

DrawingSurface& PalettePanelForm::PageSurface(bool information) {
  return (information ? information_ : editor_).Layers().Surface();
}

ControlHandle PalettePanelForm::PageControl(bool information) {
  return information ? static_cast<QWidget*>(&information_) : static_cast<QWidget*>(&editor_);
}

void PalettePanelForm::CopyPageBackground(bool information) { window_.CopyPanelBackground(information ? 2 : 8); }

void PalettePanelForm::KeepPageDrawing(bool information) {
  (information ? information_ : editor_).Layers().KeepDrawingAsPicture();
}

void PalettePanelForm::ClearPageDrawing(bool information) { (information ? information_ : editor_).Layers().ClearDrawing(); }

// Only requests a repaint; Qt paints later from the event loop. KeepPageDrawing does not request
// one, whereas KeepSymbolChart does both steps.
void PalettePanelForm::PageDrawn(bool information) { (information ? information_ : editor_).update(); }

DrawingSurface& PalettePanelForm::SymbolChartSurface() { return cD2Smb->Layers().Surface(); }
ControlHandle PalettePanelForm::SymbolChartControl() { return static_cast<QWidget*>(cD2Smb); }
void PalettePanelForm::ClearSymbolChart() { cD2Smb->Layers().ClearDrawing(); }
void PalettePanelForm::KeepSymbolChart() {
  cD2Smb->Layers().KeepDrawingAsPicture();
  cD2Smb->update();
}
bool PalettePanelForm::SymbolChartEnabled() { return cD2Smb->isEnabled(); }
void PalettePanelForm::PointAtSymbolChart() { MoveMouseToControl(*cD2Smb); }

void PalettePanelForm::SelectFontItem(const std::string& font) {
  const QSignalBlocker quiet(cD2Fnt);
  // The match is exact and case-sensitive. A font that is not in the list gives -1, which leaves
  // the combo without a selection.
  cD2Fnt->setCurrentIndex(cD2Fnt->findText(ToQString(font), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void PalettePanelForm::SetPageButtons(bool previous_enabled, bool next_enabled, bool visible) {
  buttons_[5]->setEnabled(previous_enabled);
  buttons_[6]->setEnabled(next_enabled);
  buttons_[5]->setVisible(visible);
  buttons_[6]->setVisible(visible);
}

// A hidden page button counts as disabled, so a caller need not test visibility itself. Numbers
// other than 5 and 6 give false.
bool PalettePanelForm::PageButtonEnabled(int index) {
  if (index != 5 && index != 6) return false;
  const QPushButton* button = buttons_[static_cast<std::size_t>(index)];
  return button->isEnabled() && !button->isHidden();
}

void PalettePanelForm::ShowMethods(const std::vector<std::string>& texts, int selected, bool enabled) {
  // Without this, currentIndexChanged would fire while the list is being rebuilt, since the first
  // entry added to an empty combo becomes current by itself. The final index is set once all
  // entries are in; -1 selects none.
  const QSignalBlocker quiet(cD8Wht);
  cD8Wht->clear();
  for (const std::string& text : texts) cD8Wht->addItem(ToQString(text));
  cD8Wht->setCurrentIndex(selected);
  cD8Wht->setEnabled(enabled);
  SetLabelEnabled(*eD8Lgd[1], enabled);
}

void PalettePanelForm::ShowPalettes(const std::vector<PaletteChoice>& palettes, int selected, bool enabled) {
  const QSignalBlocker quiet(cD8Pal);
  cD8Pal->clear();
  // The file index travels as item data, because a row's position need not equal it. Both selected
  // and the index sent to EditorPaletteChosen are positions in the list.
  for (const PaletteChoice& choice : palettes) cD8Pal->addItem(ToQString(choice.DisplayName), choice.FileIndex);
  cD8Pal->setCurrentIndex(selected);
  cD8Pal->setEnabled(enabled);
  SetLabelEnabled(*eD8Lgd[2], enabled);
}

// Replaces the rows with signals and repainting off, so that clearing the list reports no choice
// and the user sees only the finished list. No row is selected here and the strip is not redrawn;
// SelectColour and SwatchesChanged are separate calls.
void PalettePanelForm::ShowColours(const std::vector<PaletteListItem>& colours, bool enabled) {
  const QSignalBlocker quiet(cD8Lst);
  cD8Lst->setUpdatesEnabled(false);
  cD8Lst->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(colours.size()));
  for (const PaletteListItem& colour : colours) {
    auto* item = new QTreeWidgetItem({ToQString(colour.Code), ToQString(colour.Name)});
    // ItemColor reads the colour back from this role to paint the swatch beside the row.
    item->setData(0, Qt::UserRole, static_cast<int>(colour.Rgb));
    items.push_back(item);
  }
  cD8Lst->addTopLevelItems(items);
  cD8Lst->setColumnWidth(0, TwipsToPixelsX(900));
  cD8Lst->setUpdatesEnabled(true);
  cD8Lst->setEnabled(enabled);
  SetLabelEnabled(*eD8Lgd[3], enabled);
}

void PalettePanelForm::SelectColour(int index) {
  const QSignalBlocker quiet(cD8Lst);
  // A negative index clears the current row. An index past the end does the same, because
  // topLevelItem returns null for it.
  QTreeWidgetItem* item = index >= 0 ? cD8Lst->topLevelItem(index) : nullptr;
  cD8Lst->setCurrentItem(item);
  if (item != nullptr) cD8Lst->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void PalettePanelForm::ShowLocked(bool checked, bool enabled) {
  const QSignalBlocker quiet(cD8Opt);
  cD8Opt->setChecked(checked);
  cD8Opt->setEnabled(enabled);
  SetLabelEnabled(*eD8Opt, enabled);
}

void PalettePanelForm::SetButtonEnabled(int index, bool enabled) {
  // The array has a slot for each possible number, but a slot may be empty, so the pointer is
  // tested as well as the range.
  if (index >= 0 && index < static_cast<int>(buttons_.size()) && buttons_[static_cast<std::size_t>(index)]) {
    buttons_[static_cast<std::size_t>(index)]->setEnabled(enabled);
  }
}

bool PalettePanelForm::ButtonEnabled(int index) {
  return index >= 0 && index < static_cast<int>(buttons_.size()) && buttons_[static_cast<std::size_t>(index)] &&
         buttons_[static_cast<std::size_t>(index)]->isEnabled();
}

// TopIndex does not return -1, so the remembered top row can no longer equal the real one.
void PalettePanelForm::SwatchesChanged() { Heartbeat().SwatchTopIndex = -1; }

// Waits while timers and repaints go on, so other code, the heartbeat included, can run before
// this returns; callers must not count on state staying unchanged. A value of 1.5 waits until 1500
// ms have passed, and zero or less returns at once. The 10 ms sleep keeps the loop from using a
// whole processor core and can make the wait slightly longer.
void PalettePanelForm::WaitSeconds(float seconds) {
  QElapsedTimer clock;
  clock.start();
  // The highlighted preview is shown, not worked on: a key or a click
  // meanwhile (another file chosen, say) waits until it is put back.
  while (clock.elapsed() < static_cast<qint64>(seconds * 1000)) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(10);
  }
}

bool PalettePanelForm::StripVisible() { return editor_.isVisible(); }

int PalettePanelForm::TopIndex() {
  // The point lies just inside the list's top left corner, so a row that is partly scrolled off
  // still counts as the top one. An empty list gives 0, the same as an unscrolled one; ListCount
  // tells them apart.
  const QModelIndex top = cD8Lst->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

int PalettePanelForm::ListCount() { return cD8Lst->topLevelItemCount(); }
float PalettePanelForm::ListHeight() { return PixelsToTwipsY(cD8Lst->viewport()->height()); }

Color PalettePanelForm::ItemColor(int index) {
  const QTreeWidgetItem* item = cD8Lst->topLevelItem(index);
  // A row that does not exist gives kNoColor, which DrawSwatch shows as a question mark.
  return item != nullptr ? static_cast<Color>(item->data(0, Qt::UserRole).toInt()) : kNoColor;
}

// Turning updates off on a widget also stops its children from repainting, and the colour list is
// a child of the strip. Each call with false therefore needs one with true, or the list stays
// frozen on screen.
void PalettePanelForm::SetStripRedraw(bool on) { cD8Prv->setUpdatesEnabled(on); }

// Shifts the swatches already drawn instead of painting them all again: positive rows move them
// down, negative rows up. What moves past the edge is lost, and the uncovered rows show the
// background until DrawSwatch fills them.
void PalettePanelForm::MoveStrip(int rows) {
  PictureLayers& layers = cD8Prv->Layers();
  const QImage drawn = layers.DrawnImage().copy();
  QImage moved(drawn.size(), drawn.format());
  moved.fill(QColor(RedOf(layers.BackColor()), GreenOf(layers.BackColor()), BlueOf(layers.BackColor())));
  QPainter painter(&moved);
  // Converts the shift from twips to pixels by the ratio of image height to box height: an image
  // of 300 pixels for 4500 twips moves one pixel per 15 twips. The result is truncated to whole
  // pixels.
  painter.drawImage(0, static_cast<int>(rows * drawn.height() * kSwatchRowHeight / HeightTwips(*cD8Prv)), drawn);
  // The painter must let go of the image before it is handed over as the new picture.
  painter.end();
  layers.SetPicture(moved);
}

// Both layers have to be emptied, since KeepStrip and MoveStrip put swatches into the picture
// while DrawSwatch paints on the drawing.
void PalettePanelForm::ClearStrip() {
  cD8Prv->Layers().SetPicture(QImage());
  cD8Prv->Layers().ClearDrawing();
}

// The row counts from the top edge of the strip, so row 0 is drawn at 0 however far the list is
// scrolled. For kNoColor the place is first filled with the background, which wipes out an earlier
// swatch before the question mark is printed.
void PalettePanelForm::DrawSwatch(int row, Color color) {
  DrawingSurface& surface = cD8Prv->Layers().Surface();
  const float top = kSwatchRowHeight * row;
  if (color == kNoColor) {
    surface.FilledBox(0, top, kSwatchWidth, top + kSwatchHeight, cD8Prv->Layers().BackColor());
    surface.SetCurrentPoint(165, top);
    surface.PrintText("?");
  } else {
    surface.FilledBox(0, top, kSwatchWidth, top + kSwatchHeight, color);
  }
}

void PalettePanelForm::KeepStrip() {
  cD8Prv->Layers().KeepDrawingAsPicture();
  cD8Prv->update();
}

// A resize is acted on and then passed on as usual, while a press on the information panel or the
// enabled chart is consumed with true. Any mouse button counts. Qt reports the second press of a
// double click as a different event type, so a double click reaches the handlers once.
bool PalettePanelForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && (watched == &information_ || watched == &editor_)) PlaceByHeight();
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const float x = PixelsToTwipsX(at.x());
    const float y = PixelsToTwipsY(at.y());
    if (watched == &information_) {
      PalettePageClick(window_, *this, Pattern(), x, y);
      return true;
    }
    // An event filter sees mouse presses even for a disabled widget, so the state set by
    // EnableSymbolControls has to be tested here.
    if (watched == cD2Smb && cD2Smb->isEnabled()) {
      PaletteSymbolClick(window_, *this, Pattern(), x, y);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
