#include "platform/widgets/application.h"

#include <QApplication>
#include <QMessageBox>

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tolvarenne");
  QMessageBox::information(nullptr, "Tolvarenne",
                           "The main window of Tolvarenne is not built yet.");
  return 0;
}
