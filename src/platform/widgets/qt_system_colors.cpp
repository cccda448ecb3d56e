/*
 * Copies palette colours into the system colour table, then updates the button face colour that
 * MainState keeps from it.
 */
#include "platform/widgets/qt_system_colors.h"

#include "drawing/system_colors.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"

void TakeSystemColors(const QPalette& palette) {
  const auto take = [&palette](int index, QPalette::ColorGroup group, QPalette::ColorRole role) {
    SetSysColor(index, FromQColor(palette.color(group, role)));
  };
  // Base is the background of entry fields, not the palette's Window role.
  take(system_color::kWindow, QPalette::Active, QPalette::Base);
  take(system_color::kWindowText, QPalette::Active, QPalette::Text);
  take(system_color::kButtonFace, QPalette::Active, QPalette::Button);
  take(system_color::kGrayText, QPalette::Disabled, QPalette::Text);
  take(system_color::kButtonShadow, QPalette::Active, QPalette::Dark);
  take(system_color::kButtonHighlight, QPalette::Active, QPalette::Light);
  take(system_color::k3DDarkShadow, QPalette::Active, QPalette::Shadow);
  take(system_color::k3DLight, QPalette::Active, QPalette::Midlight);
  // Must follow the kButtonFace line above, or it would read the table's previous colour.
  MainState().ButtonFaceColor = GetSysColor(system_color::kButtonFace);
}
