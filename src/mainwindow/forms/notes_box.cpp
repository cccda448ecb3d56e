#include "mainwindow/forms/notes_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/render/qt_text.h"
#include "printing/notes_pages_wrap.h"

namespace {

// The rule as long as fits `width` pixels, at least one character of it.
QString CutNotesRule(const QString& rule, const QFontMetricsF& metrics, qreal width) {
  const QString unit = rule.left(rule.at(0).isHighSurrogate() ? 2 : 1);
  const qreal advance = metrics.horizontalAdvance(unit);
  qsizetype count = advance > 0 ? static_cast<qsizetype>(std::floor(width / advance)) : 1;
  count = std::clamp<qsizetype>(count, 1, rule.size() / unit.size());
  while (count > 1 && metrics.horizontalAdvance(unit.repeated(count)) > width) --count;
  return unit.repeated(count);
}

}  // namespace

NotesBox::NotesBox(QWidget* parent) : QPlainTextEdit(parent) { setReadOnly(true); }

void NotesBox::SetNotes(const QString& text) {
  notes_ = text;
  shown_width_ = -1;
  ShowNotes();
}

bool NotesBox::viewportEvent(QEvent* event) {
  const bool handled = QPlainTextEdit::viewportEvent(event);
  // A scroll bar that comes or goes narrows or widens the lines too.
  if (event->type() == QEvent::Resize) ShowNotes();
  return handled;
}

void NotesBox::ShowNotes() {
  const int width = viewport()->width();
  if (width == shown_width_) return;
  shown_width_ = width;
  // The room of a line: the viewport less the document's margins and the
  // cursor, as the box's own wrap counts it.
  const qreal room = width - 2 * document()->documentMargin() - cursorWidth();
  const QFontMetricsF metrics(font());
  QStringList lines = notes_.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    const bool return_kept = line.endsWith(QLatin1Char('\r'));
    const QString bare = (return_kept ? line.chopped(1) : line).trimmed();
    if (bare.isEmpty() || !IsNotesRule(FromQString(bare))) continue;
    line = CutNotesRule(bare, metrics, room) + (return_kept ? QStringLiteral("\r") : QString());
  }
  const int scrolled = verticalScrollBar()->value();
  setPlainText(lines.join(QLatin1Char('\n')));
  verticalScrollBar()->setValue(scrolled);
}
