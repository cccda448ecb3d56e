#pragma once
// Opening the help page at a help context: the page holds one anchor
// id="context-N" per context. The desktop's own viewer opens it (never
// through a shell).
#include <QUrl>
#include <QWidget>
#include <functional>
#include <string>

// The page's address, with the anchor of the context when it is above 0.
QUrl HelpPageUrl(const std::string& path, int context);

// The help context of the widget, else of its nearest parent with one; 0 for none.
int HelpContextOf(const QWidget* widget);

// Opens the page at the context; false when there is no page or the desktop
// could not open it (message -73 then names the page).
bool OpenHelpPage(const std::string& path, int context);

// Replaces the desktop's opener (tests); an empty function restores it.
void SetHelpPageOpener(std::function<bool(const QUrl&)> opener);
