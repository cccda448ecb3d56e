/*
 * Shows the ten favourite folders as buttons and returns the one clicked. Button index and slot
 * differ by two: cBtn[1] and cBtn[2] are the fixed slots -1 and 0, cBtn[3] to cBtn[10] the user
 * slots 1 to 8, and cBtn[0] closes. Locks and names are changed directly in the shared
 * FavoriteFolders() list, so there is nothing to cancel. A single text box serves every rename;
 * renaming_slot_ tells whose it is, 0 meaning none, and a click on another button first ends the
 * rename under way.
 */
#include "services/forms/favorite_folders_dialog.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <cmath>

#include "base/text_fields.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/dialog_state.h"
#include "services/event_sounds.h"
#include "services/favorite_folders.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

constexpr float kRowHeight = 330;
constexpr float kFirstRowTop = 660;
constexpr float kRowPitch = 450;

// User rows start at index 3: that one lies at 660 and index 10 at 660 + 7 * 450 = 3810.
float RowTop(int index) { return kFirstRowTop + kRowPitch * static_cast<float>(index - 3); }

QString PaddedText(std::uint16_t key, const std::string& p1 = "") {
  return ToQString(GetText(key, p1, "", "", "", false, true));
}

void SetBold(QPushButton& button, bool bold) {
  QFont font = button.font();
  font.setBold(bold);
  button.setFont(font);
}

QPushButton* GlyphButton(QWidget* parent, const char* name, int index, float left) {
  auto* button = new QPushButton(parent);
  button->setObjectName(IndexedName(name, index));
  button->setFont(InterfaceFont(12));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // one of them.
  button->setAutoDefault(false);
  SetTwipsGeometry(*button, left, RowTop(index), kRowHeight, kRowHeight);
  button->hide();
  return button;
}

}  // namespace

QString FavoriteFoldersDialog::LockedGlyph() { return QString(QChar(0x25CF)); }    // ●
QString FavoriteFoldersDialog::UnlockedGlyph() { return QString(QChar(0x25CB)); }  // ○
QString FavoriteFoldersDialog::RenameGlyph() { return QString(QChar(0x270E)); }    // ✎
QString FavoriteFoldersDialog::NoRenameGlyph() { return QString(QChar(0x2717)); }  // ✗

FavoriteFoldersDialog::FavoriteFoldersDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("Folders"));
  setFont(InterfaceFont());
  SetOuterSizeTwips(*this, 7275, 4905);

  for (int index = 0; index <= 10; ++index) {
    auto* button = new QPushButton(this);
    button->setObjectName(IndexedName("cBtn", index));
    button->setAutoDefault(false);
    cBtn[static_cast<std::size_t>(index)] = button;
    // The index is captured by value, as the loop variable is gone when the click comes.
    connect(button, &QPushButton::clicked, this, [this, index] { ClickSlotButton(index); });
  }
  SetTwipsGeometry(*cBtn[1], 600, 195, 2700, kRowHeight);
  SetTwipsGeometry(*cBtn[2], 3900, 195, 2700, kRowHeight);
  for (int index = 3; index <= 10; ++index) {
    SetTwipsGeometry(*cBtn[static_cast<std::size_t>(index)], 600, RowTop(index), 6000, kRowHeight);
    // An empty slot keeps this text, since ShowSlot returns before setting a caption.
    cBtn[static_cast<std::size_t>(index)]->setText(QStringLiteral("---"));
  }
  SetBold(*cBtn[1], true);
  SetBold(*cBtn[2], true);
  // The button closes the dialog, not the program.
  SetControlTag(*cBtn[0], "0014");
  cBtn[0]->setText(QStringLiteral("&Close"));
  cTxt = new QLineEdit(this);
  cTxt->setObjectName(QStringLiteral("cTxt"));
  SetTwipsGeometry(*cTxt, 600, 4500, 6000, kRowHeight);
  cTxt->hide();
  // The filter sees Enter and Escape before the text box and the dialog do.
  cTxt->installEventFilter(this);

  // Form_Load.
  setWindowTitle(ToQString(GetText(text_key::kFavoritesCaption)));
  ApplicationHelpFile().clear();
  ApplySkin(*this);
  // The sort must come before the slots are shown: a button finds its folder by slot number, so
  // sorting later would leave captions on the wrong folders.
  ManageFavoriteFolders(kFavoritesSort);
  for (int index = 1; index <= 10; ++index) ShowSlot(index);
  cTxt->setToolTip(PaddedText(text_key::kFavoriteNameBox));
  SetTwipsGeometry(*cBtn[0], (static_cast<float>(GetClientWidth(*this, true)) - 900) * 0.5f, 4365, 900, kRowHeight);
  KeepControlInside(*this, *cBtn[0], 150);
  update();
}

// Measures with the font of the first user button, for whichever slot is asked. The width is
// rounded up to a whole pixel before it becomes twips, so a caption is not taken for narrower than
// it is: 100.2 pixels count as 101, or 1515 twips at 15 per pixel.
float FavoriteFoldersDialog::CaptionWidth(const std::string& text, bool bold) const {
  QFont font = cBtn[3]->font();
  font.setBold(bold);
  return static_cast<float>(std::ceil(QFontMetricsF(font).horizontalAdvance(ToQString(text)))) *
         PixelsToTwipsX(1);
}

std::string FavoriteFoldersDialog::Caption(int slot) const {
  const FavoriteFolder& folder = FavoriteFolders().Slot(slot);
  const bool named = !folder.DisplayName.empty();
  // Bold text is wider, so the lock state decides how much of the caption fits; `named` selects
  // whether the end or the middle is cut.
  return FitFolderCaption(named ? folder.DisplayName : folder.Path, folder.Locked, named,
                          [this](const std::string& text, bool bold) { return CaptionWidth(text, bold); });
}

void FavoriteFoldersDialog::ShowSlot(int index) {
  const int slot = index - 2;
  const FavoriteFolder& folder = FavoriteFolders().Slot(slot);
  QPushButton& button = *cBtn[static_cast<std::size_t>(index)];
  // A free slot cannot be chosen and gets no lock or rename button.
  if (folder.Path.empty()) {
    button.setEnabled(false);
    return;
  }
  SetBold(button, folder.Locked);
  button.setText(ToQString(Caption(slot)));
  button.setToolTip(PaddedText(text_key::kFavoriteVisits, FormatCount(folder.VisitCount)));
  // The two fixed slots have neither a lock nor a name to edit.
  if (index < 3) return;
  auto& lock = cLck[static_cast<std::size_t>(index)];
  auto& rename = cNam[static_cast<std::size_t>(index)];
  // Both buttons are made together, so testing one is enough. Making them once also keeps a second
  // call from connecting the clicks twice.
  if (lock == nullptr) {
    lock = GlyphButton(this, "cLck", index, 150);
    rename = GlyphButton(this, "cNam", index, 6750);
    connect(lock, &QPushButton::clicked, this, [this, index] { ClickLock(index); });
    connect(rename, &QPushButton::clicked, this, [this, index] { ClickRename(index); });
  }
  // Uses both buttons without a null check, so it has to follow their creation.
  ShowLockState(index);
  rename->setToolTip(PaddedText(text_key::kRenameFavorite));
  lock->show();
  rename->show();
}

// The glyph shows the present state, while the tool tip tells what the next click does. Renaming
// is enabled only for a locked folder, in keeping with ClickLock, which drops the name on
// unlocking.
void FavoriteFoldersDialog::ShowLockState(int index) {
  const bool locked = FavoriteFolders().Slot(index - 2).Locked;
  QPushButton& lock = *cLck[static_cast<std::size_t>(index)];
  QPushButton& rename = *cNam[static_cast<std::size_t>(index)];
  lock.setText(locked ? LockedGlyph() : UnlockedGlyph());
  rename.setText(locked ? RenameGlyph() : NoRenameGlyph());
  lock.setToolTip(PaddedText(locked ? text_key::kUnlockFavorite : text_key::kLockFavorite));
  rename.setEnabled(locked);
}

void FavoriteFoldersDialog::ClickSlotButton(int index) {
  // During a rename a click on any of these buttons, the closing one included, only ends the
  // rename; choosing a folder takes another click.
  if (renaming_slot_ != 0) {
    EndFolderRename();
    return;
  }
  PlayEventSound(event_sound::kButtonClick, false);
  Dialog().DialogClosed = true;
  // The result is the button's index, not the slot: 0 for the closing button, 5 for slot 3.
  Dialog().DialogResult = static_cast<std::int16_t>(index);
  ApplicationHelpFile() = GetHelpFilePath();
  closing_ = true;
  done(QDialog::Accepted);
}

void FavoriteFoldersDialog::ClickLock(int index) {
  // A rename left open could later give a name to a folder that has just been unlocked, so it is
  // ended first.
  if (renaming_slot_ != 0) EndFolderRename();
  FavoriteFolder& folder = FavoriteFolders().Slot(index - 2);
  folder.Locked = !folder.Locked;
  QPushButton& button = *cBtn[static_cast<std::size_t>(index)];
  SetBold(button, folder.Locked);
  // Unlocking removes the name, and the caption goes back to the path.
  if (!folder.Locked) {
    folder.DisplayName.clear();
    button.setText(ToQString(Caption(index - 2)));
  }
  ShowLockState(index);
}

void FavoriteFoldersDialog::ClickRename(int index) {
  // Must come before renaming_slot_ is set: the pending text belongs to the old slot, and ending
  // the rename resets the number to 0.
  if (renaming_slot_ != 0) EndFolderRename();
  renaming_slot_ = index - 2;
  const FavoriteFolder& folder = FavoriteFolders().Slot(renaming_slot_);
  // The lock button gives the row's height, so the text box covers the folder's own button.
  MoveTwips(*cTxt, 600, TopTwips(*cLck[static_cast<std::size_t>(index)]));
  cTxt->setText(ToQString(folder.DisplayName.empty() ? folder.Path : folder.DisplayName));
  cTxt->show();
  cTxt->raise();
  cTxt->selectAll();
  // Also gives the text box the focus, so typing goes there at once.
  MoveMouseToControl(*cTxt);
}

void FavoriteFoldersDialog::EndFolderRename() {
  if (renaming_slot_ == 0) return;
  const int slot = renaming_slot_;
  FavoriteFolder& folder = FavoriteFolders().Slot(slot);
  // Blanks alone trim to an empty name, for which Caption shows the path.
  folder.DisplayName = std::string(TrimBlanks(FromQString(cTxt->text())));
  QPushButton& button = *cBtn[static_cast<std::size_t>(slot + 2)];
  SetBold(button, folder.Locked);
  button.setText(ToQString(Caption(slot)));
  cTxt->hide();
  renaming_slot_ = 0;
  // Hiding the text box takes the focus from it; this puts the focus and the pointer on the
  // renamed folder's button.
  MoveMouseToControl(button);
}

bool FavoriteFoldersDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cTxt && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EndFolderRename();
      // True swallows the key, so the dialog does not act on it as well.
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Escape ends the rename with an empty name: a name given earlier is dropped too, and the
      // button shows the path.
      cTxt->clear();
      EndFolderRename();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

bool FavoriteFoldersDialog::event(QEvent* event) {
  // active_ makes the sound and the pointer move happen once per activation, even when Show and
  // WindowActivate both arrive.
  if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) && !active_) {
    active_ = true;
    PlayEventSound(event_sound::kDialogActive, true);
    MoveMouseToControl(*cBtn[0]);
  }
  if (event->type() == QEvent::WindowDeactivate) active_ = false;
  return Form::event(event);
}

void FavoriteFoldersDialog::closeEvent(QCloseEvent* event) {
  // Close requests are refused until ClickSlotButton has set closing_, so a result is stored
  // before the dialog goes.
  if (!closing_) event->ignore();
}
