/*
 * Turns drawing calls into PDF path and graphics-state operators on the open page or form. The
 * public operations go through Draw, which enters Run, requires an open stream, lets the operation
 * build its lines in a PathLines and writes them in one piece. Lengths and coordinates are
 * converted from the document's unit to points as they are appended. The path itself lives in the
 * content stream, not here: MoveTo, LineTo and Curve extend it across calls until an option passed
 * to Paint strokes or fills it.
 */
#include "printing/pdf/pdf_path_graphics.h"

#include <cmath>
#include <string>

#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_values.h"

namespace pdf {
namespace {

// Times the radius, this is how far a control point lies from the end of its quarter along the
// tangent: 5.5 for a radius of 10.
constexpr float kCurveFactor = 0.55f;  // control points of a quarter circle

// The lines of one operation, written only once all of them are made. The
// numbers are appended in place: documents hold millions of them.
class PathLines {
 public:
  // Borrows the service's one line buffer and empties it, so two PathLines on the same service
  // must not be alive together.
  explicit PathLines(PdfObjectService& objects) : objects_(objects), text_(objects.EmptyLineBuffer()) {}

  void Line(std::string_view line) { PdfObjectService::AddLine(text_, line); }
  void Move(float x, float y) {
    Point(x, y);
    text_ += " m\r\n";
  }
  void LineTo(float x, float y) {
    Point(x, y);
    text_ += " l\r\n";
  }
  void Curve(float x1, float y1, float x2, float y2, float x3, float y3) {
    Point(x1, y1);
    text_ += ' ';
    Point(x2, y2);
    text_ += ' ';
    Point(x3, y3);
    text_ += " c\r\n";
  }
  void Paint(std::int32_t options) {
    // Only the low three bits count: 1 strokes, 2 closes and 4 fills, and sums combine them.
    // Filling closes open subpaths by itself, so 4 and 6 are alike. With 0 nothing is painted and
    // the path stays open for the next call.
    switch (options & 7) {
      case 7: Line("b"); break;
      case 5: Line("B"); break;
      case 4:
      case 6: Line("f"); break;
      case 3:
        Line("h");
        Line("S");
        break;
      case 2: Line("h"); break;
      case 1: Line("S"); break;
      default: break;
    }
  }
  void Write() { objects_.WriteBytes(text_); }

 private:
  void Point(float x, float y) {
    text_ += objects_.Points(x);
    text_ += ' ';
    text_ += objects_.Points(y);
  }

  PdfObjectService& objects_;
  std::string& text_;
};

// Runs a drawing operation on the open stream.
template <class Build>
void Draw(PdfDocument& document, const char* what, Build&& build) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireStream(what);
    PathLines lines(objects);
    // A refusal while building leaves by exception before Write, so no part of the operation
    // reaches the stream.
    build(objects, lines);
    lines.Write();
  });
}

void SetColor(PdfDocument& document, std::int32_t rgb, const char* grey_operator, const char* rgb_operator) {
  Draw(document, "a colour set", [&](PdfObjectService& objects, PathLines& lines) {
    if (rgb < -255) PdfObjectService::Refuse("a colour below -255");
    // Zero and negative values are grey levels: 0 is black, -51 gives 0.2 and -255 is white.
    // Positive values hold red in the lowest byte, then green, then blue, so 255 is pure red,
    // written as 1 0 0. Bits above the third byte are ignored.
    if (rgb <= 0) {
      lines.Line(objects.Number(static_cast<float>(-rgb) / 255.0f) + grey_operator);
      return;
    }
    const auto component = [&](int shift) {
      return objects.Number(static_cast<float>((rgb >> shift) & 0xFF) / 255.0f);
    };
    lines.Line(component(0) + " " + component(8) + " " + component(16) + rgb_operator);
  });
}

}  // namespace

// In PDF the upper-case colour operators set the stroking colour and the lower-case ones the
// filling colour.
void SetColorStroke(PdfDocument& document, std::int32_t rgb) { SetColor(document, rgb, " G", " RG"); }
void SetColorFill(PdfDocument& document, std::int32_t rgb) { SetColor(document, rgb, " g", " rg"); }

void SetDash(PdfDocument& document, float dash_on, float dash_off) {
  Draw(document, "a dash set", [&](PdfObjectService& objects, PathLines& lines) {
    PdfObjectService::RequireFinite({dash_on, dash_off});
    if (dash_on < 0 || dash_off < 0) PdfObjectService::Refuse("a negative dash length");
    // An empty array means a solid line. It is used only when both lengths are 0; a single 0 is
    // written as given.
    if (dash_on == 0 && dash_off == 0) {
      lines.Line("[ ] 0 d");
    } else {
      lines.Line("[" + objects.Points(dash_on) + " " + objects.Points(dash_off) + "] 0 d");
    }
  });
}

void SetLineWidth(PdfDocument& document, float width) {
  Draw(document, "a line width set", [&](PdfObjectService& objects, PathLines& lines) {
    PdfObjectService::RequireFinite({width});
    if (width < 0) PdfObjectService::Refuse("a negative line width");
    lines.Line(objects.Points(width) + " w");
  });
}

void SetLineCap(PdfDocument& document, std::int16_t cap) {
  Draw(document, "a line cap set", [&](PdfObjectService&, PathLines& lines) {
    // A value outside 0-2 is ignored, not refused: nothing is written and the cap set earlier
    // stays in force. SetLineJoin does the same.
    if (cap >= 0 && cap <= 2) lines.Line(std::to_string(cap) + " J");
  });
}

void SetLineJoin(PdfDocument& document, std::int16_t join) {
  Draw(document, "a line join set", [&](PdfObjectService&, PathLines& lines) {
    if (join >= 0 && join <= 2) lines.Line(std::to_string(join) + " j");
  });
}

void SetMiterLimit(PdfDocument& document, float limit) {
  Draw(document, "a miter limit set", [&](PdfObjectService& objects, PathLines& lines) {
    PdfObjectService::RequireFinite({limit});
    // Limits below 1 are ignored and leave the earlier one in force.
    if (limit >= 1) lines.Line(objects.Number(limit) + " M");  // a ratio, not a length
  });
}

void MoveTo(PdfDocument& document, float x, float y) {
  Draw(document, "a path moved", [&](PdfObjectService&, PathLines& lines) {
    PdfObjectService::RequireFinite({x, y});
    lines.Move(x, y);
  });
}

void LineTo(PdfDocument& document, float x, float y, std::int32_t options) {
  Draw(document, "a line drawn", [&](PdfObjectService&, PathLines& lines) {
    PdfObjectService::RequireFinite({x, y});
    lines.LineTo(x, y);
    lines.Paint(options);
  });
}

void Curve(PdfDocument& document, float x1, float y1, float x2, float y2, float x3, float y3, std::int32_t options) {
  Draw(document, "a curve drawn", [&](PdfObjectService&, PathLines& lines) {
    PdfObjectService::RequireFinite({x1, y1, x2, y2, x3, y3});
    lines.Curve(x1, y1, x2, y2, x3, y3);
    lines.Paint(options);
  });
}

void Rectangle(PdfDocument& document, float x, float y, float width, float height, std::int32_t options,
               float radius) {
  Draw(document, "a rectangle drawn", [&](PdfObjectService& objects, PathLines& lines) {
    PdfObjectService::RequireFinite({x, y, width, height, radius});
    // Drops a path begun earlier but not painted, so that Paint below acts on this rectangle
    // alone.
    lines.Line("n");
    if (!(radius > 0)) {
      lines.Line(objects.Points(x) + " " + objects.Points(y) + " " + objects.Points(width) + " " +
                 objects.Points(height) + " re");
    } else {
      float r = radius;
      // The radius is held to half of each side so that neighbouring corners cannot overlap: a 40
      // by 10 rectangle with radius 8 gets corners of 5.
      if (r > width / 2) r = width / 2;
      if (r > height / 2) r = height / 2;
      const float d = r * kCurveFactor;
      const float w = width;
      const float h = height;
      // Goes round from the start of the y edge, a side and then the corner after it, and ends
      // where it began. For a 40 by 20 rectangle at (0, 0) with radius 4, d is 2.2 and the first
      // corner runs from (36, 0) through the control points (38.2, 0) and (40, 1.8) to (40, 4).
      lines.Move(x + r, y);
      lines.LineTo(x + w - r, y);
      lines.Curve(x + w - r + d, y, x + w, y + r - d, x + w, y + r);
      lines.LineTo(x + w, y + h - r);
      lines.Curve(x + w, y + h - r + d, x + w - r + d, y + h, x + w - r, y + h);
      lines.LineTo(x + r, y + h);
      lines.Curve(x + r - d, y + h, x, y + h - r + d, x, y + h - r);
      lines.LineTo(x, y + r);
      lines.Curve(x, y + r - d, x + r - d, y, x + r, y);
    }
    lines.Paint(options);
  });
}

void DrawCircle(PdfDocument& document, float x, float y, float radius, std::int32_t options) {
  Draw(document, "a circle drawn", [&](PdfObjectService&, PathLines& lines) {
    PdfObjectService::RequireFinite({x, y, radius});
    const float r = radius;
    const float k = kCurveFactor * r;
    // Four quarter curves, each starting where the last ended. With centre (50, 50) and radius 10,
    // k is 5.5: the path starts at (50, 40) and the first curve reaches (60, 50) through (55.5,
    // 40) and (60, 44.5).
    lines.Move(x, y - r);
    lines.Curve(x + k, y - r, x + r, y - k, x + r, y);
    lines.Curve(x + r, y + k, x + k, y + r, x, y + r);
    lines.Curve(x - k, y + r, x - r, y + k, x - r, y);
    lines.Curve(x - r, y - k, x - k, y - r, x, y - r);
    lines.Paint(options);
  });
}

namespace {
// The number of points an arc has; refuses a step that never ends it.
int ArcPointCount(float start_angle, float end_angle, std::int16_t quality) {
  if (quality == 0) PdfObjectService::Refuse("an arc step of 0");
  const float step = quality;
  int points = 0;
  // Steps through the angles with the same float additions as Arc's loop, so the count agrees with
  // the points drawn despite rounding. From 0 to 90 by 30 there are 4 points, both ends included.
  // A negative step counts downwards, and a step leading away from the end angle gives 0 points.
  for (float a = start_angle; step > 0 ? a <= end_angle : a >= end_angle;) {
    if (++points > kMaxArcPoints) PdfObjectService::Refuse("an arc of more than 100,000 points");
    const float next = a + step;
    // At large angles a float cannot hold the small change: 1e9 + 1 is still 1e9, and the loop
    // would stay on the same angle.
    if (next == a) PdfObjectService::Refuse("an arc step too small to move the angle");
    a = next;
  }
  return points;
}
}  // namespace

void Arc(PdfDocument& document, float x, float y, float radius, float start_angle, float end_angle, float ratio,
         bool pie, float rotate, std::int16_t quality, std::int32_t options) {
  Draw(document, "an arc drawn", [&](PdfObjectService&, PathLines& lines) {
    PdfObjectService::RequireFinite({x, y, radius, start_angle, end_angle, ratio, rotate});
    const int points = ArcPointCount(start_angle, end_angle, quality);
    lines.Line("n");
    // Starts at the centre, from where a pie draws its first radius. An open arc moves on to its
    // first point in the loop below, so no line joins it to the centre.
    lines.Move(x, y);
    // A filled arc is always made a pie, whatever the caller passed.
    if ((options & kFill) != 0) pie = true;
    const float degree = kPdfPi / 180.0f;
    const auto s = static_cast<float>(std::sin(static_cast<double>(-degree * rotate)));
    const auto t = static_cast<float>(std::cos(static_cast<double>(-degree * rotate)));
    float a = start_angle;
    for (int i = 0; i < points; ++i, a += static_cast<float>(quality)) {
      const auto p = static_cast<float>(radius * std::cos(static_cast<double>(degree * a)));
      const auto q = static_cast<float>(ratio * radius * std::sin(static_cast<double>(degree * a)));
      // Turns the point about the centre by rotate degrees. The angle is negated in s and t and
      // the signs here undo that: with rotate 90, the point (10, 0) becomes (0, 10). The ratio has
      // already scaled q, so the ellipse's axes turn with it.
      const float u = t * p + s * q;
      const float v = -p * s + t * q;
      if (!pie && i == 0) lines.Move(x + u, y + v);
      lines.LineTo(x + u, y + v);
    }
    if (pie) lines.LineTo(x, y);
    lines.Paint(options);
  });
}

}  // namespace pdf
