// Shows the print preview on an X server of its own with three pages of
// distinct colours, takes the screen with `import -window root` after each
// view and checks every page's colour in its picture's rectangle and the red
// page tags in the corners that face each other. Exit status 0 when all
// checks pass; the pictures stay in the folder given as argument.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <functional>

#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/widgets/print_preview_window.h"
#include "services/language_texts.h"
#include "services/settings.h"

namespace {

const QColor kPages[] = {QColor(0, 160, 0), QColor(0, 0, 200), QColor(230, 200, 0)};
int failures = 0;

bool Near(QRgb a, const QColor& b) {
  return std::abs(qRed(a) - b.red()) < 40 && std::abs(qGreen(a) - b.green()) < 40 && std::abs(qBlue(a) - b.blue()) < 40;
}

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

QRgb At(const QImage& screen, const QWidget* picture, int x, int y) {
  const QPoint p = picture->mapToGlobal(QPoint(x, y));
  return screen.pixel(p);
}

// Takes the screen once the view has been drawn there: until `drawn` holds
// of the picture, up to a minute (a busy machine draws late); the checks
// then look at the last picture taken.
QImage TakeScreen(const QString& path, const std::function<bool(const QImage&)>& drawn) {
  QImage screen;
  QElapsedTimer clock;
  clock.start();
  do {
    for (int i = 0; i < 4; ++i) {
      QApplication::processEvents();
      QThread::msleep(50);
    }
    QProcess import;
    import.start("import", {"-window", "root", path});
    if (!import.waitForFinished(30000) || import.exitCode() != 0) {
      std::printf("FAILED: import did not run: %s\n", import.readAllStandardError().constData());
      ++failures;
      return {};
    }
    screen = QImage(path);
  } while ((screen.isNull() || !drawn(screen)) && !clock.hasExpired(60000));
  return screen;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
  // The captions come from the English texts of the source tree.
  MainState().LanguagesFolder = argc > 2 ? argv[2] : "";
  Setting().Language = "English";
  LoadLanguage();
  MainState().TwipsPerPixelX = 15;
  MainState().TwipsPerPixelY = 15;
  PrintPage().PageCounter = 3;
  PrintPage().PageWidthTwips = 794 * 15;
  PrintPage().PageHeightTwips = 1123 * 15;
  Setting().PPVisPag = 2;
  Setting().PPGlsMgn = 1;
  Setting().PPGlsSiz = 1;
  Setting().PPGlsBar = true;
  PrintPreviewWindow window(QRect(0, 0, 1280, 800), [](int page) {
    QImage image(794, 1123, QImage::Format_RGB32);
    image.fill(kPages[(page - 1) % 3]);
    return image;
  });
  window.show();
  const int tag_in = 60 / 15;  // the tags stand 60 twips in from the page edges

  const QWidget* p1 = window.PagePicture(1);
  const QWidget* p2 = window.PagePicture(2);
  QImage screen = TakeScreen(folder + "/print-preview-pages-1-2.png", [&](const QImage& shot) {
    return Near(At(shot, p1, p1->width() / 2, p1->height() / 2), kPages[0]) &&
           Near(At(shot, p2, p2->width() / 2, p2->height() / 2), kPages[1]);
  });
  if (screen.isNull()) return 1;
  Check(Near(At(screen, p1, p1->width() / 2, p1->height() / 2), kPages[0]), "page 1 in picture 1");
  Check(Near(At(screen, p2, p2->width() / 2, p2->height() / 2), kPages[1]), "page 2 in picture 2");
  Check(Near(At(screen, p1, 3, 3), kPages[0]) && Near(At(screen, p2, p2->width() - 4, 3), kPages[1]),
        "pictures filled to their corners");
  Check(Near(At(screen, p1, p1->width() - tag_in - 2, p1->height() - tag_in - 2), Qt::red),
        "red tag of page 1 at its bottom right");
  Check(Near(At(screen, p2, 1, p2->height() - tag_in - 2), Qt::red), "red tag of page 2 at its bottom left");
  Check(p1->geometry().right() < p2->geometry().left(), "portrait pages side by side");

  window.Button(98)->click();
  screen = TakeScreen(folder + "/print-preview-page-3.png", [&](const QImage& shot) {
    return Near(At(shot, p1, p1->width() / 2, p1->height() / 2), kPages[2]);
  });
  if (screen.isNull()) return 1;
  Check(Near(At(screen, p1, p1->width() / 2, p1->height() / 2), kPages[2]), "page 3 alone in picture 1");
  Check(!p2->isVisible(), "picture 2 hidden on the last view");
  const QPoint where_page2_was = p2->mapToGlobal(QPoint(p2->width() / 2, p2->height() / 2));
  Check(!Near(screen.pixel(where_page2_was), kPages[1]), "no page where picture 2 stood");

  window.Button(1)->click();
  window.PointerMoved(1, QPoint(p1->width() / 2, p1->height() / 2));
  const QWidget* glass = window.Glass();
  screen = TakeScreen(folder + "/print-preview-glass.png", [&](const QImage& shot) {
    return glass->isVisible() && Near(At(shot, glass, glass->width() / 2, glass->height() / 3), kPages[0]);
  });
  if (screen.isNull()) return 1;
  Check(glass->isVisible(), "glass shown over the page");
  Check(Near(At(screen, glass, glass->width() / 2, glass->height() / 3), kPages[0]), "glass magnifies page 1");
  Check(Near(At(screen, glass, 2, glass->height() - 3), Qt::red), "glass caption band");
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
