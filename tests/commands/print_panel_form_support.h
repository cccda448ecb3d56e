#pragma once
// What the print panel's window tests share: the main window started on a
// folder of charts over fake or real printers, the panel opened narrow or
// wide, event-loop turns, and grabs that must be neither blank nor the
// browsing page (saved as PNGs when TOLVARENNE_SCREENSHOTS names a folder).
#include <QImage>
#include <filesystem>

#include "mainwindow/forms/main_form.h"
#include "mainwindow/startup_fixture.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"

class PrintPanelForm;

class PrintPanelWindowTest : public StartupTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A cross-stitch chart of width x height stitches in colours 1..colours.
  static void WriteChart(const std::filesystem::path& path, int width, int height, int colours = 4);

  // The window on the patterns folder, its row `row` loaded.
  void Start(MainForm& main, int row = 0);
  // Print (cBtn(9)) opens the panel; wide clicks its More button.
  static void Open(MainForm& main, bool wide);
  static PrintPanelForm& Panel(MainForm& main);
  static void Pump(int turns = 40);
  // Clears the quit request a window closed earlier in the process left,
  // which would make the next modal loop return at once.
  static void ClearQuitRequest();

  // Checks the grab of the window and saves it under its name.
  void Snapshot(QWidget& window, const char* name, bool main_window = true);

  std::filesystem::path patterns_;
  QImage browsing_;
  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
};
