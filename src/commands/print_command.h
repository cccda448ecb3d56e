#pragma once
// Start printing (cBtn(12)) and Print preview (cBtn(17)): one print run with
// the panel's paper, orientation and page-count entry, the progress label
// beside the clicked button, the panel's choices put back afterwards, then
// what the PDF file printer has to say of its file, and for the preview the
// modal preview window, whose Print runs Start printing.
class CommandWindow;
class PrintPanelView;

void RunPrintCommand(CommandWindow& window, PrintPanelView& view, int index);
