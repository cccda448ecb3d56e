// The exact lines each drawing operation writes into the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "pdf_test_support.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_path_graphics.h"

namespace {

using pdf::kClosePath;
using pdf::kFill;
using pdf::kStroke;
using Draw = std::function<void(PdfDocument&)>;

// One drawing and the whole content stream it must leave, line ends included. `what` only names
// the row in a failure message. Empty `lines` means that the call wrote nothing and did not fail
// either.
struct LineCase {
  const char* what;
  Draw draw;
  std::string lines;
};

// Compares complete streams, so the order of operators, the blanks and the rounding to three
// decimals are all fixed: 128/255 = 0.50196 is written 0.502, and 1 mm = 72/25.4 = 2.8346 points
// is written 2.835. Lengths follow the scale mode, but the miter limit is a ratio and stays as
// given.
TEST(PdfPathGraphics, ExactLines) {
  // Corners are Bézier curves whose handles are 0.55 of the radius: radius 20 gives 11, so the cut
  // rectangle's curve starts at 80 with its handle at 91. An arc takes points from the start angle
  // while the end is not passed: 0 to 90 by 40 gives 0, 40 and 80, and nothing at 90. The ratio
  // scales the vertical radius: in the pie 0.5 x 100 + 10 = 60. With the start beyond the end no
  // point is taken, and only the move to the centre remains, plus the line back to it for a pie.
  const LineCase cases[] = {
      {"stroke 0 black", [](PdfDocument& d) { pdf::SetColorStroke(d, 0); }, "0 G\r\n"},
      {"stroke -255 white", [](PdfDocument& d) { pdf::SetColorStroke(d, -255); }, "1 G\r\n"},
      {"fill -128 grey", [](PdfDocument& d) { pdf::SetColorFill(d, -128); }, "0.502 g\r\n"},
      {"fill 255 red", [](PdfDocument& d) { pdf::SetColorFill(d, 255); }, "1 0 0 rg\r\n"},
      {"fill white", [](PdfDocument& d) { pdf::SetColorFill(d, 0xFFFFFF); }, "1 1 1 rg\r\n"},
      {"stroke 128 x 65536", [](PdfDocument& d) { pdf::SetColorStroke(d, 128 * 65536); }, "0 0 0.502 RG\r\n"},
      {"fourth byte ignored", [](PdfDocument& d) { pdf::SetColorStroke(d, 0x7F00FF00); }, "0 1 0 RG\r\n"},
      {"solid dash", [](PdfDocument& d) { pdf::SetDash(d, 0, 0); }, "[ ] 0 d\r\n"},
      {"dash 2 gap 0", [](PdfDocument& d) { pdf::SetDash(d, 2, 0); }, "[2 0] 0 d\r\n"},
      {"dash in mm", [](PdfDocument& d) { d.SetScaleMode(2), pdf::SetDash(d, 1, 2); }, "[2.835 5.669] 0 d\r\n"},
      {"line width", [](PdfDocument& d) { pdf::SetLineWidth(d, 0.5f); }, "0.5 w\r\n"},
      {"line width in inches", [](PdfDocument& d) { d.SetScaleMode(1), pdf::SetLineWidth(d, 0.5f); }, "36 w\r\n"},
      {"caps 0-2", [](PdfDocument& d) { pdf::SetLineCap(d, 0), pdf::SetLineCap(d, 2); }, "0 J\r\n2 J\r\n"},
      {"cap 3 and -1 silent", [](PdfDocument& d) { pdf::SetLineCap(d, 3), pdf::SetLineCap(d, -1); }, ""},
      {"joins", [](PdfDocument& d) { pdf::SetLineJoin(d, 1), pdf::SetLineJoin(d, 3); }, "1 j\r\n"},
      {"miter 0.5 silent", [](PdfDocument& d) { pdf::SetMiterLimit(d, 0.5f); }, ""},
      {"miter not converted", [](PdfDocument& d) { d.SetScaleMode(1), pdf::SetMiterLimit(d, 1); }, "1 M\r\n"},
      {"move", [](PdfDocument& d) { pdf::MoveTo(d, 10, 20.25f); }, "10 20.25 m\r\n"},
      {"curve", [](PdfDocument& d) { pdf::Curve(d, 1, 2, 3, 4, 5, 6, 0); }, "1 2 3 4 5 6 c\r\n"},
      {"negative rounds to -0", [](PdfDocument& d) { pdf::MoveTo(d, -0.0002f, 0); }, "-0 0 m\r\n"},
      {"rectangle", [](PdfDocument& d) { pdf::Rectangle(d, 10, 20, 30, 40, kFill, 0); },
       "n\r\n10 20 30 40 re\r\nf\r\n"},
      {"rectangle in cm", [](PdfDocument& d) { d.SetScaleMode(3), pdf::Rectangle(d, 1, 2, 3, 4, kStroke, -1); },
       "n\r\n28.346 56.693 85.039 113.386 re\r\nS\r\n"},
      // Radius 10 on a 100 x 40 rectangle: d = 5.5.
      {"rounded rectangle", [](PdfDocument& d) { pdf::Rectangle(d, 0, 0, 100, 40, kStroke, 10); },
       "n\r\n10 0 m\r\n90 0 l\r\n95.5 0 100 4.5 100 10 c\r\n100 30 l\r\n100 35.5 95.5 40 90 40 c\r\n"
       "10 40 l\r\n4.5 40 0 35.5 0 30 c\r\n0 10 l\r\n0 4.5 4.5 0 10 0 c\r\nS\r\n"},
      // Radius 50 cut to half the height, 20: the short sides become half circles.
      {"radius cut", [](PdfDocument& d) { pdf::Rectangle(d, 0, 0, 100, 40, kFill, 50); },
       "n\r\n20 0 m\r\n80 0 l\r\n91 0 100 9 100 20 c\r\n100 20 l\r\n100 31 91 40 80 40 c\r\n"
       "20 40 l\r\n9 40 0 31 0 20 c\r\n0 20 l\r\n0 9 9 0 20 0 c\r\nf\r\n"},
      {"circle", [](PdfDocument& d) { pdf::DrawCircle(d, 100, 100, 20, kFill | kStroke); },
       "100 80 m\r\n111 80 120 89 120 100 c\r\n120 111 111 120 100 120 c\r\n"
       "89 120 80 111 80 100 c\r\n80 89 89 80 100 80 c\r\nB\r\n"},
      // Points at 0, 30, 60 and 90 degrees of a circle of radius 100.
      {"arc 0-90 by 30", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 100, 0, 90, 1, false, 0, 30, kStroke); },
       "n\r\n0 0 m\r\n100 0 m\r\n100 0 l\r\n86.603 50 l\r\n50 86.603 l\r\n0 100 l\r\nS\r\n"},
      {"arc 0-90 by 40", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 100, 0, 90, 1, false, 0, 40, kStroke); },
       "n\r\n0 0 m\r\n100 0 m\r\n100 0 l\r\n76.604 64.279 l\r\n17.365 98.481 l\r\nS\r\n"},
      {"pie", [](PdfDocument& d) { pdf::Arc(d, 10, 10, 100, 0, 90, 0.5f, true, 0, 90, kStroke | kClosePath); },
       "n\r\n10 10 m\r\n110 10 l\r\n10 60 l\r\n10 10 l\r\nh\r\nS\r\n"},
      {"filled arc is a pie", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 10, 0, 90, 1, false, 0, 90, kFill); },
       "n\r\n0 0 m\r\n10 0 l\r\n0 10 l\r\n0 0 l\r\nf\r\n"},
      {"turned by 90", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 10, 0, 0, 1, false, 90, 1, 0); },
       "n\r\n0 0 m\r\n0 10 m\r\n0 10 l\r\n"},
      {"negative step", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 10, 90, 0, 1, false, 0, -90, 0); },
       "n\r\n0 0 m\r\n0 10 m\r\n0 10 l\r\n10 0 l\r\n"},
      {"start beyond end", [](PdfDocument& d) { pdf::Arc(d, 5, 5, 10, 100, 90, 1, false, 0, 5, kStroke); },
       "n\r\n5 5 m\r\nS\r\n"},
      {"start beyond end, pie", [](PdfDocument& d) { pdf::Arc(d, 5, 5, 10, 100, 90, 1, true, 0, 5, kStroke); },
       "n\r\n5 5 m\r\n5 5 l\r\nS\r\n"},
  };
  // Each row gets a document of its own from PageLines, so no colour, dash or scale mode carries
  // over to the next. EXPECT lets the remaining rows run after a failure.
  for (const LineCase& c : cases) EXPECT_EQ(PageLines(c.draw), c.lines) << c.what;
}

// The options are bits: 1 strokes, 2 closes the path, 4 fills.
TEST(PdfPathGraphics, PaintingOptions) {
  // Options 6 write a plain "f", since filling closes open subpaths by itself; 7 needs "b" so that
  // the stroke is closed too. Bits above 4 are ignored: 9 acts as 1, and -1, with all bits set,
  // acts as 7.
  const std::pair<std::int32_t, std::string> cases[] = {
      {0, ""},        {1, "S\r\n"}, {2, "h\r\n"}, {3, "h\r\nS\r\n"}, {4, "f\r\n"},
      {5, "B\r\n"},   {6, "f\r\n"}, {7, "b\r\n"}, {8 + 1, "S\r\n"},  {-1, "b\r\n"}};
  // The option is copied into a capture of its own because C++17 does not let a lambda capture a
  // structured binding by name.
  for (const auto& [options, paint] : cases)
    EXPECT_EQ(PageLines([o = options](PdfDocument& d) { pdf::LineTo(d, 1, 2, o); }), "1 2 l\r\n" + paint) << options;
}

// A refused argument is fatal to the whole document: the call throws, the state becomes failed and
// the file begun on disk disappears.
TEST(PdfPathGraphics, Refusals) {
  // NaN has its own rows because each ordered comparison with it is false, so a plain "less than
  // 0" test lets it through. The large arcs concern float steps: near 1e9 neighbouring floats are
  // 64 apart, so adding 1 changes nothing, and from 16777000 steps of 1 stick at 16777216, where
  // 16777217 has no float. From 0 to 100000 by 1 there are 100,001 points, one more than is
  // accepted.
  const std::pair<const char*, Draw> cases[] = {
      {"colour below -255", [](PdfDocument& d) { pdf::SetColorStroke(d, -256); }},
      {"fill below -255", [](PdfDocument& d) { pdf::SetColorFill(d, INT32_MIN); }},
      {"negative width", [](PdfDocument& d) { pdf::SetLineWidth(d, -0.1f); }},
      {"negative dash", [](PdfDocument& d) { pdf::SetDash(d, -1, 2); }},
      {"negative gap", [](PdfDocument& d) { pdf::SetDash(d, 1, -2); }},
      {"NaN miter", [](PdfDocument& d) { pdf::SetMiterLimit(d, std::nanf("")); }},
      {"NaN radius", [](PdfDocument& d) { pdf::Rectangle(d, 0, 0, 1, 1, 1, std::nanf("")); }},
      {"arc step 0", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, 90, 1, false, 0, 0, 1); }},
      {"arc step 1 from 1e9", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 1e9f, 2e9f, 1, false, 0, 1, 1); }},
      {"arc stuck on the way", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 16777000, 16777300, 1, false, 0, 1, 1); }},
      {"arc of 10^7 steps", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, 1e7f, 1, false, 0, 1, 1); }},
      {"arc of 100,001 points", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, 100000, 1, false, 0, 1, 1); }},
      {"arc NaN rotation", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, 90, 1, false, std::nanf(""), 1, 1); }},
      {"arc infinite end", [](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, INFINITY, 1, false, 0, 1, 1); }},
  };
  for (const auto& [what, draw] : cases) {
    // A new folder and document for each row, as a failed document cannot serve the next one.
    const TempFolder folder;
    PdfDocument d;
    d.InitPDFFile(folder.File("a.pdf"));
    d.BeginPage();
    // Only the drawing stands inside the check; an exception from the start of the file or page
    // would fail the test instead of passing for the refusal.
    EXPECT_THROW(draw(d), PdfError) << what;
    EXPECT_EQ(d.Objects().State(), PdfState::kFailed) << what;
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.pdf"))) << what;
  }
}

// The accepted side of the limit whose refused side is the 100,001 point row above: 0 to 99999 by
// 1 includes both ends and makes 100,000 points.
TEST(PdfPathGraphics, ArcOfTheMostPointsIsDrawn) {
  const std::string lines =
      PageLines([](PdfDocument& d) { pdf::Arc(d, 0, 0, 1, 0, 99999, 1, false, 0, 1, kStroke); });
  // The move to the centre and to the first point, 100,000 lines, "n" and "S".
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 100004);
}

}  // namespace
