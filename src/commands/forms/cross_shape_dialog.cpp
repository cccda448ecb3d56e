/*
 * Lists the cross shapes of the shapes folder and draws the chosen one in a preview. The
 * constructor sizes the window, fills the list with its signals blocked, then selects the initial
 * row, which reaches ChooseEntry by the same signal as a click. Quit is the way out: it sets
 * closing_, without which closeEvent ignores the request. The shared flag Dialog().DialogClosed
 * decides in event whether an activation plays the sound and moves the mouse.
 */
#include "commands/forms/cross_shape_dialog.h"

#include <QCloseEvent>
#include <QSignalBlocker>

#include "commands/export_panel_shapes.h"
#include "drawing/skin_colors.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// Sizes are in twips, 1440 to the inch. The width adds up from the left margin 150, list 1950, gap
// 150, preview 2100 and right margin 150.
constexpr float kFormWidth = 4500;
constexpr float kFormHeight = 3780;
constexpr float kListRowHeight = 195;
constexpr float kQuitWidth = 2100;
constexpr float kQuitHeight = 330;

}  // namespace

CrossShapeDialog::CrossShapeDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("EmbShps"));
  setFont(InterfaceFont());

  cShp = NewControl<RowListBox>(this, "cShp");
  cPrv = NewControl<PictureBox>(this, "cPrv");
  cPrv->setEnabled(false);
  cBtn0 = NewControl<QPushButton>(this, "cBtn(0)", "1801");
  cBtn0->setText(QStringLiteral("&Quit"));
  cBtn0->setDefault(true);
  SetTwipsGeometry(*cShp, 150, 150, 1950, 2670);
  SetTwipsGeometry(*cPrv, 2250, 150, 2100, 2100);
  connect(cShp, &QListWidget::currentRowChanged, this, [this](int row) { ChooseEntry(row); });
  connect(cBtn0, &QPushButton::clicked, this, [this] { Quit(); });

  // Form_Load.
  ApplicationHelpFile().clear();
  // The outer size must be set before CrossShapeQuitPlace is asked, since the Quit button's place
  // comes from the resulting client width and height.
  SetOuterSizeTwips(*this, kFormWidth, kFormHeight + GetCaptionHeightDelta());
  ApplySkin(*this);
  setWindowTitle(ToQString(GetText(text_key::kCrossShapeDialogCaption)));
  // False lets the first activation play the sound and move the mouse to Quit.
  Dialog().DialogClosed = false;
  focus_cue_.emplace(*this);
  const float form_height = HeightTwips(*this);
  const QuitPlace quit = CrossShapeQuitPlace(static_cast<float>(GetClientWidth(*this, true)), form_height,
                                             PixelsToTwipsY(CaptionPixels()));
  SetTwipsGeometry(*cBtn0, quit.Left, quit.Top, kQuitWidth, kQuitHeight);

  const std::vector<std::string> names = ListCrossShapeNames(MainState().ShapesFolder);
  {
    const QSignalBlocker quiet(cShp);
    cShp->clear();
    for (const std::string& name : names) {
      auto* item = new QListWidgetItem(ToQString(name), cShp);
      item->setData(Qt::UserRole, 1);  // the shapes folder
    }
  }
  // A negative entry leaves the list without a selection and the preview undrawn.
  const int entry = InitialCrossShapeEntry(names, Setting().EmbCurve);
  // Selecting raises the click, which stores and draws the entry.
  if (entry >= 0) cShp->setCurrentRow(entry);
  cShp->setEnabled(true);
  if (QWidget* owner = parentWidget()) {
    const QRect main = owner->window()->frameGeometry();
    // Centres over the owner: a 300 wide dialog on a 1000 wide window at x = 100 goes to 100 + 350
    // = 450.
    move(main.x() + (main.width() - frameGeometry().width()) / 2,
         main.y() + (main.height() - frameGeometry().height()) / 2);
  }
}

// Qt reports row -1 when the list has no current entry; that must not reach item(row), which would
// be null.
void CrossShapeDialog::ChooseEntry(int row) {
  if (row < 0 || row >= cShp->count()) return;
  KeepListSelectionVisible(*cShp, kListRowHeight);
  // The form's background under the preview clears it.
  CopyPictureRegion(*this, static_cast<std::int32_t>(LeftTwips(*cPrv)),
                    static_cast<std::int32_t>(LeftTwips(*cPrv) + WidthTwips(*cPrv)),
                    static_cast<std::int32_t>(TopTwips(*cPrv)),
                    static_cast<std::int32_t>(TopTwips(*cPrv) + HeightTwips(*cPrv)), *cPrv);
  cPrv->Layers().ClearDrawing();
  const CrossShape shape = ChooseCrossShapeEntry(FromQString(cShp->item(row)->text()));
  DrawCrossShapePreview(cPrv->Layers().Surface(), shape, GetSkinTextColor(), GetSkinDimColor());
  cPrv->update();
}

// Undoes what the constructor set up: the focus cue ends and the help file path, cleared there, is
// filled again. Escape arrives here too, through reject.
void CrossShapeDialog::Quit() {
  PlayEventSound(event_sound::kButtonClick, false);
  focus_cue_.reset();
  Dialog().DialogClosed = true;
  ApplicationHelpFile() = GetHelpFilePath();
  closing_ = true;
  done(QDialog::Accepted);
}

bool CrossShapeDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    if (Dialog().DialogClosed) {
      Dialog().DialogClosed = false;
    } else {
      PlayEventSound(event_sound::kDialogActive, true);
      MoveMouseToControl(*cBtn0);
    }
  }
  return Form::event(event);
}

void CrossShapeDialog::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}
