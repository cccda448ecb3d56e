// The main window's side of the print panel: its controls on imD5Prn, its
// two command buttons in the command row's array, the progress label the
// page routines write to, and the modal print preview.
#include "commands/forms/print_panel_form.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/render/qimage_surface.h"
#include "platform/widgets/print_preview_window.h"

void MainForm::InstallPrintPanel() {
  PrintForm = new PrintPanelForm(*this, *Panels[5]);
  PrintStatusLabel = PrintForm->eD5Lgd[kPrintStatusHeading];
  // The panel's buttons belong to the command row's array.
  const std::pair<int, QPushButton*> buttons[] = {{kStartPrintingButton, PrintForm->StartButton},
                                                  {kPrintPreviewButton, PrintForm->PreviewButton}};
  for (const auto& [index, button] : buttons) {
    cBtn[static_cast<std::size_t>(index)] = button;
    connect(button, &QPushButton::clicked, this, [this, index = index] { RunCommand(static_cast<std::int16_t>(index)); });
  }
}

PrintPanelView* MainForm::PrintView() { return PrintForm; }

int MainForm::ShowPrintPreview() {
  if (PrintPreviewOpener) return PrintPreviewOpener();
  return ::ShowPrintPreview(this);
}

void MainForm::RefreshMainWindow() { repaint(); }

std::unique_ptr<DrawingSurface> MainForm::PreviewPictureCopy() {
  if (!MainState().PatternDisplayed) return nullptr;
  const QImage& drawn = cD0Prv->Layers().DrawnImage();
  auto copy = std::make_unique<QImageSurface>(drawn.width(), drawn.height());
  copy->DrawImage(drawn, drawn.rect(), drawn.rect());
  return copy;
}
