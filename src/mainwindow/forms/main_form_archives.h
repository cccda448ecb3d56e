#pragma once
// The page an extracted archive is shown on: the browser's lists and the
// "Previous folder" button of the main window.
#include <QObject>

#include "mainwindow/archive_browsing.h"

class MainForm;

class MainFormArchives final : public QObject, public ArchiveBrowsingPage {
 public:
  explicit MainFormArchives(MainForm& form);
  FileBrowserWindow& BrowserLists() override;
  void PointAtPreviousFolder() override;

 private:
  MainForm& form_;
};
