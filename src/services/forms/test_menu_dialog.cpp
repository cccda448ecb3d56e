/*
 * Shows a small modal dialog with one check box that switches UpdateCheck().UpdateTestChannel, and
 * a Quit button. The constructor builds, fills and places everything, measuring downwards from the
 * wrapped label. The check box writes to the shared state at each change, so ClickQuit has no
 * choice to store: it restores the help file path, drops the focus cue and sets closing_, which
 * closeEvent waits for.
 */
#include "services/forms/test_menu_dialog.h"

#include <QCloseEvent>
#include <algorithm>

#include "base/text_fields.h"
#include "platform/render/qt_text.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/update_check.h"

namespace {

constexpr float kTestMenuWidth = 5400;
constexpr float kTestMenuHeight = 2700;

}  // namespace

TestMenuDialog::TestMenuDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("TestMenu"));
  setFont(InterfaceFont());
  setWindowTitle(QStringLiteral("Debugging options"));
  SetOuterSizeTwips(*this, kTestMenuWidth, kTestMenuHeight);

  cLbl = new QLabel(this);
  cLbl->setObjectName(QStringLiteral("cLbl"));
  cLbl->setFont(InterfaceFont(12));
  cLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  cLbl->setWordWrap(true);
  cLbl->setText(QStringLiteral("Following options are for experienced users only. Please leave this dialog if you "
                               "don't know what these options are intended for."));
  cOpt = new QCheckBox(this);
  cOpt->setObjectName(QStringLiteral("cOpt(0)"));
  eOpt = new QLabel(this);
  eOpt->setObjectName(QStringLiteral("eOpt(0)"));
  cBtn = new QPushButton(QStringLiteral("Quit"), this);
  cBtn->setObjectName(QStringLiteral("cBtn(0)"));
  cBtn->setDefault(true);
  PairCheckBoxWithLabel(*cOpt, *eOpt);
  // Takes effect at the click; leaving the dialog does not undo it.
  connect(cOpt, &QCheckBox::toggled, this, [](bool checked) { UpdateCheck().UpdateTestChannel = checked; });
  connect(cBtn, &QPushButton::clicked, this, [this] { ClickQuit(); });

  // Form_Load.
  ApplySkin(*this);
  // The help key has no file to open while this dialog is up; ClickQuit puts the path back.
  ApplicationHelpFile().clear();
  focus_cue_.emplace(*this);
  const float client = static_cast<float>(GetClientWidth(*this, true));
  const int label_width = TwipsToPixelsX(client - 300);
  // The label wraps, so its height can be asked only once its width is known. Both are in pixels,
  // unlike the twips used below.
  cLbl->setGeometry(TwipsToPixelsX(150), TwipsToPixelsY(150), label_width, cLbl->heightForWidth(label_width));
  // The handler is already connected, so a stored true runs it and writes the same value back.
  cOpt->setChecked(UpdateCheck().UpdateTestChannel);
  eOpt->setText(ToQString("Check for update: download " + QuoteText("_updates_test.exe", true) +
                          "\nin order to check download process only."));
  // The option and the button follow the label, however tall its font makes it.
  const float options_top = TopTwips(*cLbl) + HeightTwips(*cLbl) + 150;
  SetTwipsGeometry(*cOpt, 300, options_top + 30, 240, 240);
  // The label starts 30 right of the box (300 + 240 + 30) and ends 150 before the client's right
  // edge.
  SetTwipsGeometry(*eOpt, 570, options_top, client - 720, 480);
  const float button_top =
      std::max(kTestMenuHeight - PixelsToTwipsY(CaptionPixels()) - 510, options_top + 480 + 150);
  SetTwipsGeometry(*cBtn, (client - 900) / 2, button_top, 900, 330);
  KeepControlInside(*this, *cBtn, 150);
}

// Leaves DialogResult alone, so callers learn the choice from UpdateCheck() instead.
void TestMenuDialog::ClickQuit() {
  PlayEventSound(event_sound::kButtonClick, false);
  Dialog().DialogClosed = true;
  focus_cue_.reset();
  ApplicationHelpFile() = GetHelpFilePath();
  // Must precede done, or a close event sent while finishing would be refused.
  closing_ = true;
  done(QDialog::Accepted);
}

bool TestMenuDialog::event(QEvent* event) {
  // The show and activate events of one opening count once, through active_; coming back from
  // another window plays the sound and moves the pointer again.
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    active_ = true;
    PlayEventSound(event_sound::kDialogActive, true);
    MoveMouseToControl(*cBtn);
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void TestMenuDialog::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}
