#pragma once
// The drive and folder lists of the file browser, and the fixed row height
// its lists share. Setting them from code emits nothing the browser's
// handlers listen to: the drive list reports only a user's choice
// (activated), the folder list only an activated row.
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <string>
#include <vector>

// Rows of the list are `pixels` high, whatever the font.
void SetFixedRowHeight(QListView& list, int pixels);

struct Volume {
  std::string Root;
  // False for a disk that did not answer in time (platform/widgets/
  // mount_survey.h): its row says so and nothing asks it more.
  bool Answers = true;
};

// The mounted volumes as the survey last found them, "/" first, then the
// home folder and the real file systems mounted elsewhere (removable media
// among them); pseudo file systems (proc, sys, dev, run, cgroups...) and
// disks that said they are not ready are left out. Asks no disk.
std::vector<Volume> MountedVolumes();

// A volume's row: its root, and why it cannot be chosen when its disk does
// not answer.
QString VolumeRowText(const Volume& volume);

class DriveListBox : public QComboBox {
 public:
  explicit DriveListBox(QWidget* parent = nullptr);
  ~DriveListBox() override;

  // Has the disks surveyed again and lists the volumes as last found,
  // keeping the chosen one when it is still there; the rows follow the
  // answers as they come. Never waits on a disk.
  void Refresh();
  // Lists these roots instead of the system's (tests).
  void SetVolumes(const std::vector<std::string>& roots);
  // Chooses the volume that holds the path; false when none does.
  bool SetDriveOf(const std::string& path);
  std::string DriveRoot() const;

 protected:
  // The list is read from the system each time it opens.
  void showPopup() override;

 private:
  void Fill(const std::vector<Volume>& volumes);
  bool fixed_ = false;
  int listener_ = 0;
};

// Every row, the path's and the sub-folders', is 225 twips high with an
// icon of its height, so the list shows whole rows at any height; the row of
// the folder stays in view whenever the list changes size.
class FolderListBox : public QListWidget {
 public:
  explicit FolderListBox(QWidget* parent = nullptr);

  // Shows the folder's path, one row per folder from the root down, and
  // its sub-folders below; false, keeping what it showed, when the folder
  // cannot be listed.
  bool SetPath(const std::string& folder);
  const std::string& Path() const { return path_; }
  // The drive list beside it: it takes the volume of every folder shown
  // here, so that the two always show one place.
  void PairWith(DriveListBox& drive) { drive_ = &drive; }
  bool HasSubfolders() const { return subfolders_ > 0; }
  // The folder a row stands for.
  static std::string RowFolder(const QListWidgetItem& item);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFolderRow();

  std::string path_;
  int subfolders_ = 0;
  DriveListBox* drive_ = nullptr;
};
