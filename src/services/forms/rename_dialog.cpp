/*
 * Lets the user edit the name part of CurrentPatternPath and reports the new name through
 * Dialog(); it renames no file itself. The constructor splits the path into two boxes and keeps
 * the old name for comparison. Each later edit passes through NameChanged, which cleans the text
 * and decides whether Rename is enabled. Both buttons and Escape end in ClickButton, which checks
 * the name once more, writes the answer and sets closing_, without which closeEvent keeps the
 * dialog open.
 */
#include "services/forms/rename_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/rename_rules.h"
#include "services/text_keys.h"

RenameDialog::RenameDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("Rename"));
  setFont(InterfaceFont());
  SetOuterSizeTwips(*this, 4680, 1275);

  eLgd = NewControl<QLabel>(this, "eLgd(0)");
  eLgd->setTextFormat(Qt::PlainText);
  eLgd->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  cTxt[0] = NewControl<QLineEdit>(this, "cTxt(0)");
  cTxt[1] = NewControl<QLineEdit>(this, "cTxt(1)");
  cTxt[0]->setAlignment(Qt::AlignHCenter);
  cTxt[1]->setAlignment(Qt::AlignHCenter);
  cTxt[1]->setReadOnly(true);
  cBtn[0] = NewControl<QPushButton>(this, "cBtn(0)", "7803");
  cBtn[1] = NewControl<QPushButton>(this, "cBtn(1)", "7804");
  // Disabled at first because the box still holds the old name; NameChanged enables it.
  cBtn[1]->setEnabled(false);
  // Return and Enter press Rename from the name box; the default frame
  // follows the focus, so a button that has it is the one they press.
  cBtn[1]->setDefault(true);
  for (int i = 0; i < 2; ++i) {
    cBtn[i]->setAutoDefault(true);
    connect(cBtn[i], &QPushButton::clicked, this, [this, i] { ClickButton(i); });
  }
  for (QLineEdit* box : cTxt) box->installEventFilter(this);

  // Form_Load.
  setWindowTitle(ToQString(GetText(text_key::kRenameCaption)));
  ApplicationHelpFile().clear();
  ApplySkin(*this);
  const std::string& path = MainState().CurrentPatternPath;
  eLgd->setText(ToQString(GetText(text_key::kRenameLabel, QuoteText(SplitPath(kSplitFileName, path), true))));
  const RenameBoxes boxes = RenameBoxesOf(path);
  old_name_ = boxes.Name;
  cTxt[0]->setText(ToQString(boxes.Name));
  cTxt[1]->setText(ToQString(boxes.Extension));

  // At the form's designed height its rows overlap: the label, the boxes
  // and the buttons each get a row, and the form grows to hold them.
  const float client = static_cast<float>(GetClientWidth(*this, true));
  SetTwipsGeometry(*eLgd, 150, 90, client - 300, 285);
  // Centres the name box, a gap of 60 and the extension box as one row of 4425 twips: a client
  // width of 4605 puts it at 90 and the extension at 4005.
  const float boxes_left = (client - 3855 - 510 - 60) / 2;
  SetTwipsGeometry(*cTxt[0], boxes_left, 420, 3855, 315);
  SetTwipsGeometry(*cTxt[1], boxes_left + 3855 + 60, 420, 510, 315);
  // The buttons go 120 below the boxes, at 855, when the designed place is higher: with a caption
  // of 450 twips that would be 315, across the boxes.
  const float top = std::max(1275 - PixelsToTwipsY(CaptionPixels()) - 510, 420.0f + 315 + 120);
  SetTwipsGeometry(*cBtn[0], client / 2 - 1350, top, 1200, 330);
  SetTwipsGeometry(*cBtn[1], client / 2 + 150, top, 1200, 330);
  KeepControlInside(*this, *cBtn[0], 150);

  // The name box is watched at every change instead of by a 1 ms timer.
  connect(cTxt[0], &QLineEdit::textChanged, this, [this] { NameChanged(); });
}

// Correcting the text raises textChanged again, so this method calls itself through setText. The
// inner call judges the corrected text, and the outer one returns without touching the button.
void RenameDialog::NameChanged() {
  QLineEdit& box = *cTxt[0];
  const std::string text = FromQString(box.text());
  // Pasted text loses the refused characters too, so no name reaches into
  // another folder.
  const std::string kept = WithoutRefusedCharacters(text);
  if (kept != text) {
    // Moves the cursor back by the number of characters dropped: at 5 with two removed it goes to
    // 3. setText alone would leave it at the end.
    const int cursor = box.cursorPosition() - static_cast<int>(text.size() - kept.size());
    box.setText(ToQString(kept));
    box.setCursorPosition(std::max(cursor, 0));
    return;
  }
  // An emptied box gets the old name back, selected, so that the next key replaces it.
  if (text.empty()) {
    box.setText(ToQString(old_name_));
    box.selectAll();
    return;
  }
  cBtn[1]->setEnabled(RenameEnabled(text, old_name_));
}

void RenameDialog::ClickButton(int index) {
  PlayEventSound(event_sound::kButtonClick, false);
  const std::string name = FromQString(cTxt[0]->text());
  // Rename gives 1 only if the name still passes the check; otherwise the answer is 0, the same as
  // Cancel. The text below is filled in either case, so callers must look at DialogResult first.
  Dialog().DialogResult = static_cast<std::int16_t>(RenameEnabled(name, old_name_) ? index : 0);
  Dialog().DialogResultText = name + FromQString(cTxt[1]->text());
  Dialog().DialogClosed = true;
  ApplicationHelpFile() = GetHelpFilePath();
  closing_ = true;
  done(QDialog::Accepted);
}

// Selects the text of a box that gains focus, and swallows refused keys in the name box before
// they show. Text that arrives otherwise, such as by pasting, is left to NameChanged.
bool RenameDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  if (watched == cTxt[0] && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // The limit of 128 keeps the cast to char from turning another character into a refused one.
    if (typed.size() == 1 && typed[0].unicode() < 128 && IsRefusedNameCharacter(static_cast<char>(typed[0].unicode())))
      return true;
  }
  return Form::eventFilter(watched, event);
}

bool RenameDialog::event(QEvent* event) {
  // Show and activation can both arrive when the dialog opens; active_ lets the first one play the
  // sound and place the pointer. Losing activation arms it again.
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    active_ = true;
    PlayEventSound(event_sound::kDialogActive, true);
    MoveMouseToControl(*cTxt[0]);
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void RenameDialog::closeEvent(QCloseEvent* event) {
  if (!closing_) event->ignore();
}
