// The main window's side of the export panel: its controls, the export run
// over the browsing page's file and member lists, and the cross shape
// dialog.
#include <QCoreApplication>
#include <QSignalBlocker>

#include "base/path_helpers.h"
#include "commands/command_state.h"
#include "commands/export_panel.h"
#include "commands/export_run.h"
#include "commands/forms/cross_shape_dialog.h"
#include "commands/forms/export_panel_form.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/versions_column.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "services/forms/control_helpers.h"
#include "services/forms/form_skin.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// One run's view of the window: the browsing page's lists as the items,
// the export panel and the command row as what the run shows.
class MainFormExportRun final : public ExportItemSource, public ExportRunView {
 public:
  explicit MainFormExportRun(MainForm& form) : form_(form), panel_(*form.ExportForm) {}

  // ExportItemSource.
  int SelectedFileIndex() override { return form_.cD0Fil->currentRow(); }
  int FileCount() override { return form_.cD0Fil->count(); }
  void SelectFile(int index) override { form_.SelectFileForRun(index); }
  std::string FilePath(int index) override { return AddBackslash(Setting().ReadPath) + form_.cD0Fil->Name(index); }
  bool SelectedFileIsLibrary() override { return MainState().SelectedFileFamily > 0; }
  int SelectedMemberIndex() override { return form_.cD0Lib->currentRow(); }
  int MemberCount() override { return form_.cD0Lib->count(); }
  void SelectMember(int index) override { form_.SelectMemberForRun(index); }
  bool PatternDisplayed() override { return MainState().PatternDisplayed; }
  bool ArchiveSkipped() override { return MainState().ArchiveSkippedInExport; }
  void RefreshFileList() override {
    MainFormBrowser& browser = form_.Browser();
    RefillFileList(browser);
    if (Setting().Versions) FillVersionsList(browser);
    // The loaded file's entry is selected without loading it again.
    const std::string name = SplitPath(kSplitFileName, MainState().CurrentPatternPath);
    const QSignalBlocker quiet_files(form_.cD0Fil);
    const QSignalBlocker quiet_versions(form_.cD0Ver);
    for (int row = 0; row < form_.cD0Fil->count(); ++row) {
      if (form_.cD0Fil->Name(row) != name) continue;
      form_.cD0Fil->setCurrentRow(row);
      if (Setting().Versions && row < form_.cD0Ver->count()) form_.cD0Ver->setCurrentRow(row);
      break;
    }
  }

  // ExportRunView.
  ExportListItem SelectedFormatItem() override {
    return ExportPanelItem(ExportPanel().Selected[static_cast<std::size_t>(ExportList::kFormat)]);
  }
  void ShowFormatChoice(const FormatChoice& choice) override { ShowExportChoice(form_, panel_, choice); }
  ControlHandle StartButton() override { return panel_.StartButton; }
  void EnableStartButton(bool enabled) override { panel_.StartButton->setEnabled(enabled); }
  void ShowBatchCaption(bool batch) override {
    const auto key = batch ? text_key::kStopExportCaption : text_key::kStartExportCaption;
    SetControlCaption(*panel_.StartButton, ToQString(GetText(key)));
  }
  void NarrowPanel() override { form_.SetPanelWide(-1); }
  void EnableCommandButton(int index, bool enabled) override { form_.SetCommandEnabled(index, enabled); }
  // The bar and the label stand where the More button does, which a run
  // holds dimmed: it gives way to them while the run lasts.
  void ShowProgressArea(bool batch) override {
    form_.cSec[1]->hide();
    panel_.cD1Bar->setVisible(batch);
    panel_.eD1Lgd[3]->setVisible(!batch);
    form_.Panels[1]->repaint();
  }
  void ClearProgress() override { panel_.cD1Bar->Layers().ClearDrawing(); }
  void ShowProgress(double fraction) override { ::ShowProgress(*panel_.cD1Bar, static_cast<float>(fraction)); }
  void HideProgressArea() override {
    panel_.cD1Bar->hide();
    panel_.eD1Lgd[3]->hide();
    form_.cSec[1]->show();
    form_.Panels[1]->repaint();
  }
  void ShowPatternCaption() override { form_.SetStatusText(MainState().PatternCaption); }
  void ProcessEvents() override { QCoreApplication::processEvents(); }
  void EnablePreview(bool enabled) override { form_.EnablePreview(enabled); }
  void PointAtExportButton() override { form_.MovePointerToButton(2); }

 private:
  MainForm& form_;
  ExportPanelForm& panel_;
};

}  // namespace

void MainForm::InstallExportPanel() {
  ExportForm = new ExportPanelForm(*this, *Panels[1], *cBtn[2]);
  // The panel's buttons belong to the command row's array.
  const std::pair<int, QPushButton*> buttons[] = {
      {3, ExportForm->LogoButton}, {7, ExportForm->StartButton}, {30, ExportForm->ShapeButton}};
  for (const auto& [index, button] : buttons) {
    cBtn[static_cast<std::size_t>(index)] = button;
    connect(button, &QPushButton::clicked, this, [this, index = index] { RunCommand(static_cast<std::int16_t>(index)); });
  }
}

ExportPanelView* MainForm::ExportView() { return ExportForm; }

void MainForm::StartExport() {
  if (!ExportRun().ExportRunning && !TakeTypedName(*this, *ExportForm)) return;
  MainFormExportRun run(*this);
  StartExportClicked(Pattern(), run, run);
}

void MainForm::ShowCrossShapeDialog() {
  CrossShapeDialog dialog;
  dialog.exec();
}
