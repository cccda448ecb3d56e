#pragma once
// The sewing simulation's overlay on the main window: the needle marker
// cD0Shp and the thread label cD0Shl over the preview. Each move of the
// needle asks the preview to repaint, so the stitches drawn so far show
// while the clock's event pump runs.
#include <QString>

#include "drawing/sewing_ports.h"

class MainForm;

class MainFormSewing final : public SewingOverlayPort {
 public:
  explicit MainFormSewing(MainForm& form) : form_(form) {}
  void ShowNeedle(bool visible) override;
  void MoveNeedle(float left, float top) override;
  void SetNeedleColors(Color fill, Color border) override;
  void ShowLabel(bool visible) override;
  void SetLabelCaption(const std::string& caption) override;
  void SetLabelColors(Color back, Color fore) override;
  float LabelWidth() const override;
  void MoveLabel(float left, float top) override;

 private:
  MainForm& form_;
};
