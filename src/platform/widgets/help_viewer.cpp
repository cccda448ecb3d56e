/*
 * Turns a help file and a context number into a file address and hands it to the opener set here,
 * else to the desktop. The number comes from a walk up the widget's parents.
 */
#include "platform/widgets/help_viewer.h"

#include "platform/render/qt_text.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/desktop_opener.h"

namespace {
std::function<bool(const QUrl&)>& HelpOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}
}  // namespace

QUrl HelpPageUrl(const std::string& path, int context) {
  QUrl url = QUrl::fromLocalFile(ToQString(path));
  // Context 12 gives the fragment "context-12".
  if (context > 0) url.setFragment(QStringLiteral("context-%1").arg(context));
  return url;
}

int HelpContextOf(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    const int context = HelpContextId(*widget);
    if (context > 0) return context;
    // The window's own context has been tried by now; stopping here keeps a dialog from taking the
    // context of the window that owns it.
    if (widget->isWindow()) break;
  }
  return 0;
}

bool OpenHelpPage(const std::string& path, int context) {
  if (path.empty()) return false;
  const QUrl url = HelpPageUrl(path, context);
  const bool opened = HelpOpener() ? HelpOpener()(url) : OpenWithDesktop(url);
  if (!opened) ShowNotOpened(path);
  return opened;
}

void SetHelpPageOpener(std::function<bool(const QUrl&)> opener) { HelpOpener() = std::move(opener); }
