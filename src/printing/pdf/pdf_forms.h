#pragma once
// Form objects: a drawing recorded once and drawn on many pages, by name or
// at the start of every page its page options pick. Between StartObject and
// EndObject the drawing operations write into the form; the form draws with
// the document's shared resources.
#include <cstdint>
#include <string_view>

class PdfDocument;

namespace pdf {

// Page options of a form: 7 every page; 2 the even pages; 4 the odd pages;
// 8 with 4 leaves out the first page. 0 or 1 never (DrawObject only).
inline constexpr std::int32_t kFormEveryPage = 7;
inline constexpr std::int32_t kFormEvenPages = 2;
inline constexpr std::int32_t kFormOddPages = 4;
inline constexpr std::int32_t kFormNotFirstPage = 8;

// Outside pages and other forms; the name ([A-Za-z0-9_]+) must be new among
// the document's images and forms. The form's box is the page less the
// margin as they are now.
void StartObject(PdfDocument& document, std::string_view name, std::int32_t options);
void EndObject(PdfDocument& document);
// Draws a form the document holds into the open page or form (not into
// itself).
void DrawObject(PdfDocument& document, std::string_view name);

// Whether a form with these options is drawn at the start of the page.
bool FormDrawnOnPage(std::int32_t options, std::int32_t page);
// Called by BeginPage right after the page's stream starts.
void DrawPageObjects(PdfDocument& document);

}  // namespace pdf
