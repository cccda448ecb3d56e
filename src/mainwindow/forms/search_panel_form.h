#pragma once
// The controls of the search panel imD6Src, named, placed and tagged as
// designed, and the view the panel's logic drives. The user's choices go
// to the handlers of mainwindow/search_panel.h; the panel's buttons run
// their commands through the window.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <vector>

#include "mainwindow/search_panel_view.h"
#include "platform/widgets/browser_lists.h"

class MainForm;
class PictureBox;
class SearchResultList;

class SearchPanelForm final : public QObject, public SearchPanelView, public ReportViewerPort {
 public:
  // Creates the controls inside panel 6 of the form; its command buttons
  // 13, 15 and 16 go into the form's button array.
  explicit SearchPanelForm(MainForm& form);

  // Controls, named as designed.
  std::array<QLabel*, 12> eD6Lgd{};  // 8 does not exist
  std::array<DriveListBox*, 2> cD6Drv{};
  std::array<FolderListBox*, 2> cD6Dir{};
  QTreeWidget* cD6Ext = nullptr;
  std::array<QCheckBox*, 4> cD6Opt{};
  std::array<QLabel*, 4> eD6Opt{};
  SearchResultList* cD6Fil = nullptr;
  std::array<QComboBox*, kSearchListCount> Lists{};  // by SearchList
  std::array<QLineEdit*, 2> cD6Szc{};
  QLineEdit* cD6Flt = nullptr;
  PictureBox* cD6Bar = nullptr;

  QComboBox* List(SearchList list) const { return Lists[static_cast<std::size_t>(list)]; }

  // The controls of the search's criteria (roots, types, the boxes but
  // Group by type with their labels, the lists but the order, the size and
  // name boxes): a run holding the window keeps them dimmed.
  std::vector<QWidget*> ChoicesHeldByRuns() const;

  // The right half, shown only by the wide panel.
  void ShowWideControls(bool shown);
  // The lowest controls follow the panel's foot; `button_top` is the
  // layout's top of the panels' buttons.
  void PlaceLowerControls(float button_top);

  // SearchPanelView.
  bool SetRootFolder(int root, const std::string& folder) override;
  std::string RootFolder(int root) override;
  std::string RootDrive(int root) override;
  bool RootHasFolders(int root) override;
  void SetRootEnabled(int root, bool enabled) override;
  void FocusRootFolders(int root) override;
  void SetListEntries(SearchList list, const std::vector<std::string>& texts) override;
  void SelectListEntry(SearchList list, int index) override;
  void SetListEnabled(SearchList list, bool enabled) override;
  void SetLabelEnabled(int label, bool enabled) override;
  void SetLabelCaption(int label, const std::string& caption) override;
  void SetBoxChecked(int index, bool checked) override;
  void SetBoxEnabled(int index, bool enabled) override;
  void SetTypeRows(const std::vector<SearchTypeRow>& rows) override;
  void SetTypeRowChecked(int row, bool checked) override;
  bool TypeRowChecked(int row) override;
  int TypeRowCount() override;
  void ScrollTypesTo(int row) override;
  void SetSizeText(int box, const std::string& text) override;
  std::string SizeText(int box) override;
  void SetSizeEnabled(int box, bool enabled) override;
  void SelectAllSizeText(int box) override;
  void SetFilterText(const std::string& text) override;
  std::string FilterText() override;
  void SetFilterEnabled(bool enabled) override;
  void SelectAllFilterText() override;
  void ShowResultRows(const std::vector<SearchRow>& rows) override;
  void SelectResultRow(int row) override;
  void SetResultsEnabled(bool enabled) override;
  int ResultTopRow() override;
  void SetResultPointer(bool over_row, const std::string& tool_tip) override;
  void ShowProgressBar(bool visible) override;
  void SetProgress(double fraction) override;
  void ProcessEvents() override;
  void SetButtonEnabled(int index, bool enabled) override;
  bool ButtonEnabled(int index) override;
  void PointAt(SearchControl control) override;
  FileBrowserWindow& Browser() override;
  ReportViewerPort& ReportViewer() override { return *this; }
  // ReportViewerPort: the desktop's text viewer.
  bool OpenReport(const std::string& path) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void Connect();
  QWidget* Control(SearchControl control) const;
  // A criterion that reaches the panel while a run holds the window (one
  // landing before the dimming): true, with the gate's word, and the
  // criteria's controls show the settings again.
  bool CriterionRefused();

  MainForm& form_;
  PictureBox& panel_;
};
