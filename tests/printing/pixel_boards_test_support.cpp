/*
 * Runs the printing code's page-image path against in-memory recordings, so board pages can be
 * checked without a printer or picture files. SetUp installs the recording ports and selects page
 * images, Load fills the shared pattern, and Open begins the run. The target handed out by
 * CreatePageImage writes its pages, copies and save paths back into the fixture's pages_, where a
 * test reads them. Pattern and PixelBoards are program-wide state, so SetUp keeps their old values
 * and TearDown puts them back.
 */
#include "pixel_boards_test_support.h"

#include "kit/model_builder.h"
#include "printing/printer_backend.h"

namespace {

class RecordingPageTarget : public PrintTargetPort {
 public:
  RecordingPageTarget(RecordingPageImages& port, float width, float height)
      : port_(port), width_(width), height_(height) {
    // The first page exists as soon as the target does, so Surface and StretchCopy can use
    // Pages.back() before NewPage is called.
    port_.AddPage(width, height);
  }
  float PageWidthTwips() const override { return width_; }
  float PageHeightTwips() const override { return height_; }
  float TwipsPerPixelX() const override { return kPageImageTwipsPerPixel; }
  float TwipsPerPixelY() const override { return kPageImageTwipsPerPixel; }
  DrawingSurface& Surface() override { return *port_.Pages.back().Surface; }
  void StretchCopy(const DrawingSurface& source, const PixelRect& from, const PixelRect& to) override {
    port_.Pages.back().Copies.push_back({from, to, source.Width(), source.Height()});
  }
  bool NewPage() override {
    // A refused page is not added, so further drawing would still land on the previous page.
    if (port_.FailNewPage) return false;
    port_.AddPage(width_, height_);
    return true;
  }
  bool Save(const std::string& path) override {
    // The path is recorded before the result is decided, so a save made to fail still shows up in
    // SavedAs.
    port_.Pages.back().SavedAs.push_back(path);
    return !port_.FailSave;
  }
  bool End() override { return true; }
  void Cancel() override {}

 private:
  RecordingPageImages& port_;
  float width_;
  float height_;
};

}  // namespace

std::unique_ptr<PrintTargetPort> RecordingPageImages::CreatePageImage(float width_twips, float height_twips) {
  // Clearing must come before the target is made, because its constructor adds the first page.
  // FailNewPage and FailSave keep their values.
  Pages.clear();
  return std::make_unique<RecordingPageTarget>(*this, width_twips, height_twips);
}

void RecordingPageImages::AddPage(float width, float height) {
  RecordedBoardPage page;
  page.Surface = std::make_unique<RecordingSurface>(width, height, kPageImageTwipsPerPixel);
  Pages.push_back(std::move(page));
}

void BoardPagesTest::SetUp() {
  PrintingTest::SetUp();
  saved_pattern_ = Pattern();
  saved_boards_ = PixelBoards();
  PixelBoards() = PixelBoardState{};
  AddA4Printer();
  SetPageImagePort(&pages_);
  SetMessagePort(&messages_);
  Languages().LanguageTexts = ParseLanguageFile(
      "5004\nupright\n5005\nwide\n5018\nPrinting %1\n501A\nPreparing %1\n5031\nColour\n5032\nCells\n"
      "5033\nUnits\n5034\nBoards\n5035\nBoard %1\n5036\nwww\n7336\nPage %1\n");
  MainState().TwipsPerPixelX = 15;
  MainState().TwipsPerPixelY = 15;
  MainState().FlossFolder = (folder_.Path() / "Floss").string();
  MainState().CurrentPatternPath = "/patterns/Roses.phd";
  Setting().PrintFlags = 0x03;
  PrintPage().PrintToPageImages = true;
  PrintPage().PageCounter = 1;
}

void BoardPagesTest::TearDown() {
  // The run is cancelled while the ports are still installed, since a target holds a reference to
  // pages_.
  CancelPrintTarget();
  SetMessagePort(nullptr);
  SetPageImagePort(nullptr);
  Pattern() = saved_pattern_;
  PixelBoards() = saved_boards_;
  PrintingTest::TearDown();
}

void BoardPagesTest::Load(int width, int height, const std::function<int(int, int)>& colour,
                          const std::vector<std::string>& numbers) {
  ModelBuilder b;
  b.Chart(width, height);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    // Palette entries count from 1, as 0 means an empty cell. The colour repeats the index in
    // three bytes: entry 2 gets 0x020202.
    b.AddColor(index, "PixelHobby", numbers[i], static_cast<Color>(0x010101 * index));
  }
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y)
      if (const int c = colour(x, y); c != 0) b.Full(x, y, c);
  Pattern() = b.Build();
  // Set after Build, whose result replaces the whole pattern.
  Pattern().LoadedFormatFamily = 26;
}

void BoardPagesTest::Open(bool landscape) {
  if (landscape) printers_.Printers.back().Orientation = kLandscape;
  ASSERT_TRUE(BeginPrintTarget(0, 0));
}

int BoardPagesTest::CopyCount() const {
  int count = 0;
  for (const RecordedBoardPage& page : pages_.Pages) count += static_cast<int>(page.Copies.size());
  return count;
}

std::vector<RecordedOp> BoardPagesTest::PictureTexts(const RecordingPicturePort::Picture& picture) {
  return OpsOf(picture.Ops, SurfaceOp::kText);
}

std::vector<RecordedOp> BoardPagesTest::OpsOf(const std::vector<RecordedOp>& ops, SurfaceOp kind) {
  std::vector<RecordedOp> found;
  for (const RecordedOp& op : ops)
    if (op.Op == kind) found.push_back(op);
  return found;
}
