// What the search panel's opening and its commands ask of the main window:
// the panel's controls as the view of the panel's logic.
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_panel.h"

void MainForm::FillSearchPanel() { ::FillSearchPanel(*this, *SearchForm); }

void MainForm::CheckSearchRoots() {
  Refresh();
  ::CheckSearchRoots(*this, *SearchForm);
}

void MainForm::RunSearchCommand(int index) { RunSearchPanelCommand(*this, *SearchForm, index); }
