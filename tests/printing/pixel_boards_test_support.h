#pragma once
// What the board page tests share: a pixel board pattern built in code, a
// page-image run on a fake A4 printer (11906 x 16838 twips, 15 twips per
// pixel) whose pages are recording surfaces, pictures recorded, messages
// recorded, and language texts that echo their keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/recording_picture_port.h"
#include "print_test_support.h"
#include "printing/pixel_boards_colours.h"
#include "printing/print_target.h"
#include "services/message_port.h"

class RecordingBoardMessages : public MessagePort {
 public:
  std::vector<int> Shown;
  int ShowMessage(int code, ControlHandle) override {
    Shown.push_back(code);
    return 0;
  }
  int AskQuestion(int, ControlHandle) override { return 0; }
};

// One page of a recorded page-image run.
struct RecordedBoardPage {
  std::unique_ptr<RecordingSurface> Surface;
  struct Copy {
    PixelRect From;
    PixelRect To;
    float SourceWidth = 0;  // twips of the copied picture
    float SourceHeight = 0;
  };
  std::vector<Copy> Copies;
  std::vector<std::string> SavedAs;
};

// Page pictures recorded page by page; a new page or a save can be made to fail.
class RecordingPageImages : public PageImagePort {
 public:
  std::vector<RecordedBoardPage> Pages;
  bool FailNewPage = false;
  bool FailSave = false;
  std::unique_ptr<PrintTargetPort> CreatePageImage(float width_twips, float height_twips) override;
  void AddPage(float width, float height);
};

class BoardPagesTest : public PrintingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a family-26 pattern: colour(x, y) gives each cell's palette index
  // (0 empty); palette entry i has floss number numbers[i - 1].
  void Load(int width, int height, const std::function<int(int, int)>& colour,
            const std::vector<std::string>& numbers);
  // Opens a page-image run on the fake A4 printer (landscape on request).
  void Open(bool landscape = false);
  // The pictures copied onto the pages, in order, with the page they went to.
  int CopyCount() const;
  // Texts printed on a picture.
  static std::vector<RecordedOp> PictureTexts(const RecordingPicturePort::Picture& picture);
  static std::vector<RecordedOp> OpsOf(const std::vector<RecordedOp>& ops, SurfaceOp kind);

  RecordingPicturePort pictures_;
  RecordingPageImages pages_;
  RecordingBoardMessages messages_;
  PatternModel saved_pattern_;
  PixelBoardState saved_boards_;
};
