// What the general options panel and the language change ask of the main
// window: the preview's grid, a reload, the versions column, the texture.
#include <QImage>

#include "commands/forms/options_panel_form.h"
#include "drawing/chart_drawing.h"
#include "drawing/grid_lines.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/versions_column.h"
#include "mainwindow/side_panels.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "services/forms/form_skin.h"

OptionsPanelView* MainForm::OptionsView() { return OptionsForm; }

// The last drawing without its grid, when it is still this pattern's at
// this size, takes the new grid; otherwise the pattern is drawn again.
void MainForm::RefreshPreviewGrid() {
  MainWindowState& main = MainState();
  const QImage layer(ToQString(main.PreviewLayerPaths[1]));
  if (layer.isNull() ||
      !LayerPictureCurrent(1, Pattern(), cD0Prv->Layers().Surface(), main.PreviewCellSize, 144, 144)) {
    ShowLoadedPattern();
    return;
  }
  cD0Prv->Layers().ClearDrawing();
  cD0Prv->Layers().SetPicture(layer);
  DrawGridLines(cD0Prv->Layers().Surface(), Pattern(), main.PreviewCellSize, 144, 144);
  cD0Prv->update();
}

// Main.cD0Fil_Click: with ForceReload set the selected file is read again.
void MainForm::ReloadSelectedFile() { FileClick(Browser()); }

void MainForm::ShowVersionsColumn(bool shown) {
  // The box sits on a panel over the column: filled under it, the column
  // shows when the panel closes, out of the keys' reach until then.
  eD0Lgd[5]->setVisible(shown && NoPanelOpen());
  cD0Ver->setVisible(shown && NoPanelOpen());
  if (!shown) return;
  FillVersionsList(Browser());
  // The column stands level with the file list, line for line.
  const QModelIndex top = cD0Fil->indexAt(QPoint(1, 1));
  if (QListWidgetItem* item = cD0Ver->item(top.isValid() ? top.row() : 0)) {
    cD0Ver->scrollToItem(item, QAbstractItemView::PositionAtTop);
  }
  cD0Ver->setCurrentRow(cD0Fil->currentRow());
}

void MainForm::ClickMoreButton(int panel) { MoreButtonClick(*this, panel); }

void MainForm::LoadWindowTexture() { ::LoadWindowTexture(); }
