/*
 * Lets the user choose between the built-in logo and a picture file, with a preview. The choice
 * lives in chosen_path_: the check box, drive list, folder list and file list each lead to a new
 * path there and to ShowLogoPreview, and ClickButton(0) turns it into Setting().LogoPCS8. Filling
 * the lists from code would raise the same handlers as a user's click, so it happens inside an
 * EventsMutedScope, and the handlers return at once while events are muted. PointListsAt fills the
 * folder and file lists together and sets folder_, from which ChooseFile builds the full path.
 */
#include "services/forms/logo_picture_dialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <filesystem>

#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "model/events_muted.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/mount_survey.h"
#include "services/busy_cursor.h"
#include "services/dialog_state.h"
#include "services/disk_answers.h"
#include "services/event_sounds.h"
#include "services/forms/form_skin.h"
#include "services/forms/twips_geometry.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/logo_choice.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// Sizes in twips; the two heights are for the form with and without the file browser, before the
// caption's height difference is added.
constexpr float kLogoFormWidth = 4200;
constexpr float kBrowserHeight = 5805;
constexpr float kPlainHeight = 2160;
constexpr float kFileRowHeight = 195;

// The folder part of a chosen path: a path ending in '/' is a folder itself.
std::string PictureFolderOf(const std::string& path) {
  // "/a/b/" gives "/a/b", while "/" stays as it is instead of becoming empty.
  if (!path.empty() && path.back() == '/') return path.size() > 1 ? path.substr(0, path.size() - 1) : path;
  if (path.find('/') == std::string::npos) return path;
  const std::string folder = SplitPath(kSplitFolder, path);
  // A file directly under the root, such as "/x.png", has an empty folder part, which stands for
  // "/".
  return folder.empty() ? "/" : folder;
}

bool EventsAreMuted() { return MainState().EventsMuted; }

// A picture row shows its name and keeps it as the folder holds it: a name
// that is not UTF-8 still opens.
std::string PictureName(const QListWidgetItem& row) { return FromQBytes(row.data(Qt::UserRole).toByteArray()); }

}  // namespace

// Offers the root, the home folder if it is a mount of its own, and mounts below the usual places
// for removable disks: "/media/usb" is kept, "/boot" is not. The survey is refreshed first so that
// a disk plugged in since is found.
std::vector<Volume> ListVolumes() {
  constexpr std::array<const char*, 3> kRemovablePlaces = {"/media/", "/run/media/", "/mnt/"};
  std::vector<Volume> volumes;
  MountSurvey::Get().Refresh();
  const std::string home = FromQString(QDir::homePath());
  for (const Volume& volume : MountedVolumes()) {
    const bool removable = std::any_of(kRemovablePlaces.begin(), kRemovablePlaces.end(),
                                       [&volume](const char* place) { return volume.Root.rfind(place, 0) == 0; });
    if (volume.Root == "/" || volume.Root == home || removable) volumes.push_back(volume);
  }
  return volumes;
}

// The result ends in a separator, so PictureFolderOf takes it as a folder and SelectLogoFile finds
// no file name in it.
std::string LogoPictureDialog::StartFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const std::string folder = FromQString(pictures);
  if (!folder.empty() && FolderExists(folder)) return AddBackslash(folder);
  return AddBackslash(FromQString(QDir::homePath()));
}

LogoPictureDialog::LogoPictureDialog(QWidget* parent) : Form(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setObjectName(QStringLiteral("GetImage"));
  setFont(InterfaceFont());

  cOpt = NewControl<QCheckBox>(this, "cOpt(0)");
  eOpt = NewControl<QLabel>(this, "eOpt(0)", "7402");
  cPrv = NewControl<PictureBox>(this, "cPrv");
  cPrv->Layers().SetBackColor(0xFFFFFF);
  cPrv->setEnabled(false);
  eLgd[0] = NewControl<QLabel>(this, "eLgd(0)", "7403");
  cDrv = NewControl<QComboBox>(this, "cDrv");
  cDir = NewControl<QListWidget>(this, "cDir");
  eLgd[1] = NewControl<QLabel>(this, "eLgd(1)", "7404*");
  cFil = NewControl<FileListBox>(this, "cFil");
  cFil->setEnabled(false);
  cBtn[0] = NewControl<QPushButton>(this, "cBtn(0)", "7406");
  cBtn[1] = NewControl<QPushButton>(this, "cBtn(1)", "7405");
  cBtn[0]->setDefault(true);
  PairCheckBoxWithLabel(*cOpt, *eOpt);

  SetTwipsGeometry(*cOpt, 150, 270, 240, 240);
  SetTwipsGeometry(*eOpt, 420, 255, 1890, 285);
  SetTwipsGeometry(*cPrv, 2370, 150, 1680, 1140);
  SetTwipsGeometry(*eLgd[0], 150, 1440, 3900, 240);
  SetTwipsGeometry(*cDrv, 150, 1680, 3900, 330);
  SetTwipsGeometry(*cDir, 150, 2085, 3900, 1395);
  SetTwipsGeometry(*eLgd[1], 150, 3570, 3900, 240);
  SetTwipsGeometry(*cFil, 150, 3810, 3900, 1050);

  // Filled before the signals are connected: the first row added becomes the current one, which
  // would otherwise call ChooseDrive on a half-built dialog.
  for (const Volume& volume : ListVolumes()) cDrv->addItem(VolumeRowText(volume), ToQString(volume.Root));
  connect(cDrv, &QComboBox::currentIndexChanged, this, [this](int row) { ChooseDrive(row); });
  connect(cDir, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The path is copied out of the row before the call, because PointListsAt clears the list and
    // destroys the row.
    ChooseFolder(FromQBytes(item->data(Qt::UserRole).toByteArray()));
  });
  connect(cFil, &QListWidget::currentRowChanged, this, [this](int row) { ChooseFile(row); });
  connect(cOpt, &QCheckBox::toggled, this, [this](bool checked) { OptionToggled(checked); });
  for (int i = 0; i < 2; ++i) connect(cBtn[i], &QPushButton::clicked, this, [this, i] { ClickButton(i); });

  // Form_Load.
  ApplicationHelpFile().clear();
  setWindowTitle(ToQString(GetText(text_key::kLogoCaption)));
  Dialog().DialogClosed = false;
  focus_cue_.emplace(*this);
  start_folder_ = StartFolder();
  const std::string& setting = Setting().LogoPCS8;
  chosen_path_ = InitialLogoPath(setting, start_folder_);
  const bool internal = setting.empty() || setting == kInternalLogo;
  {
    // The toggled signal is already connected, and OptionToggled would replace the chosen_path_
    // just worked out from the setting.
    EventsMutedScope muted;
    cOpt->setChecked(internal);
  }
  // The form takes its size before ApplySkin, which paints the background to fit that size.
  ShowLogoBrowser(!internal);
  ApplySkin(*this);
  SelectLogoFile(!internal);
}

// Switches between the tall form with the lists and the short one without. The size is set first,
// as the buttons are placed by the resulting client width and the form is centred over its owner
// by the resulting frame. Without a parent it is not moved.
void LogoPictureDialog::ShowLogoBrowser(bool show) {
  for (QWidget* control : {static_cast<QWidget*>(eLgd[0]), static_cast<QWidget*>(eLgd[1]),
                           static_cast<QWidget*>(cDrv), static_cast<QWidget*>(cDir), static_cast<QWidget*>(cFil)})
    control->setVisible(show);
  form_height_ = (show ? kBrowserHeight : kPlainHeight) + GetCaptionHeightDelta();
  SetOuterSizeTwips(*this, kLogoFormWidth, form_height_);
  const float client = static_cast<float>(GetClientWidth(*this, true));
  const float top = form_height_ - PixelsToTwipsY(CaptionPixels()) - 510;
  // The buttons lie 150 twips either side of the middle: in a client width of 4200 the first spans
  // 1050 to 1950, the second 2250 to 3150.
  SetTwipsGeometry(*cBtn[0], client / 2 - 1050, top, 900, 330);
  SetTwipsGeometry(*cBtn[1], client / 2 + 150, top, 900, 330);
  if (QWidget* owner = parentWidget()) {
    const QRect main = owner->window()->frameGeometry();
    move(main.x() + (main.width() - frameGeometry().width()) / 2, main.y() + (main.height() - frameGeometry().height()) / 2);
  }
}

// Picks the volume with the longest root containing the path, or row 0 if none does. The added "/"
// keeps similar names apart: "/media/usb2/a.png" matches "/" and "/media/usb2" but not
// "/media/usb", and the longer root wins. Callers mute events, since the new row would otherwise
// run ChooseDrive.
void LogoPictureDialog::SelectDriveOf(const std::string& path) {
  int best = 0;
  std::size_t best_length = 0;
  for (int row = 0; row < cDrv->count(); ++row) {
    const std::string root = FromQString(cDrv->itemData(row).toString());
    const std::string prefix = root == "/" ? root : root + "/";
    if ((path.rfind(prefix, 0) == 0 || path == root) && root.size() > best_length) {
      best = row;
      best_length = root.size();
    }
  }
  cDrv->setCurrentIndex(best);
}

// Fills both lists for the folder and returns true, or returns false with the lists and folder_
// untouched if it can't be read. Callers mute events, because clearing and filling can change the
// current row.
bool LogoPictureDialog::PointListsAt(const std::string& folder) {
  bool listed = false;
  const std::vector<std::string> pictures = ListLogoPictures(folder, &listed);
  if (!listed) return false;
  folder_ = folder;
  cDir->clear();
  // The first row is the folder itself, in bold; activating it lists the folder anew. Rows carry
  // their full path as bytes, apart from the text shown.
  auto* here = new QListWidgetItem(ToQString(folder), cDir);
  here->setData(Qt::UserRole, ToQBytes(folder));
  QFont bold = here->font();
  bold.setBold(true);
  here->setFont(bold);
  if (folder != "/") {
    auto* up = new QListWidgetItem(QStringLiteral(".."), cDir);
    up->setData(Qt::UserRole, ToQBytes(PictureFolderOf(folder)));
  }
  std::vector<std::string> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code kind_error;
    // An entry whose kind can't be determined counts as no directory, and names starting with a
    // dot are left out.
    if (entry.is_directory(kind_error) && entry.path().filename().string().front() != '.')
      folders.push_back(entry.path().filename().string());
  }
  // Sorted by byte value, so capitals come first: "Zoo" stands before "art".
  std::sort(folders.begin(), folders.end());
  for (const std::string& name : folders) {
    auto* item = new QListWidgetItem(ToQString(name), cDir);
    item->setData(Qt::UserRole, ToQBytes(AddBackslash(folder) + name));
  }
  cFil->clear();
  for (const std::string& name : pictures) {
    auto* item = new QListWidgetItem(ToQString(name), cFil);
    item->setData(Qt::UserRole, ToQBytes(name));
  }
  return true;
}

// Brings the lists in line with chosen_path_, falling back to the start folder if its own can't be
// listed. The muted block ends before the file row is chosen, because ChooseFile has to act on it.
void LogoPictureDialog::SelectLogoFile(bool show) {
  ShowLogoBrowser(show);
  {
    EventsMutedScope muted;
    SelectDriveOf(chosen_path_);
    if (!PointListsAt(PictureFolderOf(chosen_path_))) PointListsAt(PictureFolderOf(start_folder_));
  }
  if (cFil->count() > 0) {
    const std::string name = chosen_path_.empty() || chosen_path_.back() == '/' ? "" : SplitPath(kSplitFileName, chosen_path_);
    // Row 0 stands when the path names no file or the file isn't in the list.
    int row = 0;
    for (int i = 0; i < cFil->count(); ++i)
      if (PictureName(*cFil->item(i)) == name) row = i;
    // Setting the row that is already current raises no signal, so ChooseFile is called directly
    // in that case.
    if (cFil->currentRow() == row) ChooseFile(row);
    else cFil->setCurrentRow(row);
    cFil->setEnabled(true);
    SetLabelEnabled(*eLgd[1], true);
  }
  ShowLogoPreview();
}

void LogoPictureDialog::ShowLogoPreview() {
  SetBusyCursor(true);
  // Paints the window at once, before reading and decoding hold up the event loop.
  repaint();
  PictureLayers& layers = cPrv->Layers();
  // The old picture goes first, so a file that can't be read or decoded leaves an empty box with
  // its border.
  layers.SetPicture(QImage());
  layers.ClearDrawing();
  // Read as bytes by its own path bytes: a name that is not UTF-8 previews.
  std::string bytes;
  const QImage picture = FileExists(chosen_path_) && ReadSmallFile(chosen_path_, bytes)
                             ? QImage::fromData(ToQBytes(bytes))
                             : QImage();
  if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
    const LogoPreviewFit fit = FitLogoPreview(picture.width(), picture.height());
    // Inside the box's two-pixel border.
    layers.Surface().DrawImage(picture, QRect(2 + fit.X, 2 + fit.Y, fit.Width, fit.Height), picture.rect(), true);
  }
  // Drawn after the picture and before the drawing is kept, so that the border is part of the
  // box's background.
  DrawSunkenBorder(*cPrv);
  layers.KeepDrawingAsPicture();
  cPrv->update();
  SetBusyCursor(false);
}

void LogoPictureDialog::OptionToggled(bool checked) {
  if (EventsAreMuted()) return;
  if (checked) chosen_path_ = BuiltInLogoPath();
  else chosen_path_ = last_list_file_.empty() ? start_folder_ : last_list_file_;
  SelectLogoFile(!checked);
  MoveMouseToControl(*eOpt);
}

// Lists the root of the chosen volume. If the disk doesn't answer or its root can't be listed, the
// user is told and the path, drive row and lists go back to the start folder.
void LogoPictureDialog::ChooseDrive(int row) {
  if (EventsAreMuted() || row < 0) return;
  const std::string root = FromQString(cDrv->itemData(row).toString());
  chosen_path_ = AddBackslash(root);
  bool listed = false;
  // A disk that does not answer is asked nothing: it would hold the window.
  if (DiskAnswers().Answers(root)) {
    EventsMutedScope muted;
    listed = PointListsAt(root);
  }
  if (!listed) {
    ShowDriveUnreadable(root, cDrv);
    MoveMouseToControl(*cDrv);
    chosen_path_ = start_folder_;
    // Muted to the end of this block, so resetting the drive row does not run this handler again;
    // choosing the first file below is not muted.
    EventsMutedScope muted;
    SelectDriveOf(start_folder_);
    PointListsAt(PictureFolderOf(start_folder_));
  }
  cFil->setEnabled(cFil->count() > 0);
  SetLabelEnabled(*eLgd[1], cFil->count() > 0);
  if (cFil->count() > 0) cFil->setCurrentRow(0);
  ShowLogoPreview();
}

// A folder that can't be listed changes nothing. One without pictures is shown with the file list
// disabled, while chosen_path_ and the preview stay as they were.
void LogoPictureDialog::ChooseFolder(const std::string& folder) {
  if (EventsAreMuted()) return;
  {
    EventsMutedScope muted;
    if (!PointListsAt(folder)) return;
  }
  cFil->setEnabled(cFil->count() > 0);
  SetLabelEnabled(*eLgd[1], cFil->count() > 0);
  if (cFil->count() > 0) {
    if (cFil->currentRow() == 0) ChooseFile(0);
    else cFil->setCurrentRow(0);
  }
}

void LogoPictureDialog::ChooseFile(int row) {
  // The row is -1 when the list has no current row, for instance after it is emptied.
  if (EventsAreMuted() || row < 0 || row >= cFil->count()) return;
  KeepListSelectionVisible(*cFil, kFileRowHeight);
  chosen_path_ = AddBackslash(folder_) + PictureName(*cFil->item(row));
  last_list_file_ = chosen_path_;
  ShowLogoPreview();
}

// Button 0 stores the choice; button 1 leaves the setting alone. Both end with Accepted, so the
// result code does not tell them apart.
void LogoPictureDialog::ClickButton(int index) {
  PlayEventSound(event_sound::kButtonClick, false);
  if (index == 0) Setting().LogoPCS8 = AcceptedLogoSetting(chosen_path_);
  focus_cue_.reset();
  Dialog().DialogClosed = true;
  ApplicationHelpFile() = GetHelpFilePath();
  // Has to be set before done(), as closeEvent refuses to close until then.
  closing_ = true;
  done(QDialog::Accepted);
}

bool LogoPictureDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // With the flag set, this activation follows the closing of a dialog, such as a message over
    // this one: the flag is used up, and neither the sound nor the mouse move is repeated. The
    // constructor clears it, so the first activation gets both.
    if (Dialog().DialogClosed) {
      Dialog().DialogClosed = false;
    } else {
      PlayEventSound(event_sound::kDialogActive, true);
      MoveMouseToControl(*cBtn[0]);
    }
  }
  return Form::event(event);
}

void LogoPictureDialog::closeEvent(QCloseEvent* event) {
  // A close from the window system is refused; the dialog ends through ClickButton, so the help
  // file path and the flags are put in order first.
  if (!closing_) event->ignore();
}
