// The palette information panel and the palette editor in the main window:
// their controls, the page buttons they share, the symbol controls and the
// pages, and the editor's swatch strip for the heartbeat.
#include "commands/forms/palette_panel_form.h"
#include "commands/palette_panel.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "model/pattern_model.h"

void MainForm::CreatePaletteControls() {
  PaletteForm = new PalettePanelForm(*this, *Panels[2], *Panels[8], cBtn, *cD2Fnt,
                                     [this](std::int16_t index) { RunCommand(index); });
}

PalettePanelView* MainForm::PaletteView() { return PaletteForm; }
PaletteEditorView* MainForm::EditorView() { return PaletteForm; }

void MainForm::TakePageButtons(int panel) {
  if (PaletteForm != nullptr) PaletteForm->TakePageButtons(panel);
}

void MainForm::EnableSymbolControls(bool enabled) {
  if (PaletteForm != nullptr) PaletteForm->EnableSymbolControls(enabled);
}

void MainForm::DrawPalettePage(bool information) {
  if (PaletteForm != nullptr) ::DrawPalettePage(*PaletteForm, Pattern(), information);
}

SwatchStrip* MainFormThumbnails::PaletteSwatches() { return form_.PaletteForm; }
