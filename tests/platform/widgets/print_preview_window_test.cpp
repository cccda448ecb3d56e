// The print preview window offscreen: buttons, paging, the glass and the
// results it leaves, with a loader that counts the page reads.
#include "platform/widgets/print_preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "model/main_state.h"
#include "model/print_state.h"
#include "services/dialog_state.h"
#include "services/settings.h"

namespace {

// The hue moves 70 degrees per page, so pages 1, 2 and 3 get 70, 140 and 210 and differ in colour.
QImage ColourPage(int page) {
  QImage image(794, 1123, QImage::Format_RGB32);
  image.fill(QColor::fromHsv((page * 70) % 360, 200, 220));
  return image;
}

class PrintPreviewWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    MainState().TwipsPerPixelX = 15;
    MainState().TwipsPerPixelY = 15;
    PrintPage().PageWidthTwips = 794 * 15;
    PrintPage().PageHeightTwips = 1123 * 15;
    Setting().PPGlsMgn = 1;
    Setting().PPGlsSiz = 1;
    Setting().PPGlsBar = true;
    // A true left by an earlier test would make the next activation count as a return from a
    // dialog, which skips the layout.
    Dialog().DialogClosed = false;
  }
  // Stores the page count and the pages per view before building the window, which may lower the
  // latter to suit the document. The loader counts its calls in reads, so a returned window must
  // not outlive the fixture. Pending events are run so that the first layout is done before a test
  // looks.
  std::unique_ptr<PrintPreviewWindow> Open(std::int16_t pages, std::int16_t per_view) {
    PrintPage().PageCounter = pages;
    Setting().PPVisPag = per_view;
    auto window = std::make_unique<PrintPreviewWindow>(QRect(0, 0, 1280, 800), [this](int page) {
      ++reads;
      return ColourPage(page);
    });
    window->show();
    QApplication::processEvents();
    return window;
  }
  int reads = 0;
};

TEST_F(PrintPreviewWindowTest, OnePageDisablesPaging) {
  auto w = Open(1, 4);
  EXPECT_EQ(Setting().PPVisPag, 1);
  // 1, 2 and 4 choose the pages per view, 97 and 98 page back and forward; a single page leaves
  // none of them anything to do.
  for (int index : {1, 2, 4, 97, 98}) EXPECT_FALSE(w->Button(index)->isEnabled()) << index;
  for (int index : {0, 96, 99}) EXPECT_TRUE(w->Button(index)->isEnabled()) << index;
  EXPECT_TRUE(w->PagePicture(1)->isVisible());
  EXPECT_EQ(reads, 1);
}

TEST_F(PrintPreviewWindowTest, ThreePagesWithFourStored) {
  auto w = Open(3, 4);
  // Three pages do not fill a view of four, so the stored 4 drops to 2 and its button is disabled.
  EXPECT_EQ(Setting().PPVisPag, 2);
  EXPECT_FALSE(w->Button(4)->isEnabled());
  EXPECT_TRUE(w->Button(1)->isEnabled() && w->Button(2)->isEnabled() && w->Button(98)->isEnabled());
  EXPECT_FALSE(w->Button(97)->isEnabled());
  EXPECT_TRUE(w->PagePicture(1)->isVisible() && w->PagePicture(2)->isVisible());
  // Portrait pages stand side by side.
  EXPECT_LT(w->PagePicture(1)->geometry().right(), w->PagePicture(2)->geometry().left());
  // Paging moves by a whole view, from pages 1 and 2 to page 3; there is no page 4, so the second
  // picture hides.
  QTest::mouseClick(w->Button(98), Qt::LeftButton);
  EXPECT_EQ(w->FirstShownPage(), 3);
  EXPECT_TRUE(w->PagePicture(1)->isVisible());
  EXPECT_FALSE(w->PagePicture(2)->isVisible());
  EXPECT_FALSE(w->Button(98)->isEnabled());
  EXPECT_TRUE(w->Button(97)->isEnabled());
  // Changing the pages per view starts again at page 1; the current choice does nothing.
  const int before = reads;
  QTest::mouseClick(w->Button(2), Qt::LeftButton);
  EXPECT_EQ(reads, before);
  QTest::mouseClick(w->Button(1), Qt::LeftButton);
  EXPECT_EQ(w->FirstShownPage(), 1);
  EXPECT_EQ(Setting().PPVisPag, 1);
  EXPECT_FALSE(w->PagePicture(2)->isVisible());
}

TEST_F(PrintPreviewWindowTest, GlassFollowsThePointerWithoutReadingAgain) {
  auto w = Open(2, 2);
  const int after_layout = reads;  // the holder keeps page 2
  QWidget* page1 = w->PagePicture(1);
  w->PointerMoved(1, QPoint(40, 40));
  EXPECT_TRUE(w->Glass()->isVisible());
  // The layout read page 2 last, so the glass over page 1 costs one read; the moves after it reuse
  // that page.
  EXPECT_EQ(reads, after_layout + 1);
  for (int x = 41; x < 60; ++x) w->PointerMoved(1, QPoint(x, 50));
  EXPECT_EQ(reads, after_layout + 1);
  // At the corner the glass reaches past the picture.
  w->PointerMoved(1, QPoint(0, 0));
  EXPECT_LT(w->Glass()->x(), page1->x());
  // The band adds 225 twips (15 pixels) to the height.
  const int with_band = w->Glass()->height();
  // Control with the left button switches the caption band; the height is compared after another
  // move to the same point.
  w->PointerPressed(1, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(Setting().PPGlsBar);
  w->PointerMoved(1, QPoint(0, 0));
  EXPECT_EQ(w->Glass()->height(), with_band - 15);
  // Off the pages the glass hides; back at the same spot it shows again.
  QTest::mouseMove(w.get(), QPoint(2, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Sent directly to the window, so it is handled before the next check; (2, 2) lies outside the
  // page pictures.
  QApplication::sendEvent(w.get(), &move);
  EXPECT_FALSE(w->Glass()->isVisible());
  // The same point as before the glass hid: an unchanged position must not keep it hidden.
  w->PointerMoved(1, QPoint(0, 0));
  EXPECT_TRUE(w->Glass()->isVisible());
  // Clicks step the settings.
  w->PointerPressed(1, Qt::RightButton, Qt::NoModifier);
  // The magnification steps from 1 straight to 5, whereas the size below goes from 1 to 2.
  EXPECT_EQ(Setting().PPGlsMgn, 5);
  w->PointerPressed(1, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Setting().PPGlsSiz, 2);
}

TEST_F(PrintPreviewWindowTest, NoNewLayoutOnReturnFromADialog) {
  auto w = Open(3, 1);
  const int before = reads;
  Dialog().DialogClosed = true;
  // The flag holds for one activation: it is cleared here, and the pages stay as they are.
  w->Activate();
  EXPECT_FALSE(Dialog().DialogClosed);
  EXPECT_EQ(reads, before);
  w->Activate();  // an ordinary activation lays the pages out again
  // One page per view, so a new layout costs exactly one read.
  EXPECT_EQ(reads, before + 1);
}

TEST_F(PrintPreviewWindowTest, PrintAndCloseResults) {
  {
    auto w = Open(2, 1);
    QTest::mouseClick(w->Button(0), Qt::LeftButton);
    EXPECT_EQ(Dialog().DialogResult, -1);
    EXPECT_TRUE(Dialog().DialogClosed);
    EXPECT_FALSE(w->isVisible());
  }
  // Cleared so that the true left by the first window cannot satisfy the check on the second.
  Dialog().DialogClosed = false;
  auto w = Open(2, 1);
  QTest::mouseClick(w->Button(99), Qt::LeftButton);
  // The first window left -1, so this 0 must come from the close button.
  EXPECT_EQ(Dialog().DialogResult, 0);
  EXPECT_TRUE(Dialog().DialogClosed);
  EXPECT_FALSE(w->isVisible());
}

// Opening the window also writes the raised levels back to the settings, where the checks read
// them.
TEST_F(PrintPreviewWindowTest, StoredGlassLevelZeroIsReadAsOne) {
  Setting().PPGlsMgn = 0;
  Setting().PPGlsSiz = 0;
  auto w = Open(1, 1);
  EXPECT_EQ(Setting().PPGlsMgn, 1);
  EXPECT_EQ(Setting().PPGlsSiz, 1);
}

}  // namespace
