// The main window's side of the small commands: the dialogs they open, the
// desktop openers, the notes text, the preview's hints and the buttons the
// update panel hides.
#include <QComboBox>
#include <QUrl>

#include "base/path_helpers.h"
#include "commands/command_state.h"
#include "formats/loader_ports.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/forms/notes_box.h"
#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/desktop_opener.h"
#include "platform/widgets/help_viewer.h"
#include "services/animation_delay.h"
#include "services/forms/control_helpers.h"
#include "services/forms/favorite_folders_dialog.h"
#include "services/forms/logo_picture_dialog.h"
#include "services/forms/symbol_font_dialog.h"
#include "services/settings.h"

void MainForm::ConnectCommandControls() {
  // The slider's step is the stored speed; the drawing reads the wait per
  // stitch from the next stitch on.
  connect(cD0Spd, &QScrollBar::valueChanged, this, [](int step) {
    Setting().SewDelay = static_cast<std::int16_t>(step);
    Setting().SewDelayMs = GetAnimationDelay(1, static_cast<std::int16_t>(step));
  });
}

void MainForm::SetButtonVisible(int index, bool visible) {
  // Slots can be empty: InstallExportPanel, for one, fills 3, 7 and 30. Until then, or for an
  // index outside the array, the call does nothing.
  if (index < 0 || index >= kButtonCount || cBtn[static_cast<std::size_t>(index)] == nullptr) return;
  cBtn[static_cast<std::size_t>(index)]->setVisible(visible);
}

void MainForm::MovePointerToButton(int index) {
  if (index < 0 || index >= kButtonCount || cBtn[static_cast<std::size_t>(index)] == nullptr) return;
  MoveMouseToControl(*cBtn[static_cast<std::size_t>(index)]);
}

void MainForm::PointAtButtonKeysToFileList(int index) {
  // A missing button only skips the pointer's move; the keyboard focus is still placed below.
  if (index >= 0 && index < kButtonCount && cBtn[static_cast<std::size_t>(index)] != nullptr)
    MovePointerToControl(*cBtn[static_cast<std::size_t>(index)]);
  // A hidden or disabled list cannot take the keys, as after EnableFileControls(false); the form
  // takes them instead.
  if (cD0Fil->isVisible() && cD0Fil->isEnabled()) {
    cD0Fil->setFocus(Qt::OtherFocusReason);
  } else {
    setFocus(Qt::OtherFocusReason);
  }
}

void MainForm::SetPreviewHints(const std::string& tool_tip, bool custom_pointer) {
  cD0Prv->setToolTip(ToQString(tool_tip));
  if (custom_pointer) {
    cD0Prv->setCursor(Qt::PointingHandCursor);
  } else {
    // Gives the box back its parent's pointer instead of fixing an arrow.
    cD0Prv->unsetCursor();
  }
}

void MainForm::SetNotesText(const std::string& text) {
  PictureBox* panel = GetPanel(3);
  if (panel == nullptr) return;
  // The box is made on the first call and found again by its object name, so later calls change
  // its text and size. Its margin is 8 pixels: a panel of 300 by 200 gives a box of 284 by 184.
  auto* box = panel->findChild<NotesBox*>(QStringLiteral("cD3Txt"));
  if (box == nullptr) {
    box = new NotesBox(panel);
    box->setObjectName(QStringLiteral("cD3Txt"));
  }
  // The panel's width changes with the window: the box follows it.
  box->setGeometry(panel->rect().adjusted(8, 8, -8, -8));
  box->SetNotes(ToQString(text));
  // A child added to a panel already on screen stays hidden until it is shown.
  box->show();
}

void MainForm::ShowCommandDialog(int index) {
  switch (index) {
    case command_index::kLogoPicture: {
      // The dialogs live on the stack: exec returns once they are closed, and leaving the block
      // destroys them.
      LogoPictureDialog dialog;
      dialog.exec();
      break;
    }
    case command_index::kSymbolFont: {
      SymbolFontDialog dialog;
      dialog.exec();
      break;
    }
    case command_index::kFavoriteFolders: {
      FavoriteFoldersDialog dialog;
      dialog.exec();
      update();
      break;
    }
    case command_index::kCrossShape:
      ShowCrossShapeDialog();
      break;
    default:
      break;
  }
}

void MainForm::SelectSymbolFont(const std::string& font) {
  // The palette panel's combo; until it exists there is nothing to select.
  auto* combo = findChild<QComboBox*>(QStringLiteral("cD2Fnt"));
  if (combo == nullptr) return;
  // The combo's signals still go out; the flag is for handlers that look at it. The return above
  // comes before it is set, so no muting is left behind.
  MainState().EventsMuted = true;
  int item = combo->findText(ToQString(font), Qt::MatchExactly);
  // A font the list lacks is added at its end: with five entries the new one gets index 5.
  if (item < 0) {
    combo->addItem(ToQString(font));
    item = combo->count() - 1;
  }
  combo->setCurrentIndex(item);
  MainState().EventsMuted = false;
}

void MainForm::ShowFolder(const std::string& folder) {
  // When SetBrowserFolder returns false, nothing is listed.
  if (SetBrowserFolder(Browser(), folder)) FolderChange(Browser());
}

void MainForm::LeaveArchive(const std::string& folder, const std::string& archive) {
  // The file list holds names without folders, so the archive is passed as its bare name:
  // "/a/b.zip" becomes "b.zip".
  if (SetBrowserFolder(Browser(), folder)) FolderChangeLeavingArchive(Browser(), SplitPath(kSplitFileName, archive));
}

void MainForm::BrowseExtractedArchive() { Archives().BrowseExtractedArchive(); }

void MainForm::OpenHelpFile(const std::string& path) { OpenHelpPage(path, 0); }

void MainForm::OpenDocument(const std::string& path) { OpenFileWithDesktop(path); }

void MainForm::LayOutAgain() { LayoutMainWindow(*this); }
