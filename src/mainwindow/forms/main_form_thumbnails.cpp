/*
 * Carries out on the form's controls what the shared thumbnail and heartbeat routines decide, and
 * reports the controls' state back to them. The constructor ties the size menu, the sheet and its
 * scroll bar to those routines, which receive this object as their port. A sheet is first built
 * from the file list and shown over the client area; its cells are then filled one at a time,
 * DrawThumbnailCell passing the file's name and the Loader on and the Put methods storing the
 * finished images. Sheet measures are in twips, cell images in pixels. The form is borrowed and
 * must outlive this object.
 */
#include "mainwindow/forms/main_form_thumbnails.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <limits>

#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/forms/thumbnail_sheet_box.h"
#include "model/main_state.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/qt_text.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

constexpr float kCornerSize = 210;   // the size button and the scroll bar's width, twips
// The scroll bar counts in these units, so a single step moves 110 * 15 = 1650 twips and a page
// step 3300.
constexpr int kSmallScroll = 110;    // units of 15 twips
constexpr int kLargeScroll = 220;
// Lies outside the size numbers 0 to 4, so ThumbnailSizeChosen can tell leaving from a choice of
// size.
constexpr int kLeaveEntry = 99;

// An entry's place is its size number, both for ThumbnailSizeChosen and for the tick in
// PopUpSizeMenu: 2 is 100 x 100.
const char* const kSizeEntries[kThumbnailSizeCount] = {"50 x 50 pixels", "75 x 75 pixels", "100 x 100 pixels",
                                                      "150 x 150 pixels", "200 x 200 pixels"};

// The cast checks nothing. It is right only for a handle made from a QWidget pointer, as
// ControlUnderPointer and FocusedControl make them.
QWidget* AsWidget(ControlHandle control) { return static_cast<QWidget*>(control); }

// Converts the cell's side from twips: 1500 at 15 twips to the pixel gives 100. The divisor is
// held to at least 1, so a scale that is still zero cannot divide by zero.
int CellPixels() {
  return static_cast<int>(std::lround(Thumbnails().Geometry.ThumbSize / std::max(1.0f, MainState().TwipsPerPixelX)));
}

}  // namespace

// The menu is the form's child and the connections end with the form, but the handlers hold a
// pointer to this object. It therefore has to live as long as the form's controls can send
// signals.
MainFormThumbnails::MainFormThumbnails(MainForm& form) : form_(form) {
  size_menu_ = new QMenu(&form);
  size_menu_->setObjectName(QStringLiteral("m_thmb"));
  for (int i = 0; i < kThumbnailSizeCount; ++i) {
    QAction* entry = size_menu_->addAction(QString::fromLatin1(kSizeEntries[i]));
    entry->setObjectName(QStringLiteral("m_thm(%1)").arg(i));
    // Choosing a checkable entry flips its tick by itself; PopUpSizeMenu sets the ticks afresh at
    // each opening, so that does not last.
    entry->setCheckable(true);
    QObject::connect(entry, &QAction::triggered, &form, [this, i] { ThumbnailSizeChosen(*this, i); });
  }
  size_menu_->addSeparator();
  // Its text is looked up when the menu pops up: the language is not loaded yet.
  QAction* leave = size_menu_->addAction(QString());
  leave->setObjectName(QStringLiteral("m_thm(%1)").arg(kLeaveEntry));
  QObject::connect(leave, &QAction::triggered, &form, [this] { ThumbnailSizeChosen(*this, kLeaveEntry); });

  ThumbnailSheetBox& sheet = *form.cD0Thmb;
  sheet.Pressed = [this](double x, double y) { ThumbnailSheetMouseDown(*this, x, y); };
  QScrollBar& scroll = *form.cD0ThmbSc;
  sheet.SetScrollBar(&scroll);
  scroll.setSingleStep(kSmallScroll);
  scroll.setPageStep(kLargeScroll);
  QObject::connect(&scroll, &QScrollBar::valueChanged, &form,
                   [this](int value) { ThumbnailScrollChanged(*this, value); });
}

// A number outside the sizes, such as -1, leaves no entry ticked.
void MainFormThumbnails::PopUpSizeMenu(int checked) {
  const QList<QAction*> entries = size_menu_->actions();
  for (int i = 0; i < kThumbnailSizeCount && i < entries.size(); ++i) entries[i]->setChecked(i == checked);
  // The leave entry is found as the last one, so anything added to the menu has to go before it.
  if (!entries.isEmpty()) entries.last()->setText(ToQString(GetText(text_key::kThumbnailMenuLeave)));
  // popup returns at once, unlike exec; the choice arrives later through the triggered connections
  // made in the constructor.
  size_menu_->popup(QCursor::pos());
}

// The sheet.

// The client area the sheet covers, in twips.
float MainFormThumbnails::SheetClientWidth() { return static_cast<float>(form_.width()) * MainState().TwipsPerPixelX; }

float MainFormThumbnails::SheetClientHeight() {
  return static_cast<float>(form_.height()) * MainState().TwipsPerPixelY;
}

int MainFormThumbnails::FileCount() { return form_.cD0Fil->count(); }

int MainFormThumbnails::FileListIndex() { return form_.cD0Fil->currentRow(); }

// Takes the names over in row order, so cell i and file row i stay the same file. A missing row
// gives an empty name and does not shift the names after it.
void MainFormThumbnails::BuildThumbnailSheet(const ThumbnailSheetBuild& build) {
  std::vector<QString> names;
  names.reserve(static_cast<std::size_t>(build.Files));
  for (long long i = 0; i < build.Files; ++i) {
    const QListWidgetItem* item = form_.cD0Fil->item(static_cast<int>(i));
    names.push_back(item != nullptr ? item->text() : QString());
  }
  form_.cD0Thmb->Build(build, std::move(names));
  QScrollBar& scroll = *form_.cD0ThmbSc;
  // Without the blocker a changed value would reach ThumbnailScrollChanged while the sheet is
  // still being set up.
  const QSignalBlocker quiet(&scroll);
  // The sheet counts its scroll range in 64 bits but the bar takes an int, so a larger maximum is
  // cut to the largest int.
  scroll.setRange(0, static_cast<int>(std::min<long long>(build.ScrollMaximum, std::numeric_limits<int>::max())));
  scroll.setValue(0);
}

void MainFormThumbnails::ShowThumbnailSheet(bool shown) {
  ThumbnailSheetBox& sheet = *form_.cD0Thmb;
  if (!shown) {
    sheet.hide();
    sheet.setEnabled(false);
    return;
  }
  // The sheet covers the client area; its button and scroll bar sit in the
  // top-left corner.
  const float height = SheetClientHeight();
  sheet.setGeometry(form_.rect());
  SetTwipsGeometry(*form_.cBtn[32], 0, 0, kCornerSize, kCornerSize);
  // The bar starts one margin below the top and takes the height that is left. A window lower than
  // the margin gives 0, not a negative height.
  SetTwipsGeometry(*form_.cD0ThmbSc, 0, kThumbnailMargin, kCornerSize, std::max(0.0f, height - kThumbnailMargin));
  sheet.setEnabled(true);
  sheet.show();
  // Raised above its sibling controls, which it has to cover while it is shown.
  sheet.raise();
  sheet.update();
}

void MainFormThumbnails::ScrollThumbnailSheet(long long top) { form_.cD0Thmb->SetTop(top); }

void MainFormThumbnails::FocusThumbnailsButton() { MoveMouseToControl(*form_.cBtn[31]); }

// Tells whether the current row changed. An index past the end clears the choice: with 10 files,
// 10 becomes -1. Asking for the row that is already current changes nothing and gives false.
bool MainFormThumbnails::SelectFileListIndex(int index) {
  FileListBox& list = *form_.cD0Fil;
  if (index >= list.count()) index = -1;
  if (list.currentRow() == index) return false;
  list.setCurrentRow(index);
  return true;
}

void MainFormThumbnails::FileListClick() { FileClick(form_.Browser()); }

void MainFormThumbnails::ProcessSheetEvents() { QCoreApplication::processEvents(); }

// The cells.

void MainFormThumbnails::SetSheetBusyPointer(bool busy) {
  if (busy) {
    form_.cD0Thmb->setCursor(Qt::ArrowCursor);
  } else {
    form_.cD0Thmb->setCursor(Qt::PointingHandCursor);
  }
}

// The format has no transparency, so a picture with transparent parts drawn into the cell shows
// white behind them.
QImage MainFormThumbnails::WhiteCell() const {
  QImage cell(CellPixels(), CellPixels(), QImage::Format_RGB32);
  cell.fill(Qt::white);
  return cell;
}

void MainFormThumbnails::PutCellIcon(int index, int icon) {
  QImage cell = WhiteCell();
  const QImage& icons = form_.cD0Thmb->Icons();
  // Without the icon strip the cell is still stored, as plain white.
  if (!icons.isNull()) {
    QPainter painter(&cell);
    const int offset = static_cast<int>(Thumbnails().Geometry.IconOffset);
    // The icons stand side by side in one image: icon 2 is cut out starting at twice
    // kThumbnailIconPixels from the left.
    painter.drawImage(QPoint(offset, offset), icons,
                      QRect(icon * kThumbnailIconPixels, 0, kThumbnailIconPixels, kThumbnailIconPixels));
  }
  form_.cD0Thmb->SetCell(index, std::move(cell));
}

std::unique_ptr<DrawingSurface> MainFormThumbnails::CreateCellPicture(int pixels) {
  return std::make_unique<QImageSurface>(pixels, pixels, 0xFFFFFF);
}

void MainFormThumbnails::PutCellPicture(int index, const DrawingSurface& picture) {
  // Only a QImageSurface, the kind CreateCellPicture makes, has an image to take; any other
  // surface leaves the cell as it was.
  const auto* surface = dynamic_cast<const QImageSurface*>(&picture);
  if (surface == nullptr) return;
  // The cell gets its own pixels, so the caller may draw on or drop the surface afterwards.
  form_.cD0Thmb->SetCell(index, surface->Image().copy());
}

void MainFormThumbnails::PutCellPictureFile(int index, const std::string& path) {
  QImage cell = WhiteCell();
  const QImage picture(ToQString(path));
  // A file that cannot be read as a picture leaves a white cell.
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    const double side = cell.width();
    // The longer side fills the cell and the other keeps the proportion. A 400 x 200 picture in a
    // 100 pixel cell has scale 0.25, becomes 100 x 50 and is drawn from y = 25. A picture smaller
    // than the cell is enlarged the same way.
    const double scale = side / std::max(picture.width(), picture.height());
    const int dw = static_cast<int>(std::lround(picture.width() * scale));
    const int dh = static_cast<int>(std::lround(picture.height() * scale));
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect((cell.width() - dw) / 2, (cell.height() - dh) / 2, dw, dh), picture);
  }
  form_.cD0Thmb->SetCell(index, std::move(cell));
}

// The heartbeat.

MainWindowHost& MainFormThumbnails::Host() { return form_; }

MainWindowControls& MainFormThumbnails::Controls() { return form_; }

CommandWindow& MainFormThumbnails::CommandButtons() { return form_; }

// Qt updates this state as it handles mouse events, so the answer is as fresh as the last event
// processed.
bool MainFormThumbnails::LeftButtonDown() { return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; }

float MainFormThumbnails::ClientHeight() { return SheetClientHeight(); }

void MainFormThumbnails::DrawThumbnailCell(int index) {
  // The index may come from before the list was refilled, so one without a file row is passed
  // over.
  if (index < 0 || index >= form_.cD0Fil->count()) return;
  ::DrawThumbnailCell(index, form_.cD0Fil->Name(index), *this, Loader);
}

void MainFormThumbnails::SyncVersionsColumn() {
  QScrollBar* files = form_.cD0Fil->verticalScrollBar();
  QScrollBar* versions = form_.cD0Ver->verticalScrollBar();
  // The position goes one way, from the files to the versions: a versions column scrolled on its
  // own is brought back to the file rows it belongs to.
  if (files != nullptr && versions != nullptr && versions->value() != files->value()) versions->setValue(files->value());
}

void MainFormThumbnails::HidePreviousFolderButton() { form_.cBtn[11]->hide(); }

void MainFormThumbnails::SetPreviousFolderButton(const PreviousFolderButton& button) {
  QPushButton& previous = *form_.cBtn[11];
  const QString caption = ToQString(button.Caption);
  if (previous.text() != caption) previous.setText(caption);
  // Being equal means the two disagree: hidden but wanted, or shown but not wanted. isHidden looks
  // at the button's own state, so the test holds even while the window itself is not visible.
  if (previous.isHidden() == button.Visible) previous.setVisible(button.Visible);
}

void MainFormThumbnails::SetFolderListButtonCaption(const std::string& caption) {
  const QString text = ToQString(caption);
  if (form_.cBtn[33]->text() != text) form_.cBtn[33]->setText(text);
}

void MainFormThumbnails::ApplyControlUpkeep(const ControlUpkeep& u) {
  SetLabelEnabled(*form_.eD0Lgd[0], u.SourceLabelEnabled);
  form_.cBtn[19]->setEnabled(u.FavouritesEnabled);
  form_.cD0Drv->setEnabled(u.DriveListEnabled);
  form_.cBtn[14]->setEnabled(u.SearchButtonEnabled);
  form_.cD0Dir->setEnabled(u.FolderListEnabled);
  SetLabelEnabled(*form_.eD0Lgd[5], u.VersionsLabelEnabled);
  form_.cBtn[31]->setEnabled(u.ThumbnailsButtonEnabled);
  form_.cD0Fil->setEnabled(u.FileListEnabled);
  form_.cD0Ver->setEnabled(u.VersionsListEnabled);
  // The report button is made by the search panel, so its slot can still be empty when the upkeep
  // runs.
  if (form_.cBtn[15] != nullptr) form_.cBtn[15]->setHidden(!u.SearchReportVisible);
  form_.cD0Sew->setHidden(!u.SewingBarVisible);
  form_.cBtn[25]->setHidden(!u.OpenDocumentVisible);
}

// Volumes plugged in or removed appear; the search panel's drive lists
// join when the panel has them.
void MainFormThumbnails::RefreshDriveLists() { form_.cD0Drv->Refresh(); }

bool MainFormThumbnails::ProgramWindowActive() {
  // Qt gives null here when another program is active. Any window of this program counts, its
  // dialogs included.
  const QWidget* active = QApplication::activeWindow();
  return active != nullptr;
}

ControlHandle MainFormThumbnails::ControlUnderPointer() { return QApplication::widgetAt(QCursor::pos()); }

// The registered windows start at slot 1; slot 0 is not looked at. A count of 3 gives the bound 4
// and so slots 1 to 3. A negative count is taken as 0, and the bound cannot pass the end of the
// array.
bool MainFormThumbnails::IsAutofocusControl(ControlHandle control) {
  const SkinWidgetState& skin = SkinWidgets();
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max<int>(skin.AutofocusWindowCount, 0)) + 1,
                                           skin.AutofocusWindows.size());
  for (std::size_t i = 1; i < count; ++i) {
    // Empty slots are skipped first; otherwise a null handle would match one of them.
    if (skin.AutofocusWindows[i] != nullptr && skin.AutofocusWindows[i].data() == AsWidget(control)) return true;
  }
  return false;
}

ControlHandle MainFormThumbnails::FocusedControl() { return QApplication::focusWidget(); }

// ControlUnderPointer gives null outside the program's windows, and FocusedControl when nothing
// has the focus. Such a handle counts as disabled here and is ignored by FocusControl.
bool MainFormThumbnails::IsControlEnabled(ControlHandle control) {
  const QWidget* widget = AsWidget(control);
  return widget != nullptr && widget->isEnabled();
}

void MainFormThumbnails::FocusControl(ControlHandle control) {
  if (QWidget* widget = AsWidget(control)) widget->setFocus();
}

// The form's entries.

void MainForm::ShowThumbnails(int mode) { ::ShowThumbnails(*thumbnails_, mode); }

void MainForm::LeaveThumbnails() { ::ShowThumbnails(*thumbnails_, kThumbnailsLeave); }

void MainForm::PopUpThumbnailSizeMenu(int checked) { thumbnails_->PopUpSizeMenu(checked); }
