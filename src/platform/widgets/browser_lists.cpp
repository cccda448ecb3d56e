/*
 * Fills the browser's drive and folder lists and keeps the two in step. The drive list shows what
 * the shared mount survey last found and refills itself when the survey reports news, until
 * SetVolumes fixes its rows. The folder list rebuilds all its rows on each successful SetPath and
 * then moves the paired drive list to the volume of that folder. Both keep the real path or root
 * as data beside the shown text, and block their signals while code changes them.
 */
#include "platform/widgets/browser_lists.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <string_view>

#include "base/file_helpers.h"
#include "mainwindow/browser_listing.h"
#include "model/skipped_folders.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/mount_survey.h"
#include "services/disk_answers.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "services/forms/twips_geometry.h"

namespace {

// Keeps the width the style asks for and replaces only the height.
class FixedRowDelegate final : public QStyledItemDelegate {
 public:
  FixedRowDelegate(int pixels, QObject* parent) : QStyledItemDelegate(parent), pixels_(pixels) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), pixels_};
  }

 private:
  int pixels_;
};

// Two spaces per level: a folder at depth 2 is indented by four.
QString FolderRowText(const QString& name, int depth) { return QString(depth * 2, QLatin1Char(' ')) + name; }

constexpr int kFolderRowTwips = 225;
constexpr int kFolderBorderTwips = 90;

}  // namespace

void SetFixedRowHeight(QListView& list, int pixels) {
  // A view does not own its delegate, so the list is made its parent and deletes it.
  list.setItemDelegate(new FixedRowDelegate(pixels, &list));
  list.setUniformItemSizes(true);
}

std::vector<Volume> MountedVolumes() {
  std::vector<Volume> volumes;
  // The first entry for a root wins, so a disk met again under the same root adds no second row. A
  // disk with no answer yet counts as answering; only kNotAnswering marks the row.
  const auto add = [&volumes](const std::string& root, DiskAnswer answer) {
    if (root.empty() || answer == DiskAnswer::kNotReady) return;
    if (std::any_of(volumes.begin(), volumes.end(), [&root](const Volume& volume) { return volume.Root == root; }))
      return;
    volumes.push_back({root, answer != DiskAnswer::kNotAnswering});
  };
  const std::vector<SurveyedDisk> disks = MountSurvey::Get().Disks();
  const auto answer_of = [&disks](const std::string& root) {
    const auto disk = std::find_if(disks.begin(), disks.end(), [&root](const SurveyedDisk& d) { return d.Root == root; });
    return disk != disks.end() ? disk->Answer : DiskAnswer::kNotYet;
  };
  // The root must stay in the list, so a "not ready" answer, which would drop it, is turned into
  // "not yet".
  add("/", answer_of("/") == DiskAnswer::kNotReady ? DiskAnswer::kNotYet : answer_of("/"));
  const std::string home = FromQString(QDir::homePath());
  if (home != "/") add(home, DiskAnswer::kNotYet);
  for (const SurveyedDisk& disk : disks)
    if (disk.Root != "/") add(disk.Root, disk.Answer);
  return volumes;
}

QString VolumeRowText(const Volume& volume) {
  if (volume.Answers) return ToQString(volume.Root);
  return ToQString(volume.Root + " (" + GetText(text_key::kReasonDiskNotAnswering) + ")");
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
  MountSurvey::Get().Refresh();
  Fill(MountedVolumes());
  // The callback holds this object, so the destructor has to end the listening.
  listener_ = MountSurvey::Get().Listen([this] {
    if (!fixed_) Fill(MountedVolumes());
  });
}

DriveListBox::~DriveListBox() { MountSurvey::Get().StopListening(listener_); }

// Compares the new roots with the rows' data, in order, and rebuilds the list only when they
// differ. The row text would not do for this, as it may carry the "not answering" note.
void DriveListBox::Fill(const std::vector<Volume>& volumes) {
  const QSignalBlocker quiet(this);
  bool same_rows = count() == static_cast<int>(volumes.size());
  for (int row = 0; same_rows && row < count(); ++row)
    same_rows = FromQString(itemData(row).toString()) == volumes[static_cast<std::size_t>(row)].Root;
  if (same_rows) {
    // Only answers changed: an open list stays as it is, rows and choice.
    for (int row = 0; row < count(); ++row) setItemText(row, VolumeRowText(volumes[static_cast<std::size_t>(row)]));
    return;
  }
  // Read before clear(), which loses the choice; if that root is gone, the first row is chosen.
  const std::string chosen = DriveRoot();
  clear();
  for (const Volume& volume : volumes) addItem(VolumeRowText(volume), ToQString(volume.Root));
  const int row = findData(ToQString(chosen));
  setCurrentIndex(row >= 0 ? row : 0);
}

void DriveListBox::Refresh() {
  if (fixed_) return;
  MountSurvey::Get().Refresh();
  Fill(MountedVolumes());
}

void DriveListBox::SetVolumes(const std::vector<std::string>& roots) {
  fixed_ = true;
  std::vector<Volume> volumes;
  for (const std::string& root : roots) volumes.push_back({root, true});
  Fill(volumes);
}

// The candidates are the listed rows, so a fixed list is searched too. When no volume holds the
// path, the choice stays as it was.
bool DriveListBox::SetDriveOf(const std::string& path) {
  std::vector<std::string> roots;
  for (int row = 0; row < count(); ++row) roots.push_back(FromQString(itemData(row).toString()));
  const std::string root = VolumeHolding(path, roots);
  if (root.empty()) return false;
  const QSignalBlocker quiet(this);
  setCurrentIndex(findData(ToQString(root)));
  return true;
}

std::string DriveListBox::DriveRoot() const {
  return currentIndex() >= 0 ? FromQString(currentData().toString()) : std::string();
}

void DriveListBox::showPopup() {
  // Refilled before opening, so the popup starts with the current rows; later answers arrive
  // through the listener.
  Refresh();
  QComboBox::showPopup();
}

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
  const int row = TwipsToPixelsY(kFolderRowTwips);
  SetFixedRowHeight(*this, row);
  // The style's folder icons come in several sizes: one size for all rows.
  setIconSize(QSize(row - 2, row - 2));
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The list's height less 90 twips of border is whole rows: the frame and
  // a margin inside it make up those 90 twips.
  const int margin = std::max(0, TwipsToPixelsY(kFolderBorderTwips / 2) - frameWidth());
  setViewportMargins(0, margin, 0, margin);
}

void FolderListBox::resizeEvent(QResizeEvent* event) {
  // The base class goes first, so that the row is checked against the new layout.
  QListWidget::resizeEvent(event);
  ShowFolderRow();
}

void FolderListBox::ShowFolderRow() {
  QListWidgetItem* current = currentItem();
  // No row is current before the first successful SetPath, yet the list can already be resized.
  if (current == nullptr) return;
  const QRect row = visualItemRect(current);
  // A row that is only partly visible counts as out of view.
  if (viewport()->rect().contains(row)) return;
  // As a new folder shows it: its row on top, its sub-folders below.
  scrollToItem(current, QAbstractItemView::PositionAtTop);
}

// Both refusals come before anything is changed, so on false the rows, the path and the drive list
// stay as they were. Trailing slashes are cut first: "/home/ann/" becomes "/home/ann", while "/"
// stays.
bool FolderListBox::SetPath(const std::string& wanted) {
  std::string folder = wanted;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A disk that does not answer is asked nothing: it would hold the window.
  if (!DiskAnswers().Answers(folder) || !FolderExists(folder)) return false;
  const std::vector<std::string> names = ListSubfolders(folder);
  const QSignalBlocker quiet(this);
  clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
  // The folders from the root down to this one.
  std::vector<std::string> chain{"/"};
  std::size_t start = 1;
  // For "/home/ann" the chain becomes "/", "/home", "/home/ann". A doubled slash gives an empty
  // part, which is skipped; for "/" the loop does not run.
  while (start < folder.size()) {
    const std::size_t slash = folder.find('/', start);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    if (end > start) chain.push_back(folder.substr(0, end));
    start = end + 1;
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  // After the loop, current is the row of the folder itself and depth is the level of its
  // sub-folders: 3 for "/home/ann".
  for (const std::string& path : chain) {
    const std::string name = path == "/" ? path : path.substr(path.find_last_of('/') + 1);
    current = new QListWidgetItem(open, FolderRowText(ToQString(name), depth++), this);
    current->setData(Qt::UserRole, ToQBytes(path));
  }
  // The root already ends in a slash; adding another would give paths such as "//etc".
  const std::string prefix = folder == "/" ? folder : folder + "/";
  for (const std::string& name : names) {
    auto* item = new QListWidgetItem(closed, FolderRowText(ToQString(name), depth), this);
    item->setData(Qt::UserRole, ToQBytes(prefix + name));
  }
  setCurrentItem(current);
  scrollToItem(current, QAbstractItemView::PositionAtTop);
  path_ = folder;
  subfolders_ = static_cast<int>(names.size());
  // SetDriveOf blocks the drive list's signals, so this does not come back as a user's choice.
  if (drive_ != nullptr) drive_->SetDriveOf(folder);
  return true;
}

std::string FolderListBox::RowFolder(const QListWidgetItem& item) {
  // A row keeps its folder's path as bytes: a name that is not UTF-8 still
  // opens.
  return FromQBytes(item.data(Qt::UserRole).toByteArray());
}
