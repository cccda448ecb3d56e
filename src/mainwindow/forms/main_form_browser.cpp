/*
 * Puts the file browser's logic onto the main window's drive, folder, file and versions lists. The
 * constructor calls Connect, which ties the lists' signals to the free functions of the browser
 * logic and hands them this object; through the overrides they read and change the form's
 * controls. Changing rows or the current row from code blocks the list's signals, so it does not
 * count as a user's click. The event filter adds what those signals do not give: hover, drops and
 * the press that starts a click.
 */
#include "mainwindow/forms/main_form_browser.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUrl>

#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "services/busy_port.h"
#include "services/forms/control_helpers.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// 195 twips at 15 twips a pixel.
constexpr int kRowPixels = 13;

// The first local path a drop carries, "" when none.
std::string DroppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return "";
  for (const QUrl& url : data->urls()) {
    // Web links are passed over, so a drop of a link followed by a file gives the file.
    if (url.isLocalFile()) return FromQString(url.toLocalFile());
  }
  return "";
}

// Four upper-case hex digits with leading zeros: 0x2f gives "002F".
QString BrowserKeyTag(std::uint16_t key) { return QStringLiteral("%1").arg(key, 4, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// The form owns this object as its QObject parent. Connect dereferences the controls at once, so
// they must exist before this is built.
MainFormBrowser::MainFormBrowser(MainForm& form) : QObject(&form), form_(form) { Connect(); }

void MainFormBrowser::Connect() {
  MainForm& f = form_;
  SetControlTag(*f.eD0Lgd[5], FromQString(BrowserKeyTag(text_key::kVersionsLabel)));
  SetControlTag(*f.eD0Lgd[2], FromQString(BrowserKeyTag(text_key::kEmbeddedFilesLabel)) + "*");
  // One height for both lists keeps the versions level with their files, line for line.
  SetFixedRowHeight(*f.cD0Fil, kRowPixels);
  SetFixedRowHeight(*f.cD0Ver, kRowPixels);
  file_rows_ = f.cD0Fil->viewport();
  folder_rows_ = f.cD0Dir->viewport();
  version_rows_ = f.cD0Ver->viewport();
  for (QListWidget* list : {static_cast<QListWidget*>(f.cD0Fil), static_cast<QListWidget*>(f.cD0Ver)}) {
    // The scroll bar then counts rows, not pixels, which the top-row getters and setters rely on.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Without tracking, moves would arrive only while a button is held, and the hover would not
    // work.
    list->viewport()->setMouseTracking(true);
    list->viewport()->installEventFilter(this);
  }
  for (QListWidget* list : {static_cast<QListWidget*>(f.cD0Fil), static_cast<QListWidget*>(f.cD0Dir)}) {
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // The file viewport gets the filter a second time; Qt then only moves it to the front, so its
    // events still come once.
    list->viewport()->installEventFilter(this);
  }

  // This signal comes from the user's choice, even of the drive already shown; an index set from
  // code does not raise it.
  connect(f.cD0Drv, &QComboBox::activated, this, [this] { DriveChange(*this); });
  connect(f.cD0Dir, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item != nullptr) OpenFolderRow(*this, FolderListBox::RowFolder(*item));
  });
  connect(f.cD0Fil, &QListWidget::currentRowChanged, this, [this](int row) {
    // Set before the row is tested, as losing the current row is a change too. The next press on
    // the list resets it.
    press_changed_row_ = true;
    if (row < 0) return;
    if (form_.RunSelects()) {
      LoadSelectedFile(*this);
    } else {
      FileClick(*this);
    }
  });
  // A click on the row already selected, and Return on it, are the user's
  // own choice of it again: an archive not opened asks again. A double
  // click's activation is no second choice: its clicks were.
  connect(f.cD0Fil, &QListWidget::itemClicked, this, [this] {
    if (!press_changed_row_) FileRowChosenAgain(*this);
  });
  connect(f.cD0Fil, &QListWidget::itemActivated, this, [this] {
    if (form_.cD0Fil->ActivatingByKey()) {
      FileRowChosenAgain(*this);
    } else {
      FileClick(*this);
    }
  });
  connect(f.cD0Ver, &QListWidget::currentRowChanged, this, [this](int row) {
    // An emptied list reports row -1, which is no choice of a version.
    if (row >= 0) VersionClick(*this);
  });
  connect(f.cD0Fil->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FileListScroll(*this); });
  connect(f.cD0Ver->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { VersionScroll(*this); });
}

bool MainFormBrowser::eventFilter(QObject* watched, QEvent* event) {
  const bool files = watched == file_rows_;
  const bool folders = watched == folder_rows_;
  const bool versions = watched == version_rows_;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // The filter sees the press before the list does. A press on another row then sets the flag
      // through currentRowChanged; on the current row it stays false, and the release counts as
      // choosing the file again.
      if (files) press_changed_row_ = false;
      break;
    case QEvent::MouseMove: {
      // Pixels from the viewport's top become twips: at 15 twips a pixel, 20 pixels give 300.
      const float y = static_cast<float>(static_cast<QMouseEvent*>(event)->position().y()) * MainState().TwipsPerPixelY;
      if (files) FileListMouseMove(*this, y);
      if (versions) VersionListMouseMove(*this, y);
      break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (files || folders) {
        auto* drag = static_cast<QDropEvent*>(event);
        // Any URL is accepted while dragging; whether it is a local file is tested at the drop.
        if (drag->mimeData()->hasUrls()) {
          drag->acceptProposedAction();
          return true;
        }
      }
      break;
    case QEvent::Drop:
      if (files || folders) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string path = DroppedPath(drop->mimeData());
        drop->acceptProposedAction();
        if (!path.empty()) {
          if (files) DropOnFileList(*this, path);
          if (folders) DropOnFolderList(*this, path);
        }
        // The drop ends here even without a usable path, so the list's own drop handling does not
        // run.
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool MainFormBrowser::SetDriveOf(const std::string& path) { return form_.cD0Drv->SetDriveOf(path); }

std::string MainFormBrowser::DriveRoot() { return form_.cD0Drv->DriveRoot(); }

void MainFormBrowser::PointAtDriveList() { MoveMouseToControl(*form_.cD0Drv); }

bool MainFormBrowser::SetFolderListPath(const std::string& folder) { return form_.cD0Dir->SetPath(folder); }

std::string MainFormBrowser::FolderListPath() { return form_.cD0Dir->Path(); }

bool MainFormBrowser::FolderListHasFolders() { return form_.cD0Dir->HasSubfolders(); }

void MainFormBrowser::FocusFolderList() { form_.cD0Dir->setFocus(); }

void MainFormBrowser::SetFileRows(const std::vector<std::string>& names) {
  FileListBox& list = *form_.cD0Fil;
  const QSignalBlocker quiet(&list);
  // The bar is an object of its own: blocking the list alone would not keep the refill from
  // running FileListScroll.
  const QSignalBlocker quiet_bar(list.verticalScrollBar());
  list.SetNames(names);
  // A focused list without a current row makes its first row current once
  // the events run, which would load it before the row the browser selects.
  if (list.count() > 0) list.setCurrentRow(0);
}

int MainFormBrowser::FileRowCount() { return form_.cD0Fil->count(); }

std::string MainFormBrowser::FileRowText(int row) { return form_.cD0Fil->Name(row); }

int MainFormBrowser::SelectedFileRow() { return form_.cD0Fil->currentRow(); }

void MainFormBrowser::SetSelectedFileRow(int row) {
  const QSignalBlocker quiet(form_.cD0Fil);
  form_.cD0Fil->setCurrentRow(row);
}

int MainFormBrowser::FileTopRow() { return form_.cD0Fil->verticalScrollBar()->value(); }

// The bar is not blocked here, so a changed value runs FileListScroll.
void MainFormBrowser::SetFileTopRow(int row) { form_.cD0Fil->verticalScrollBar()->setValue(row); }

void MainFormBrowser::KeepFileSelectionVisible() { KeepListSelectionVisible(*form_.cD0Fil, kFileRowHeight); }

void MainFormBrowser::SetFileListPointer(bool over_row, const std::string& tool_tip) {
  QWidget& area = *form_.cD0Fil->viewport();
  if (over_row) {
    area.setCursor(Qt::PointingHandCursor);
  } else {
    area.unsetCursor();
  }
  form_.cD0Fil->setToolTip(ToQString(tool_tip));
  area.setToolTip(ToQString(tool_tip));
}

void MainFormBrowser::SetVersionRows(const std::vector<std::string>& rows) {
  QListWidget& list = *form_.cD0Ver;
  const QSignalBlocker quiet(&list);
  const QSignalBlocker quiet_bar(list.verticalScrollBar());
  list.clear();
  for (const std::string& text : rows) list.addItem(ToQString(text));
}

int MainFormBrowser::SelectedVersionRow() { return form_.cD0Ver->currentRow(); }

void MainFormBrowser::SetSelectedVersionRow(int row) {
  const QSignalBlocker quiet(form_.cD0Ver);
  form_.cD0Ver->setCurrentRow(row);
}

int MainFormBrowser::VersionTopRow() { return form_.cD0Ver->verticalScrollBar()->value(); }

void MainFormBrowser::SetVersionTopRow(int row) { form_.cD0Ver->verticalScrollBar()->setValue(row); }

void MainFormBrowser::SetVersionListPointer(bool over_row) {
  QWidget& area = *form_.cD0Ver->viewport();
  if (over_row) {
    area.setCursor(Qt::PointingHandCursor);
  } else {
    area.unsetCursor();
  }
}

// The drive and folder lists are left alone, so the user can still go to another folder.
void MainFormBrowser::EnableFileControls(bool enabled) {
  form_.cBtn[31]->setEnabled(enabled);
  form_.cD0Fil->setEnabled(enabled);
  SetLabelEnabled(*form_.eD0Lgd[5], enabled);
  form_.cD0Ver->setEnabled(enabled);
}

void MainFormBrowser::ResetMemberList() {
  form_.eD0Lgd[2]->setText(ToQString(GetText(text_key::kEmbeddedFilesLabel)));
  SetLabelEnabled(*form_.eD0Lgd[2], false);
  // Emptying the list would otherwise report the lost row as a change of selection.
  const QSignalBlocker quiet(form_.cD0Lib);
  form_.cD0Lib->clear();
  form_.cD0Lib->setEnabled(false);
}

void MainFormBrowser::ClearPreview() {
  PictureBox& preview = *form_.cD0Prv;
  const MainWindowState& main = MainState();
  // Until both sizes are known, the box keeps the geometry it has. Left 4260 and top 300 are 284
  // and 20 pixels at 15 twips a pixel.
  if (main.PreviewAreaWidth > 0 && main.PreviewAreaHeight > 0) {
    SetTwipsGeometry(preview, 4260, 300, main.PreviewAreaWidth, main.PreviewAreaHeight);
  }
  preview.Layers().SetPicture(QImage());
  preview.Layers().ClearDrawing();
  if (Setting().TransparentBackground[0]) {
    form_.CopyPreviewBackground();
  } else {
    preview.Layers().SetBackColor(0xFFFFFF);
    DrawSunkenBorder(preview);
  }
  preview.setEnabled(false);
  preview.update();
  form_.cD0Sew->hide();
}

void MainFormBrowser::ClearPatternCaption() { form_.eD0Lgd[4]->clear(); }

std::string MainFormBrowser::StatusLineText() { return FromQString(form_.eD0Lgd[3]->text()); }

void MainFormBrowser::SetStatusLineText(const std::string& text) { form_.SetStatusText(text); }

void MainFormBrowser::PaintFileList() {
  FileListBox& list = *form_.cD0Fil;
  // Lays out and paints at once, so the new rows show even if the caller works on without
  // returning to the event loop.
  list.doItemsLayout();
  list.repaint();
}

void MainFormBrowser::Refresh() { form_.Refresh(); }

void MainFormBrowser::SetBusy(bool busy) { Busy().ShowBusyCursor(busy); }

// The start-up's steps on the browser.

bool MainForm::SetBrowserLists(std::int16_t sew_delay, const std::string& read_path) {
  // The slider limits the value to its range, and a change runs the handlers tied to valueChanged.
  cD0Spd->setValue(sew_delay);
  return SetBrowserFolder(Browser(), read_path);
}

bool MainForm::ListFolder() { return FolderChange(Browser()); }
