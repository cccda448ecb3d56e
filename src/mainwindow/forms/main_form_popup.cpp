// The main window's file-list popup menu m_exec and the full-screen view
// opened from the preview.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>

#include "mainwindow/forms/full_screen_form.h"
#include "mainwindow/desktop_wallpaper.h"
#include "mainwindow/external_programs.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/versions_column.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/wallpaper_portal.h"
#include "services/forms/control_helpers.h"
#include "services/forms/external_programs_dialog.h"
#include "services/forms/rename_dialog.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

// Codes of the menu's entries, kept in each action's data.
constexpr int kInfoBase = 0;       // m_inf(0), m_inf(1)
// The bases split the codes into ranges, so the number alone tells OpenPopupMenu which group an
// entry belongs to and which index it has there: 103 is program 3, 402 is wallpaper entry 2. A new
// group needs a base that keeps the ranges apart and in ascending order.
constexpr int kProgramBase = 100;  // m_exe(1..15)
constexpr int kProgramOptions = 200;  // m_frmt
// The highest code of this group is 300 + 99 = 399, one below kWallpaperBase. A larger index here
// would be dispatched as a wallpaper entry.
constexpr int kOptionBase = 300;   // m_opt(1..4), m_opt(99)
constexpr int kWallpaperBase = 400;  // m_wal(1..7)

// The menu owns the action; it is returned so that the caller can hide or disable it in the same
// statement. The code stored as its data is what OpenPopupMenu reads back from the chosen action,
// and an entry without data is ignored there.
QAction* AddEntry(QMenu& menu, const QString& name, const std::string& caption, int code) {
  QAction* action = menu.addAction(ToQString(caption));
  action->setObjectName(name);
  action->setData(code);
  return action;
}

void AddSeparator(QMenu& menu, const QString& name) { menu.addSeparator()->setObjectName(name); }

// The right button on the file list opens the menu; the left button on the
// preview opens the full-screen view.
class PopupEvents : public QObject {
 public:
  // The watched controls are kept to be compared only: as the form is taken
  // down, one's last events come after the other has gone.
  explicit PopupEvents(MainForm& form)
      : QObject(&form), form_(form), file_rows_(form.cD0Fil->viewport()), preview_(form.cD0Prv) {}

 protected:
  // Returning true ends the event here, so the control itself does not see a press or release that
  // was used; what returns false goes on to it as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == file_rows_ && event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        // The position is handed on in twips, not pixels: with 15 twips to the pixel a press at y
        // = 40 becomes 600.
        FileListMouseDown(form_, 2, static_cast<float>(mouse->position().y()) * MainState().TwipsPerPixelY);
        return true;
      }
    }
    // An event filter runs before a disabled widget drops its mouse events, so the preview's
    // enabled state has to be tested here. The form's preview pointer is followed only after the
    // address has matched.
    if (watched == preview_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && form_.cD0Prv->isEnabled()) {
      form_.PreviewClicked();
      return true;
    }
    return false;
  }

 private:
  MainForm& form_;
  const QObject* file_rows_;
  const QObject* preview_;
};

}  // namespace

// The filter is a child of the form and is deleted with it. The list is watched at its viewport
// because that is where a scroll area receives its mouse events; PopupEvents compares against the
// same viewport, so the two must stay in step.
void MainForm::InstallPopupAndFullScreen() {
  auto* events = new PopupEvents(*this);
  cD0Fil->viewport()->installEventFilter(events);
  cD0Prv->installEventFilter(events);
}

int MainForm::FileLineCount() { return cD0Fil->count(); }

// Asks which row lies one pixel inside the viewport's corner. An empty list has no row there and
// gives 0, the same answer as a list scrolled to its top.
int MainForm::FileTopLine() {
  const QModelIndex top = cD0Fil->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

// Gives -1 while no row is current.
int MainForm::SelectedFileLine() { return cD0Fil->currentRow(); }

std::string MainForm::FileLineText(int line) { return cD0Fil->Name(line); }

void MainForm::SelectFileLine(int line) { SelectFileRow(Browser(), line); }

void MainForm::ListRenamedFolder() {
  RefillFileList(Browser());
  if (Setting().Versions) FillVersionsList(Browser());
}

// Builds the menu anew from the given state, waits until it closes and then passes the chosen
// entry to the routine of its group. A menu that is dismissed does nothing.
void MainForm::OpenPopupMenu(const PopupMenuState& state) {
  // The previous menu is kept until the next opening, because the chosen action belongs to it and
  // is still read after the menu has closed.
  delete popup_menu_;
  popup_menu_ = new QMenu(this);
  QMenu& menu = *popup_menu_;
  menu.setObjectName(QStringLiteral("m_exec"));
  menu.setTitle(QStringLiteral("Execute"));
  AddEntry(menu, IndexedName("m_inf", 0), GetText(tk::kPopupInformation), kInfoBase);
  AddEntry(menu, IndexedName("m_inf", 1), GetText(tk::kPopupReopen), kInfoBase + 1);
  AddSeparator(menu, IndexedName("m_inf", 99));
  const bool programs = !state.ProgramCaptions.empty();
  // An entry is made for each possible program and the unused ones are hidden, so the names
  // m_exe(i) exist whatever the number of programs. With two captions, i = 2 takes element 1 and i
  // = 3 is hidden; captions beyond kMaxPopupPrograms are left out.
  for (int i = 1; i <= kMaxPopupPrograms; ++i) {
    const bool shown = i <= static_cast<int>(state.ProgramCaptions.size());
    std::string caption = shown ? state.ProgramCaptions[static_cast<std::size_t>(i - 1)] : std::string();
    // The entry starts without text because the caption needs its ampersands doubled first: "A &
    // B" is set as "A && B" and shows as "A & B".
    QAction* action = AddEntry(menu, IndexedName("m_exe", i), "", kProgramBase + i);
    // A label is shown as written: its ampersands mark no hot key.
    action->setText(ToQString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setVisible(shown);
  }
  AddEntry(menu, QStringLiteral("m_frmt"), GetText(tk::kPopupProgramOptions), kProgramOptions)->setVisible(programs);
  menu.addSeparator()->setObjectName(IndexedName("m_opt", 0));
  // This is the separator added just above, found as the last action, so nothing may be added
  // between the two lines. It is hidden along with the program entries, which would otherwise
  // leave two separators with nothing between them.
  menu.actions().back()->setVisible(programs);
  // The order is fixed by the entry numbers: entry i shows renames[i - 1], and RenameEntryClick
  // receives the same i.
  const std::uint16_t renames[] = {tk::kPopupRename, tk::kPopupRenameLower, tk::kPopupRenameUpper,
                                   tk::kPopupRenameTitle};
  for (int i = 1; i <= 4; ++i)
    AddEntry(menu, IndexedName("m_opt", i), GetText(renames[i - 1]), kOptionBase + i)->setEnabled(state.RenamesEnabled);
  AddSeparator(menu, IndexedName("m_opt", 96));
  QMenu* wallpaper = menu.addMenu(ToQString(GetText(tk::kPopupWallpaper)));
  wallpaper->setObjectName(QStringLiteral("m_wal"));
  // A submenu has two names: m_wal is the submenu itself, m_opt(97) the action that opens it from
  // the parent menu. Disabling that action closes off the whole submenu. It carries no code, so it
  // cannot be dispatched.
  wallpaper->menuAction()->setObjectName(IndexedName("m_opt", 97));
  wallpaper->menuAction()->setEnabled(state.WallpaperEnabled);
  // The captions rely on seven text keys in a row: entry 1 takes kWallpaperMiddle itself and entry
  // 7 the key six above it.
  for (int i = 1; i <= 7; ++i)
    AddEntry(*wallpaper, IndexedName("m_wal", i), GetText(static_cast<std::uint16_t>(tk::kWallpaperMiddle + i - 1)),
             kWallpaperBase + i);
  AddSeparator(menu, IndexedName("m_opt", 98));
  AddEntry(menu, IndexedName("m_opt", 99), GetText(tk::kPopupExit), kOptionBase + 99);

  // When PopupMenuOpener is set it stands in for the modal menu, and the action it returns is
  // treated just like a user's choice.
  QAction* chosen = PopupMenuOpener ? PopupMenuOpener(menu) : menu.exec(QCursor::pos());
  if (chosen == nullptr || !chosen->data().isValid()) return;
  const int code = chosen->data().toInt();
  // The tests work only in this ascending order. 304 fails the first three, is below 400 and
  // becomes rename entry 4; the exit entry, 399, takes the same branch and arrives as 99.
  if (code < kProgramBase) {
    InformationEntryClick(*this, code - kInfoBase);
  } else if (code < kProgramOptions) {
    ProgramEntryClick(*this, code - kProgramBase);
  } else if (code == kProgramOptions) {
    ProgramOptionsEntryClick(*this);
  } else if (code < kWallpaperBase) {
    RenameEntryClick(*this, code - kOptionBase);
  } else {
    WallpaperEntryClicked(*this, code - kWallpaperBase);
  }
}

void MainForm::ShowRenameDialog() {
  RenameDialog dialog(this);
  dialog.exec();
}

void MainForm::ShowProgramOptionsDialog() {
  ExternalProgramsDialog dialog(this);
  dialog.exec();
}

void MainForm::MinimizeWindow() { showMinimized(); }

void MainForm::Repaint() { repaint(); }

// The point is given in pixels of the list's viewport, so it is mapped from there; mapping from
// the list itself would be off by its frame.
void MainForm::PointAtFileList(int x, int y) {
  cD0Fil->setFocus();
  const QPoint global = cD0Fil->viewport()->mapToGlobal(QPoint(x, y));
  Desktop().SetCursorScreenPosition(global.x(), global.y());
}

std::int32_t MainForm::DesktopColor() { return FromQColor(QApplication::palette().color(QPalette::Window)); }

void MainForm::SetCursorScreenPosition(int x, int y) { PutPointerAt(QPoint(x, y)); }

// The callback holds its own copy of the path, so it does not depend on the caller's string if it
// runs after this method has returned.
bool MainForm::SetWallpaper(const std::string& path) {
  return SetWallpaperThroughPortal(path, [path] { ShowWallpaperLeftToUser(path); });
}

void MainForm::PreviewClicked() {
  OpenFullScreenView(MainState().PatternCaption, FromQString(eD0Lgd[4]->text()), this, cD0Fil);
}
