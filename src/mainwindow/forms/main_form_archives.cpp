/*
 * Forwards requests to the main form, handing out its browser or moving focus and mouse to a
 * button.
 */
#include "mainwindow/forms/main_form_archives.h"

#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "services/forms/control_helpers.h"

MainFormArchives::MainFormArchives(MainForm& form) : QObject(&form), form_(form) {}

FileBrowserWindow& MainFormArchives::BrowserLists() { return form_.Browser(); }

// The cBtn entries start as null, so button 11 must exist before this call.
void MainFormArchives::PointAtPreviousFolder() {
  QPushButton& button = *form_.cBtn[11];
  button.setFocus();
  MoveMouseToControl(button);
}
