// Quick browsing on the real main window, offscreen: keys, a resize of the
// window and the heartbeat's ticks that queue up while a file is loaded and
// drawn are acted on once that load and its drawing have ended. No load or
// drawing of the preview starts inside another, and at the end the row
// highlighted, the file shown, the picture drawn and the commands enabled
// agree, however many row changes were waiting.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/embroidery/dst_writer.h"
#include "formats/embroidery/stitch_file_builders.h"
#include "formats/loader_ports.h"
#include "formats/pattern_file.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "mainwindow/file_list_popup.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "mainwindow/heartbeat_timer.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "run_hold_fixture.h"

namespace fs = std::filesystem;

namespace {

// A design of two threads (blue and green: no red a page line could be
// taken for), `width` units (0.05 mm) wide, so that the model tells which
// design was read.
void WriteDesign(const fs::path& path, int width) {
  ModelBuilder b;
  b.Embroidery(width, 120);
  b.AddColor(1, "CUS", "1", 0xC04020);
  b.AddColor(2, "CUS", "2", 0x20A040);
  for (int step = 0; step <= 24; ++step) b.Stitch(step * width / 24, step % 2 == 0 ? 0 : 120, step < 12 ? 1 : 2);
  std::ofstream(path, std::ios::binary) << EncodeDst(b.Build());
}

// A PES design that holds no stitch: the preview shows a page instead.
void WriteEmptyDesign(const fs::path& path) {
  std::ofstream(path, std::ios::binary) << PesTestFile("0060").Size(0, 0).Bytes();
}

// Stands between the loader and the window for its lifetime: every drawing
// the loader asks for goes on to the window, and one that starts while
// another is under way is counted.
class NestingWatch final : public LoaderWindowPort {
 public:
  explicit NestingWatch(LoaderWindowPort& window) : window_(window) { SetLoaderWindowPort(this); }
  ~NestingWatch() override { SetLoaderWindowPort(&window_); }
  NestingWatch(const NestingWatch&) = delete;
  NestingWatch& operator=(const NestingWatch&) = delete;
  int nested = 0;
  // The file of each drawing, in order.
  std::vector<std::string> drawn;

  void ShowLoadedPattern() override {
    Enter();
    window_.ShowLoadedPattern();
    --depth_;
  }
  void ShowInfoPage(int mode, int extra) override {
    Enter();
    window_.ShowInfoPage(mode, extra);
    --depth_;
  }
  void BuildPatternInfo() override { window_.BuildPatternInfo(); }
  void EnablePreview(bool enabled) override { window_.EnablePreview(enabled); }
  void ShowMemberList(const std::vector<MemberRow>& rows) override { window_.ShowMemberList(rows); }
  void SetMemberLabel(const std::string& text) override { window_.SetMemberLabel(text); }
  void ClearPreviewLabel() override { window_.ClearPreviewLabel(); }
  void SetPreviousFolderCaption(const std::string& caption) override { window_.SetPreviousFolderCaption(caption); }
  void ShowSelectionBeforeQuestion() override { window_.ShowSelectionBeforeQuestion(); }

 private:
  void Enter() {
    if (depth_ > 0) ++nested;
    drawn.push_back(fs::path(MainState().CurrentPatternPath).filename().string());
    ++depth_;
  }
  LoaderWindowPort& window_;
  int depth_ = 0;
};

// Pixels of a page's red line in the preview as drawn.
int RedPixels(MainForm& main) {
  const QImage& image = main.cD0Prv->Layers().DrawnImage();
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80) ++red;
    }
  }
  return red;
}

// Steps that run one turn of the event loop apart, each queued by the one
// before it, as events that keep arriving while the window is busy.
void QueueInTurns(QObject& receiver, std::vector<std::function<void()>> steps, std::size_t next = 0) {
  if (next >= steps.size()) return;
  QMetaObject::invokeMethod(
      &receiver,
      [&receiver, steps = std::move(steps), next]() mutable {
        steps[next]();
        QueueInTurns(receiver, std::move(steps), next + 1);
      },
      Qt::QueuedConnection);
}

void QueueKey(QWidget& list, Qt::Key key) {
  QCoreApplication::postEvent(&list, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QCoreApplication::postEvent(&list, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The heartbeat's ticks, enough for the layout a size change asks for.
void AddTicks(MainForm& main, std::vector<std::function<void()>>& steps) {
  for (int tick = 0; tick < 14; ++tick) steps.push_back([&main] { RunHeartbeatTick(main.ThumbnailView()); });
}

class QuickBrowsingTest : public RunHoldFormTest {
 protected:
  void TearDown() override {
    SetLoaderWindowPort(nullptr);
    PatternReadTestSeams() = PatternReadSeams{};
    RunHoldFormTest::TearDown();
  }

  // The window over the folder, its first row shown.
  void Browse(MainForm& main, const fs::path& folder) {
    SetBusyPort(&busy_);  // the program's own: its waits and redraw switch
    Start(main);
    main.ShowFolder(folder.string());
    TurnEventLoop();
    main.cD0Fil->setFocus();
  }

  // The row highlighted names the file read, the preview shows that file's
  // picture (its design, or its page) and the commands a design enables
  // are enabled exactly when a design is shown.
  static void ExpectRowShown(MainForm& main, const fs::path& folder, int row, int design_width) {
    ASSERT_GE(main.cD0Fil->currentRow(), 0);
    const std::string highlighted = main.cD0Fil->Name(main.cD0Fil->currentRow());
    EXPECT_EQ(main.cD0Fil->currentRow(), row) << highlighted;
    EXPECT_EQ(MainState().CurrentPatternPath, (folder / highlighted).string());
    const bool design = design_width > 0;
    EXPECT_EQ(MainState().PatternDisplayed, design) << highlighted;
    if (design) {
      EXPECT_EQ(Pattern().PatternWidth, design_width / 2) << highlighted;  // in 0.1 mm
    }
    EXPECT_EQ(RedPixels(main) > 0, !design) << highlighted << ": the picture is not the file's";
    for (int command : {2, 4, 9}) {
      EXPECT_EQ(main.cBtn[static_cast<std::size_t>(command)]->isEnabled(), design) << highlighted << ", " << command;
    }
  }
};

// A page and a design, each shown while a second selection, a resize of
// the window and the layout it brings wait in the event queue: they come
// after the drawing, which never draws on a picture the window replaced
// meanwhile.
TEST_F(QuickBrowsingTest, PageAndDesignAreDrawnWholeWhileEventsQueue) {
  const fs::path folder = temp_.Path() / "designs";
  fs::create_directories(folder);
  WriteDesign(folder / "a design.dst", 480);
  WriteDesign(folder / "b design.dst", 360);
  WriteEmptyDesign(folder / "nothing.pes");
  const int widths[] = {480, 360, 0};

  struct Case {
    const char* name;
    int before;   // the row shown before
    int first;    // the row chosen, whose file is drawn
    Qt::Key key;  // the key that waits meanwhile
  };
  const Case cases[] = {{"page, then Up to a design", 0, 2, Qt::Key_Up},
                        {"design, then Down to another", 2, 0, Qt::Key_Down},
                        {"design, then Down to the page", 0, 1, Qt::Key_Down}};
  MainForm main;
  Browse(main, folder);
  ASSERT_EQ(main.cD0Fil->count(), 3);
  NestingWatch watch(main);
  int resizes = 0;
  for (const Case& c : cases) {
    // The key comes this many turns of events after the resize: a drawing
    // holds its picture across some turn or other.
    for (int key_turn = 0; key_turn <= 3; ++key_turn) {
      SCOPED_TRACE(std::string(c.name) + ", key after " + std::to_string(key_turn) + " turns");
      main.cD0Fil->setCurrentRow(c.before);
      TurnEventLoop();

      std::vector<std::function<void()>> steps;
      const int change = ++resizes % 2 == 0 ? 60 : -60;  // smaller, then back
      const auto resize = [&main, change] { main.resize(main.width() + change, main.height() + change); };
      const auto key = [&main, k = c.key] { QTest::keyClick(main.cD0Fil, k); };
      steps.push_back(resize);
      for (int turn = 1; turn < key_turn; ++turn) steps.push_back([] {});
      if (key_turn == 0) {
        steps.back() = [resize, key] {
          resize();
          key();
        };
      } else {
        steps.push_back(key);
      }
      AddTicks(main, steps);
      watch.nested = 0;
      QueueInTurns(main, std::move(steps));
      main.cD0Fil->setCurrentRow(c.first);
      TurnEventLoop();

      EXPECT_EQ(watch.nested, 0) << "a file was loaded and drawn inside the drawing of another";
      const int last = c.first + (c.key == Qt::Key_Down ? 1 : -1);
      ExpectRowShown(main, folder, last, widths[last]);
    }
  }
}

// Two and five Down presses waiting before the first of their loads has
// ended, over designs and pages in turn: each row is loaded after the one
// before has been drawn, and the last one pressed is the one shown.
TEST_F(QuickBrowsingTest, RowChangesQueuedBeforeTheFirstLoadEndsEndOnTheLastRow) {
  const fs::path folder = temp_.Path() / "mixed";
  fs::create_directories(folder);
  // Rows in turn a design (even rows, each its own width) and a page.
  std::vector<int> widths;
  for (int row = 0; row < 7; ++row) {
    const std::string name = std::string(1, static_cast<char>('a' + row)) + (row % 2 == 0 ? " design.dst" : " empty.pes");
    if (row % 2 == 0) {
      widths.push_back(200 + 40 * row);
      WriteDesign(folder / name, widths.back());
    } else {
      widths.push_back(0);
      WriteEmptyDesign(folder / name);
    }
  }
  MainForm main;
  Browse(main, folder);
  ASSERT_EQ(main.cD0Fil->count(), 7);
  NestingWatch watch(main);
  for (int presses : {2, 5}) {
    SCOPED_TRACE(std::to_string(presses) + " presses");
    main.cD0Fil->setCurrentRow(0);
    TurnEventLoop();
    watch.nested = 0;
    watch.drawn.clear();
    for (int press = 0; press < presses; ++press) QueueKey(*main.cD0Fil, Qt::Key_Down);
    TurnEventLoop();

    EXPECT_EQ(watch.nested, 0) << "a file was loaded and drawn inside the drawing of another";
    // Each row the keys passed was read and drawn once, in order: none was
    // read over by the load of the next.
    std::vector<std::string> passed;
    for (int row = 1; row <= presses; ++row) passed.push_back(main.cD0Fil->Name(row));
    EXPECT_EQ(watch.drawn, passed);
    ExpectRowShown(main, folder, presses, widths[static_cast<std::size_t>(presses)]);
  }
}

// A clock that runs fast: each look comes 0.2 s after the one before, so
// that a read of a few thousand lines takes over half a second.
ProgressClock::TimePoint slow_read_clock;
ProgressClock::TimePoint SlowReadClock() { return slow_read_clock += std::chrono::milliseconds(200); }

// A quilting text with a point and then notes: a probe reads on through the
// notes for a second point, long enough to show its progress.
void WriteSlowText(const fs::path& path) {
  std::ofstream text(path, std::ios::binary);
  text << "1.000 1.000\r\n";
  for (int line = 0; line < 3000; ++line) text << "\"a note\r\n";
}

// A read that only probes a file (the versions column, the look at a file
// beside a design that a rename takes along) shows its progress and takes no
// key meanwhile: the key waits until the command has ended, and the rename
// renames the design shown when it was chosen.
TEST_F(QuickBrowsingTest, AKeyDuringASlowProbeWaitsUntilTheCommandHasEnded) {
  const fs::path folder = temp_.Path() / "probed";
  fs::create_directories(folder);
  WriteDesign(folder / "a tulip.dst", 440);
  WriteDesign(folder / "b rose.dst", 300);
  WriteSlowText(folder / "b rose.txt");
  struct Case {
    const char* name;
    std::function<void(MainForm&)> command;
    const char* rose;  // the shown design's name afterwards
  };
  const Case cases[] = {
      {"the versions column", [](MainForm& main) { main.ShowVersionsColumn(true); }, "b rose.dst"},
      {"a rename", [](MainForm& main) { RenameEntryClick(main, kRenameUpperCase); }, "B ROSE.DST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm main;
    Browse(main, folder);
    main.cD0Fil->setCurrentRow(1);
    TurnEventLoop();
    ASSERT_EQ(MainState().CurrentPatternPath, (folder / "b rose.dst").string());
    NestingWatch watch(main);
    PatternReadTestSeams().Clock = SlowReadClock;
    QueueKey(*main.cD0Fil, Qt::Key_Up);
    c.command(main);
    EXPECT_TRUE(watch.drawn.empty()) << "a file was loaded while the command ran: " << watch.drawn.front();
    TurnEventLoop();
    PatternReadTestSeams() = PatternReadSeams{};

    EXPECT_TRUE(fs::exists(folder / c.rose));
    EXPECT_TRUE(fs::exists(folder / "a tulip.dst")) << "the rename renamed another file";
    EXPECT_EQ(watch.drawn, std::vector<std::string>{"a tulip.dst"});
    ExpectRowShown(main, folder, 0, 440);
    main.close();
    if (fs::exists(folder / "B ROSE.DST")) fs::rename(folder / "B ROSE.DST", folder / "b rose.dst");
  }
}

// Keys pressed while the window changes to another folder wait until that
// folder is listed and its first file shown, then move on from there: none
// is taken in the middle of the change, so none is lost and no file is read
// twice.
TEST_F(QuickBrowsingTest, KeysPressedDuringAFolderChangeMoveOnInTheNewFolder) {
  const fs::path before = temp_.Path() / "before";
  const fs::path after = temp_.Path() / "after";
  fs::create_directories(before);
  fs::create_directories(after);
  WriteDesign(before / "old design.dst", 300);
  const int widths[] = {200, 0, 440, 0};
  WriteDesign(after / "a design.dst", widths[0]);
  WriteEmptyDesign(after / "b empty.pes");
  WriteDesign(after / "c design.dst", widths[2]);
  WriteEmptyDesign(after / "d empty.pes");
  for (int presses : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(presses) + " presses");
    MainForm main;
    Browse(main, before);
    NestingWatch watch(main);
    for (int press = 0; press < presses; ++press) QueueKey(*main.cD0Fil, Qt::Key_Down);
    main.ShowFolder(after.string());
    TurnEventLoop();

    EXPECT_EQ(watch.nested, 0) << "a file was loaded and drawn inside the drawing of another";
    std::vector<std::string> passed;
    for (int row = 0; row <= presses; ++row) passed.push_back(main.cD0Fil->Name(row));
    EXPECT_EQ(watch.drawn, passed);
    ExpectRowShown(main, after, presses, widths[presses]);
  }
}

}  // namespace
