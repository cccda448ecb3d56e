#pragma once
// The eight side panels over the browsing page: opening with the slide,
// wide and narrow, the help context, and showing or hiding the browsing
// page. Panel n's opener is a command of the dispatcher.
#include <cstdint>

#include "commands/command_window.h"

class MainWindowControls;

inline constexpr int kPanelCount = 8;

// True while no panel lies over the browsing page.
bool NoPanelOpen();

// The help context of panel n (0 none shown); the options panel has its
// print context while the print settings are the output target.
int PanelHelpContext(int panel);

// Hides (n != 0) or slides out (n = 0) every panel, then slides in panel n.
void SlideInPanel(MainWindowControls& window, int panel);

// Widens panel |p| when p > 0, narrows it otherwise.
void SetPanelWide(MainWindowControls& window, int signed_panel);

// The More button of panel index toggles its width.
void MoreButtonClick(MainWindowControls& window, int panel);

// Modes of ShowBrowsingControls. While a panel is open the browser's
// controls stay hidden under it whatever the mode: no key, wheel or click
// may reach a control the panel covers.
inline constexpr int kHideBrowsing = 0;
inline constexpr int kShowWithPreview = -1;
inline constexpr int kShowWithoutPreview = -2;
void ShowBrowsingControls(MainWindowControls& window, int mode);

// The opener command of panel n, which closes it when it is shown.
std::int16_t PanelOpener(int panel);
