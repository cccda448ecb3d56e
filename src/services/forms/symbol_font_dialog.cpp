/*
 * Lists the font families, draws a symbol chart of the chosen one and answers through Dialog().
 * Choosing a row stores the family at once, and ClickButton later adds only the button's index, so
 * the two halves of the answer are written at different times. The dialog ends through its three
 * buttons: reject does nothing, and closeEvent refuses until ClickButton has set closing_.
 */
#include "services/forms/symbol_font_dialog.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <algorithm>

#include "base/ascii_case.h"
#include "drawing/symbol_chart.h"
#include "drawing/system_colors.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

constexpr int kHelpTopic = 7;

}  // namespace

// Wraps the overload that draws on a surface: the old drawing is cleared first, and the new one is
// kept as the picture before the repaint is asked for.
std::string DrawSymbolChart(PictureBox& box, bool enabled_look, const std::string& font_name,
                            std::int16_t selected_code) {
  box.Layers().ClearDrawing();
  const std::string face = DrawSymbolChart(box.Layers().Surface(), &box, enabled_look, font_name, selected_code);
  box.Layers().KeepDrawingAsPicture();
  box.update();
  return face;
}

SymbolFontDialog::SymbolFontDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("GetFont"));
  setFont(InterfaceFont());
  SetOuterSizeTwips(*this, 4725, 6585);
  SetHelpContextId(*this, kHelpTopic);

  eLgd[1] = NewControl<QLabel>(this, "eLgd(1)", "2102");
  cFnt = NewControl<QComboBox>(this, "cFnt");
  eLgd[2] = NewControl<QLabel>(this, "eLgd(2)", "2103");
  cSmb = NewControl<PictureBox>(this, "cSmb");
  // The chart is for looking at only: a disabled widget gets no mouse or key input. ChooseFont
  // still asks for the enabled look.
  cSmb->setEnabled(false);
  cBtn[2] = NewControl<QPushButton>(this, "cBtn(2)", "2104");
  cBtn[1] = NewControl<QPushButton>(this, "cBtn(1)", "2105");
  cBtn[0] = NewControl<QPushButton>(this, "cBtn(0)", "2106");
  SetTwipsGeometry(*eLgd[1], 150, 195, 1500, 240);
  SetTwipsGeometry(*cFnt, 1650, 150, 2910, 330);
  SetTwipsGeometry(*eLgd[2], 150, 600, 4410, 240);
  SetTwipsGeometry(*cSmb, 150, 840, 4410, 5040);
  const float buttons_top = 840 + 5040 + 150;
  SetTwipsGeometry(*cBtn[2], 150, buttons_top, 1350, 330);
  SetTwipsGeometry(*cBtn[1], 1680, buttons_top, 1350, 330);
  SetTwipsGeometry(*cBtn[0], 3210, buttons_top, 1350, 330);
  KeepControlInside(*this, *cBtn[0], 150);
  for (int i = 0; i < 3; ++i) {
    // With no default button, Return does not press one from the font list.
    cBtn[i]->setAutoDefault(false);
    connect(cBtn[i], &QPushButton::clicked, this, [this, i] { ClickButton(i); });
  }

  // Form_Load: the help key stays on, at the dialog's topic.
  ApplySkin(*this);
  cSmb->Layers().SetBackColor(GetSysColor(system_color::kWindow));
  setWindowTitle(ToQString(GetText(text_key::kSymbolFontCaption)));
  QStringList families = QFontDatabase::families();
  // Names that differ only in case count as equal and keep the order the database gave them.
  std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
    return LessWithoutCase(FromQString(a), FromQString(b));
  });
  cFnt->clear();
  cFnt->addItems(families);
  // Connected after the list is filled, because adding the first item already selects row 0 and
  // would raise the signal.
  connect(cFnt, &QComboBox::currentIndexChanged, this, [this](int row) { ChooseFont(row); });
  if (cFnt->count() > 0) {
    cFnt->setCurrentIndex(0);
    // Called directly: row 0 is already current, so setCurrentIndex raises no signal and the chart
    // would stay empty.
    ChooseFont(0);
  }
}

void SymbolFontDialog::ChooseFont(int row) {
  // A combo box reports row -1 when nothing is selected. Such a row leaves the stored name and the
  // chart as they were.
  if (row < 0 || row >= cFnt->count()) return;
  Dialog().DialogResultText = FromQString(cFnt->itemText(row));
  DrawSymbolChart(*cSmb, true, Dialog().DialogResultText, 0);
}

void SymbolFontDialog::ClickButton(int index) {
  PlayEventSound(event_sound::kButtonClick, false);
  Dialog().DialogClosed = true;
  // The index itself is the answer, so the order of cBtn must match what callers expect: 0, 1 and
  // 2.
  Dialog().DialogResult = static_cast<std::int16_t>(index);
  closing_ = true;
  done(QDialog::Accepted);
}

bool SymbolFontDialog::event(QEvent* event) {
  // Whichever of the two events comes first does the work; active_ holds off the other until the
  // window is deactivated.
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    active_ = true;
    PlayEventSound(event_sound::kDialogActive, true);
    MoveMouseToControl(*cBtn[0]);
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void SymbolFontDialog::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}
