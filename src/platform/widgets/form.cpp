/*
 * A dialog that paints itself from its picture layers and answers F1 with a help page.
 */
#include "platform/widgets/form.h"

#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>

#include "platform/widgets/help_viewer.h"
#include "services/help_file.h"

Form::Form(QWidget* parent) : QDialog(parent), layers_(*this) {
  // Qt no longer erases the background first, so whatever the layers leave unpainted in the
  // exposed area keeps old pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
}

void Form::ShowHelp() {
  const std::string& help_file = ApplicationHelpFile();
  if (help_file.empty()) return;
  QWidget* focused = focusWidget();
  OpenHelpPage(help_file, HelpContextOf(focused ? focused : this));
}

void Form::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  layers_.Paint(painter, event->rect());
}
