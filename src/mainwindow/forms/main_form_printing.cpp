// The main window's answers to printing: the progress label, the copyright
// caption under the preview (eD0Lgd(4)), the short date and an event-loop
// turn.
#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include "mainwindow/forms/main_form.h"
#include "platform/render/qt_text.h"
#include "printing/print_window_port.h"

class MainFormPrintWindow : public PrintWindowPort {
 public:
  explicit MainFormPrintWindow(MainForm& form) : form_(form) {}

  void ShowPrintStatus(const std::string& text) override {
    // Without a label the text is dropped, but the events below are still processed.
    if (QLabel* label = form_.PrintStatusLabel) {
      label->setText(ToQString(text));
      // repaint draws the text at once; update would leave it to an event loop that may not turn
      // until the next page step.
      label->repaint();
    }
    PumpEvents();
  }
  std::string CopyrightCaption() override {
    const QLabel* label = form_.eD0Lgd[4];
    return label != nullptr ? FromQString(label->text()) : std::string();
  }
  std::string ShortDate() override {
    return FromQString(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
  }
  void PumpEvents() override { QCoreApplication::processEvents(); }

 private:
  MainForm& form_;
};

// Repeated calls reuse the same object. The port is handed over as a bare pointer, so
// print_window_ has to stay alive while it is registered.
void MainForm::InstallPrintWindow() {
  if (print_window_ == nullptr) print_window_ = std::make_shared<MainFormPrintWindow>(*this);
  SetPrintWindowPort(print_window_.get());
}

void MainForm::RemovePrintWindow() {
  // Clears the port only if this form's own object is the registered one, so another window's port
  // is left in place.
  if (print_window_ != nullptr && &PrintWindow() == print_window_.get()) SetPrintWindowPort(nullptr);
}
