#pragma once
// The logo picture dialog (the form GetImage): a check box for the built-in
// logo, or a volume list, a folder list and the pictures of a folder, with a
// preview of the picture chosen. Accepting stores the choice in the setting
// LogoPCS8 ("internal" or a picture's path); cancelling leaves it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>

#include "platform/widgets/browser_lists.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "services/forms/control_helpers.h"

class LogoPictureDialog : public Form {
 public:
  explicit LogoPictureDialog(QWidget* parent = nullptr);

  // The user's pictures folder with a trailing '/', else the home folder.
  static std::string StartFolder();

  const std::string& ChosenPath() const { return chosen_path_; }
  const std::string& ListedFolder() const { return folder_; }
  float FormHeightTwips() const { return form_height_; }

  // What the controls' events do.
  void ChooseDrive(int row);
  void ChooseFolder(const std::string& folder);
  void ChooseFile(int row);
  void ClickButton(int index);

  QCheckBox* cOpt = nullptr;
  QLabel* eOpt = nullptr;
  PictureBox* cPrv = nullptr;
  QLabel* eLgd[2] = {};
  QComboBox* cDrv = nullptr;
  QListWidget* cDir = nullptr;
  FileListBox* cFil = nullptr;
  QPushButton* cBtn[2] = {};

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { ClickButton(1); }

 private:
  void ShowLogoBrowser(bool show);
  void SelectLogoFile(bool show);
  void ShowLogoPreview();
  // Points the folder and file lists at a folder; false when it cannot be
  // listed.
  bool PointListsAt(const std::string& folder);
  void SelectDriveOf(const std::string& path);
  void OptionToggled(bool checked);

  std::string start_folder_;
  std::string chosen_path_;
  std::string last_list_file_;
  std::string folder_;
  float form_height_ = 0;
  bool closing_ = false;
  std::optional<FocusCueScope> focus_cue_;
};

// The volumes a drive list offers: the root, the home folder and the
// removable media mounted under /media, /run/media and /mnt.
std::vector<Volume> ListVolumes();
