#pragma once
// The notes box of the notes panel (cD3Txt): the information text, read
// only, wrapped at the box's edge, except its rules (a separator line, one
// character repeated), which are cut to the box's width as the notes pages
// cut them, so a rule never wraps into a stray line of its own.
#include <QPlainTextEdit>
#include <QString>

class NotesBox final : public QPlainTextEdit {
 public:
  explicit NotesBox(QWidget* parent = nullptr);

  // The whole text; what the box shows is it with the rules cut.
  void SetNotes(const QString& text);
  const QString& Notes() const { return notes_; }

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  // Shows the text for the viewport's width, unless shown for it already.
  void ShowNotes();

  QString notes_;
  int shown_width_ = -1;
};
