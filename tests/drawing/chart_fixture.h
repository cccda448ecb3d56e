#pragma once
// Shared set-up of the chart drawing tests: program-wide state back to its
// start, recognisable display colours, and helpers to read recorded ops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/chart_drawing.h"
#include "drawing/drawing_primitives.h"
#include "drawing/recording_surface.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/busy_port.h"
#include "services/settings.h"

// Records what the drawing asks of the window.
class FakeBusyPort : public BusyPort {
 public:
  void ShowBusyCursor(bool on) override { calls.push_back(on ? "busy" : "idle"); }
  void WaitSeconds(float) override {}
  void SetRedraw(ControlHandle, bool on) override { calls.push_back(on ? "redraw on" : "redraw off"); }
  std::vector<std::string> calls;
};

class ChartTest : public ::testing::Test {
 public:
  void SetUp() override {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    MainState().PreviewLayerPaths = {"work/Prv1.bmp", "work/Prv2.bmp", "work/Prv3.bmp", "work/Prv4.bmp"};
    PrintPage() = PrintPageState{};
    ExportRun() = ExportRunState{};
    ChartDrawing() = ChartDrawState{};
    Primitives() = PrimitiveState{};
    SetBusyPort(&busy_);
  }
  void TearDown() override { SetBusyPort(nullptr); }

  // Display colours: fill 0x0100 * i, symbol 0x30000 + i, symbol edge
  // 0x40000 + i, light edge 0x50000 + i, dark edge 0x60000 + i.
  static void Colour(ModelBuilder& b, int i) {
    b.AddColor(i, "DMC", std::to_string(i), 0x010101 * i);
    b.Symbol(i, 64 + i, "Arial");
    PaletteEntry& e = b.Model().Palette.at(static_cast<std::size_t>(i));
    e.FillColor = 0x0100 * i;
    e.BlendFillColor = 0x20000 + i;
    e.SymbolColor = 0x30000 + i;
    e.SymbolEdgeColor = 0x40000 + i;
    e.LightEdgeColor = 0x50000 + i;
    e.DarkEdgeColor = 0x60000 + i;
  }
  static ModelBuilder ChartOf(int width, int height, int colours = 3) {
    ModelBuilder b;
    b.Chart(width, height);
    for (int i = 1; i <= colours; ++i) Colour(b, i);
    return b;
  }

  static std::vector<RecordedOp> OpsOf(const RecordingSurface& s, SurfaceOp op) {
    std::vector<RecordedOp> out;
    for (const RecordedOp& r : s.Ops())
      if (r.Op == op) out.push_back(r);
    return out;
  }
  static std::vector<std::string> Saves(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const RecordedOp& r : OpsOf(s, SurfaceOp::kSave)) out.push_back(r.Text);
    return out;
  }
  static void SetRenderMode(int mode) { Setting().RenderMode[0] = static_cast<std::int16_t>(mode); }

 protected:
  FakeBusyPort busy_;
};
