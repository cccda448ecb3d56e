#pragma once
// Vector drawing into the stream that is open: the page's, or a form's.
// Coordinates, lengths, radii, line widths and dash lengths are in the
// document's unit, angles in degrees; y grows upwards from the bottom of the
// page. Nothing of the graphics state is remembered between calls: a path is
// built with MoveTo, LineTo and Curve with options 0 and painted by the
// options of its last call. Each call writes all its lines or, refused,
// none.
#include <cstdint>

class PdfDocument;

namespace pdf {

// Painting options; higher bits are ignored.
inline constexpr std::int32_t kStroke = 1;
inline constexpr std::int32_t kClosePath = 2;
inline constexpr std::int32_t kFill = 4;

// -255..0 a grey level (0 black, -255 white); other values red in the low
// byte, then green and blue. Below -255 is refused.
void SetColorStroke(PdfDocument& document, std::int32_t rgb);
void SetColorFill(PdfDocument& document, std::int32_t rgb);
// Both 0 for a solid line; negative lengths are refused.
void SetDash(PdfDocument& document, float dash_on, float dash_off);
// A negative width is refused.
void SetLineWidth(PdfDocument& document, float width);
// Caps and joins 0-2 and miter limits of 1 or more; others write nothing.
void SetLineCap(PdfDocument& document, std::int16_t cap);
void SetLineJoin(PdfDocument& document, std::int16_t join);
void SetMiterLimit(PdfDocument& document, float limit);

void MoveTo(PdfDocument& document, float x, float y);
void LineTo(PdfDocument& document, float x, float y, std::int32_t options);
void Curve(PdfDocument& document, float x1, float y1, float x2, float y2, float x3, float y3, std::int32_t options);
// Discards a path not painted, then a rectangle from its lower left corner;
// a radius above 0 rounds its corners (at most half of either side).
void Rectangle(PdfDocument& document, float x, float y, float width, float height, std::int32_t options,
               float radius);
void DrawCircle(PdfDocument& document, float x, float y, float radius, std::int32_t options);

// Most points an arc is drawn with.
inline constexpr int kMaxArcPoints = 100000;
// An elliptic arc (radius, and ratio x radius upwards) turned by `rotate`
// degrees, of straight pieces every `quality` degrees from the start angle
// while not past the end angle; a pie runs from and back to the centre (a
// filled arc always does). A step of 0, one too small to move the angle, or
// more than kMaxArcPoints points are refused.
void Arc(PdfDocument& document, float x, float y, float radius, float start_angle, float end_angle, float ratio,
         bool pie, float rotate, std::int16_t quality, std::int32_t options);

}  // namespace pdf
