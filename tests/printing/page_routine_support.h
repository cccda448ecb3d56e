#pragma once
// What the palette, notes and print-run tests share: a chart of any number
// of colours, the messages shown, pictures that fail on demand and page
// images that cannot be saved.
#include <memory>
#include <vector>

#include "drawing/picture_surface_port.h"
#include "drawing/recording_surface.h"
#include "model/pattern_model.h"
#include "printing/print_run.h"
#include "printing/print_target.h"
#include "services/message_port.h"

class RecordingMessages : public MessagePort {
 public:
  std::vector<int> Shown;
  std::vector<int> Asked;
  int Answer = kAnswerNo;
  int ShowMessage(int code, ControlHandle) override {
    Shown.push_back(code);
    return 0;
  }
  int AskQuestion(int code, ControlHandle) override {
    Asked.push_back(code);
    return Answer;
  }
};

// A width x height chart of `colours` palette entries, the cells coloured
// 1, 2, ... column by column (entry 1 alone when there is one colour), each
// entry's swatch colour distinct.
PatternModel ChartWithColours(int colours, int width = 4, int height = 4);
// The fill colour of palette entry i in ChartWithColours.
Color SwatchColour(int i);

// A run of one page at 10 stitches per inch on A4 portrait paper (code 9),
// the preview picture given for the locator.
PrintRunRequest OnePageRequest(bool preview, const DrawingSurface* preview_picture);

// Hands pictures out through another port, failing (null) from call number
// `fail_from` on (1-based; 0 never).
class FailingPictures : public PictureSurfacePort {
 public:
  explicit FailingPictures(PictureSurfacePort& inner, int fail_from) : inner_(inner), fail_from_(fail_from) {}
  int Calls = 0;
  std::unique_ptr<DrawingSurface> CreatePicture(int w, int h, Color back) override {
    ++Calls;
    if (fail_from_ > 0 && Calls >= fail_from_) return nullptr;
    return inner_.CreatePicture(w, h, back);
  }

 private:
  PictureSurfacePort& inner_;
  int fail_from_;
};

// Page pictures on a recording surface that cannot be saved.
class UnsavablePageImages : public PageImagePort {
 public:
  int Saves = 0;
  std::unique_ptr<PrintTargetPort> CreatePageImage(float width_twips, float height_twips) override;
};
