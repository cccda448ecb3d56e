#pragma once
// The main window Main: the browsing page (drive, folder, file, versions and
// member lists), the preview with its caption and information lines, the
// command row, the eight side panels (hidden picture boxes whose contents
// come later), the thumbnail sheet, the sewing bar and the hidden work
// controls, all named and placed as designed. Its load runs the start-up;
// every close goes through the close request and the Quit command.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "commands/command_window.h"
#include "formats/loader_ports.h"
#include "mainwindow/file_list_popup.h"
#include "mainwindow/main_window_controls.h"
#include "mainwindow/main_window_host.h"
#include "mainwindow/startup.h"
#include "model/main_window_port.h"
#include "platform/widgets/control_dimmer.h"
#include "mainwindow/forms/main_form_sewing.h"
#include "mainwindow/forms/thumbnail_sheet_box.h"
#include "platform/widgets/browser_lists.h"
#include "platform/widgets/file_list_box.h"
#include "platform/render/qt_glyph_test.h"
#include "platform/widgets/qt_sewing_clock.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "services/desktop_port.h"
#include "services/forms/window_subclass.h"
#include "services/status_line_port.h"
#include "services/update_port.h"

class MainFormThumbnails;
class ExportPanelForm;
class PrintPanelForm;
class OptionsPanelForm;
class PalettePanelForm;
class SearchPanelForm;
class MainFormBrowser;
class MainFormPrintWindow;
class WaitingInput;

class MainForm final : public Form,
                       public MainWindowHost,
                       public MainWindowPort,
                       public DesktopPort,
                       public StatusLinePort,
                       public UpdatePort,
                       public LoaderWindowPort,
                       public MainWindowControls,
                       public CommandWindow,
                       public FileListPopupWindow {
 public:
  // The form's size as designed, in twips.
  static constexpr std::int32_t kDesignWidth = 9480;
  static constexpr std::int32_t kDesignHeight = 6690;
  static constexpr int kButtonCount = 34;

  MainForm();
  ~MainForm() override;

  // Main.Form_Load: installs the window's ports and runs the start-up.
  void FormLoad(const StartupInputs& inputs);

  // Key codes and shift states of the form's key handler.
  static int KeyCode(int qt_key);
  static int ShiftState(Qt::KeyboardModifiers modifiers);

  // The test menu is shown through this, so tests can replace the modal form.
  std::function<void()> TestMenuOpener;

  // Controls, named as designed.
  std::array<QPushButton*, kButtonCount> cBtn{};
  std::array<QLabel*, 6> eD0Lgd{};
  DriveListBox* cD0Drv = nullptr;
  FolderListBox* cD0Dir = nullptr;
  FileListBox* cD0Fil = nullptr;
  RowListBox* cD0Ver = nullptr;
  QListWidget* cD0Lib = nullptr;
  PictureBox* cD0Prv = nullptr;
  PictureBox* cD0Sew = nullptr;
  QScrollBar* cD0Spd = nullptr;
  ThumbnailSheetBox* cD0Thmb = nullptr;
  QScrollBar* cD0ThmbSc = nullptr;
  QWidget* cD0Shp = nullptr;
  QLabel* cD0Shl = nullptr;
  std::array<PictureBox*, 9> Panels{};  // 1..8: imD1Exp .. imD8Pal
  std::array<QPushButton*, 7> cSec{};   // the More buttons of panels 1, 2, 4, 5, 6
  QLabel* eD7Lgd = nullptr;
  PictureBox* cD0Prn = nullptr;
  PictureBox* cD0Bkg = nullptr;
  std::array<PictureBox*, 3> XFerPic{};
  QListWidget* XFerLS = nullptr;
  QListWidget* XFerLN = nullptr;
  QTimer* cD0Tim = nullptr;
  // The palette panel's symbol-font list, which the display fills.
  QComboBox* cD2Fnt = nullptr;

  // MainWindowHost.
  void InstallWindowProcedure(float min_width, float min_height) override;
  void SetCaption(const std::string& caption) override;
  LayeredWindow& FadingWindow() override { return layered_; }
  void PlaceSidePanels() override;
  void PublishControls() override;
  void DesignSize(std::int32_t& width, std::int32_t& height) override;
  void ApplyTextureOptions() override;
  void MoveWindowToSettings() override;
  void SkinWindow() override;
  void RegisterSymbolFonts(bool add) override;
  void CopyPreviewBackground() override;
  void ShowWindow(bool maximize) override;
  void ShowBrowsingControls(int mode) override;
  void PointAtQuitButton() override;
  void FocusFileList() override;
  bool SetBrowserLists(std::int16_t sew_delay, const std::string& read_path) override;
  void SetToolTip(const std::string& control, const std::string& text) override;
  bool ListFolder() override;
  void EnableTimer(bool enabled) override;
  void ProcessEvents() override;
  void Refresh() override;
  void WaitSeconds(float seconds) override;
  void SetBusy(bool busy) override;
  void LeaveThumbnails() override;
  void ShowTestMenu() override;
  void Minimize() override;
  void Unload() override;
  void EndProgramNow() override;

  // MainWindowPort.
  void SetCommandEnabled(int command, bool enabled) override;
  void HoldControlsForRun(bool held, int stop_command) override;
  // The export run's steps to the next file or library member: the list's
  // row moves as a click moves it, and the click's handler runs past the
  // gate that refuses the user's clicks while a run holds the window.
  void SelectFileForRun(int row);
  void SelectMemberForRun(int row);
  bool RunSelects() const { return run_selects_; }
  // DesktopPort.
  LongRect WorkAreaTwips() override;
  std::int32_t ScreenWidthTwips() override;
  std::int32_t ScreenHeightTwips() override;
  bool MainWindowMaximized() override;
  WindowBounds MainWindowBounds() override;
  // StatusLinePort.
  void SetStatusText(const std::string& text) override;
  std::string ShownStatusText() override;
  // The one way a text reaches the status line (eD0Lgd(3)), also a file's
  // caption: one that waits behind the word on a refused Quit is kept until
  // the run has ended.
  void PutStatusLineText(const std::string& text);
  // UpdatePort.
  void ShowUpdatePanel(bool shown) override;
  void ShowProgressLine(const std::string& line) override;
  void OpenFolder(const std::string& folder) override;
  std::string DownloadFolder() override;

  // LoaderWindowPort: the display and the information pages
  // (main_form_display.cpp); the member list and the labels.
  void ShowLoadedPattern() override;
  void BuildPatternInfo() override;
  void ShowInfoPage(int mode, int extra) override;
  void EnablePreview(bool enabled) override;
  void ShowMemberList(const std::vector<MemberRow>& rows) override;
  void SetMemberLabel(const std::string& text) override;
  void ClearPreviewLabel() override;
  void SetPreviousFolderCaption(const std::string& caption) override;
  void ShowSelectionBeforeQuestion() override;

  // MainWindowControls (Refresh above).
  bool IsMinimized() override;
  bool IsNormalState() override;
  void ReadLayoutInputs(LayoutInputs& inputs) override;
  void MoveWindow(float left, float top, float width, float height) override;
  void ApplySkin() override;
  void Pause(int milliseconds) override;
  void ApplyLayout(const MainLayout& layout) override;
  void FileListView(int& selection, int& top_index, float& height) override;
  void SetFileListTopIndex(int top_index) override;
  void HideThumbnailSheet() override;
  void ShowThumbnails(int mode) override;
  void SetBrowsingControls(const BrowsingVisibility& visibility) override;
  void HoldTheControls(bool held) override;
  bool PanelShown(int panel) override;
  void SetPanelShown(int panel, bool shown) override;
  void MovePanel(int panel, float left, float top) override;
  float PanelWidth(int panel) override;
  float PanelHeight(int panel) override;
  void SetPanelWidth(int panel, float width) override;
  float ClientWidth() override;
  void SetMoreCaption(int panel, const std::string& caption) override;
  void CopyPanelBackground(int panel) override;
  void ShowWideControls(int panel, bool shown) override;
  void TakePageButtons(int panel) override;
  void EnableSymbolControls(bool enabled) override;
  void DrawPalettePage(bool information) override;
  void FocusButton(int index) override;
  void FocusPanel(int panel) override;
  void SetHelpContext(int context) override;
  void RunCommand(std::int16_t index) override;

  // CommandWindow.
  bool PanelVisible(int panel) override { return PanelShown(panel); }
  void SetPanelWide(int signed_panel) override;
  void SlideInPanel(int panel) override;
  void SetFocusCuePanel(int panel) override;
  void SetButtonCaption(int index, const std::string& caption) override;
  void SetButtonUnderline(int index, bool underline) override;
  void ToggleButtonUnderline(int index) override;
  void SetBrowsingPageVisible(bool visible, bool versions) override;
  void PutPreviewBack(const PreviewPlacement& placement) override;
  void ShowLoadedPattern(int owner_button, std::int16_t highlight) override;
  void Quit() override;
  // CommandWindow: the small commands (main_form_commands.cpp).
  void SetButtonVisible(int index, bool visible) override;
  void MovePointerToButton(int index) override;
  void PointAtButtonKeysToFileList(int index) override;
  void SetPreviewHints(const std::string& tool_tip, bool custom_pointer) override;
  void SetNotesText(const std::string& text) override;
  void ShowCommandDialog(int index) override;
  void SelectSymbolFont(const std::string& font) override;
  void ShowFolder(const std::string& folder) override;
  void LeaveArchive(const std::string& folder, const std::string& archive) override;
  void BrowseExtractedArchive() override;
  void OpenHelpFile(const std::string& path) override;
  void OpenDocument(const std::string& path) override;
  void LayOutAgain() override;
  // The Information button and the speed slider of the sewing bar.
  void ConnectCommandControls();

  // The heartbeat and the thumbnail view (main_form_thumbnails.cpp).
  void PopUpThumbnailSizeMenu(int checked) override;
  MainFormThumbnails& ThumbnailView() { return *thumbnails_; }
  // --- The general options panel and what its handlers ask of the window
  // (main_form_options.cpp). ---
  OptionsPanelForm* OptionsForm = nullptr;  // the controls of imD4Opt
  OptionsPanelView* OptionsView() override;
  void RefreshPreviewGrid() override;
  void ReloadSelectedFile() override;
  void ShowVersionsColumn(bool shown) override;
  void ClickMoreButton(int panel) override;
  void LoadWindowTexture() override;
  // --- The palette panel and the palette editor (main_form_palette.cpp). ---
  PalettePanelForm* PaletteForm = nullptr;  // the controls of imD2Pal and imD8Pal
  PalettePanelView* PaletteView() override;
  PaletteEditorView* EditorView() override;
  void CreatePaletteControls();
  // --- The search panel and its commands (main_form_search.cpp). ---
  SearchPanelForm* SearchForm = nullptr;  // the controls of imD6Src
  void FillSearchPanel() override;
  void CheckSearchRoots() override;
  void RunSearchCommand(int index) override;
  // --- The export panel, the export run and the cross shape dialog
  // (main_form_export.cpp). ---
  ExportPanelForm* ExportForm = nullptr;  // the controls of imD1Exp
  void InstallExportPanel();
  ExportPanelView* ExportView() override;
  void StartExport() override;
  void ShowCrossShapeDialog();
  // --- The print panel and the print commands (main_form_print_panel.cpp). ---
  PrintPanelForm* PrintForm = nullptr;  // the controls of imD5Prn
  void InstallPrintPanel();
  PrintPanelView* PrintView() override;
  int ShowPrintPreview() override;
  void RefreshMainWindow() override;
  std::unique_ptr<DrawingSurface> PreviewPictureCopy() override;
  // The print preview is shown through this when set, so tests can answer it
  // (-1 Print, 0 Close).
  std::function<int()> PrintPreviewOpener;
  // The file browser on the browsing page's lists.
  MainFormBrowser& Browser() { return *browser_; }
  // The file list's popup menu and the full-screen view
  // (main_form_popup.cpp). The menu is opened through PopupMenuOpener, so
  // tests can look at it and choose an entry; it returns the entry chosen
  // (null for none), whose handler then runs.
  std::function<QAction*(QMenu&)> PopupMenuOpener;
  // The menu m_exec as last opened.
  QMenu* PopupMenu() const { return popup_menu_; }
  int FileLineCount() override;
  int FileTopLine() override;
  int SelectedFileLine() override;
  std::string FileLineText(int line) override;
  void SelectFileLine(int line) override;
  void ListRenamedFolder() override;
  void OpenPopupMenu(const PopupMenuState& state) override;
  void ShowRenameDialog() override;
  void ShowProgramOptionsDialog() override;
  void MinimizeWindow() override;
  void Repaint() override;
  void PointAtFileList(int x, int y) override;
  std::int32_t DesktopColor() override;
  void SetCursorScreenPosition(int x, int y) override;
  bool SetWallpaper(const std::string& path) override;
  // Main.cD0Prv_Click.
  void PreviewClicked();

  // The panel picture box n (1..8), none for any other number.
  PictureBox* GetPanel(int panel) const;

  // True once the window was unloaded.
  bool Unloaded() const { return unloaded_; }

  // --- Printing: the window side of printing (main_form_printing.cpp) ---
  // The label the page progress shows in; none until the print panel sets it.
  QLabel* PrintStatusLabel = nullptr;
  void InstallPrintWindow();
  void RemovePrintWindow();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;  // Escape

 private:
  void CreateControls();
  void InstallPopupAndFullScreen();  // main_form_popup.cpp
  QMenu* popup_menu_ = nullptr;
  QPushButton* MakeButton(int index, const char* tag, const QString& caption, QWidget* parent);
  QLabel* MakeLabel(const QString& name, const QString& caption, QWidget* parent);
  // The display's controls and handlers (main_form_display.cpp).
  void CreateDisplayControls();

  QtLayeredWindow layered_{*this};
  std::unique_ptr<MainFormThumbnails> thumbnails_;
  QtGlyphTest glyph_test_;
  // The sewing simulation's clock with its event pump, and its overlay.
  QtSewingClock sewing_clock_;
  MainFormSewing sewing_overlay_{*this};
  MainFormBrowser* browser_ = nullptr;  // a child of the form
  std::map<std::string, QWidget*> tooltip_controls_;
  float min_track_width_ = 0;
  float min_track_height_ = 0;
  bool unloaded_ = false;
  bool loading_ = false;  // the start-up has begun: resizes lay out
  // Where the keys belong while a run or a layout takes them from their
  // control, and the keys and clicks made while the window is laid out
  // (children: the form owns them).
  KeysHome* keys_home_ = nullptr;
  WaitingInput* waiting_input_ = nullptr;
  // What a run holding the window dims, and the Stop it leaves lit.
  ControlDimmer* run_dimmer_ = nullptr;
  int run_stop_ = -1;
  bool run_selects_ = false;
  std::shared_ptr<MainFormPrintWindow> print_window_;  // printing's port
};
