// Keys the window system hands to a window while it is held wait, in the
// order typed, with their shortcuts, and go to the control with the keys
// once it is free and no dialog is open over it; a key typed while others
// wait comes after them; another window's keys never wait.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/widgets/waiting_keys.h"

namespace {

class WaitingKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(300, 300);
    auto* layout = new QVBoxLayout(&window_);
    list_ = new QListWidget(&window_);
    layout->addWidget(list_);
    for (int row = 0; row < 20; ++row) list_->addItem(QString::number(row));
    list_->setCurrentRow(0);
    auto* shortcut = new QAction(&window_);
    shortcut->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    window_.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, [this] { shortcut_row_ = list_->currentRow(); });
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    QApplication::setActiveWindow(&window_);
    list_->setFocus();
  }

  // A key as the window system hands it to the window.
  void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.windowHandle(), key, modifiers);
  }

  QWidget window_;
  QListWidget* list_ = nullptr;
  int shortcut_row_ = -1;
  bool held_ = false;
};

TEST_F(WaitingKeysTest, KeysTypedWhileTheWindowIsHeldAreHandedOverInOrderOnceItIsFree) {
  WaitingKeys keys(window_, [this] { return held_; });
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 1) << "a free window takes its keys at once";
  held_ = true;
  Type(Qt::Key_Down);
  Type(Qt::Key_Down);
  Type(Qt::Key_X, Qt::AltModifier);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 1);
  EXPECT_EQ(shortcut_row_, -1) << "the shortcut was taken while the window was held";
  EXPECT_EQ(keys.Waiting(), 10u);  // presses and releases, Alt's too
  keys.HandOver();
  EXPECT_EQ(list_->currentRow(), 1) << "handed over while the window is held";
  held_ = false;
  // Typed once the window is free, but while the others wait: after them.
  Type(Qt::Key_Up);
  EXPECT_EQ(list_->currentRow(), 1);
  keys.HandOver();
  EXPECT_EQ(keys.Waiting(), 0u);
  EXPECT_EQ(shortcut_row_, 3) << "the shortcut came out of order";
  EXPECT_EQ(list_->currentRow(), 3);
  Type(Qt::Key_Down);
  EXPECT_EQ(list_->currentRow(), 4);
}

TEST_F(WaitingKeysTest, NoKeyIsHandedOverUnderADialogNorHeldForAnotherWindow) {
  WaitingKeys keys(window_, [this] { return held_; });
  held_ = true;
  Type(Qt::Key_Down);
  held_ = false;
  QDialog dialog(&window_);
  QListWidget other(&dialog);
  other.addItem(QStringLiteral("a"));
  other.addItem(QStringLiteral("b"));
  other.setCurrentRow(0);
  bool looked = false;
  QTimer::singleShot(0, &dialog, [&] {
    keys.HandOver();
    EXPECT_EQ(list_->currentRow(), 0) << "a key was handed to the window under the dialog";
    other.setFocus();
    held_ = true;
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(other.currentRow(), 1) << "the dialog's key waited";
    held_ = false;
    looked = true;
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(looked);
  // The window active again, the keys back on its list.
  QApplication::setActiveWindow(&window_);
  list_->setFocus();
  keys.HandOver();
  EXPECT_EQ(list_->currentRow(), 1);
}

}  // namespace
