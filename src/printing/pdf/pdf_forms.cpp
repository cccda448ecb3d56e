/*
 * Records a drawing once as a form XObject and replays it with the Do operator. StartObject writes
 * the form's dictionary, registers its name and leaves the service in the in-form state, so
 * drawing operations append to the form's stream until EndObject ends it and writes its length.
 * DrawObject replays one form by name, while DrawPageObjects replays those whose options pick the
 * current page.
 */
#include "printing/pdf/pdf_forms.h"

#include <string>

#include "printing/pdf/pdf_document.h"

namespace pdf {

void StartObject(PdfDocument& document, std::string_view name, std::int32_t options) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireOutsideStreams("a form started");
    objects.RequireNewResourceName(PdfResourceKind::kForm, name);
    const PdfPageSetup& s = objects.Setup;
    const std::string box = objects.Number(s.MarginPt) + " " + objects.Number(s.MarginPt) + " " +
                            objects.Number(s.PaperWidthPt - s.MarginPt) + " " +
                            objects.Number(s.PaperHeightPt - s.MarginPt);
    const std::int32_t form = objects.OpenObject();
    // The stream's length is not known yet, so /Length points at the next object number. EndStream
    // writes that object, and the number fits because no other object may be opened while the form
    // is.
    objects.WriteLine("<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /" + std::string(name) + "\r/BBox [" +
                      box + "]\r/Matrix [1 0 0 1 0 0]\r/Length " + std::to_string(form + 1) + " 0 R >>\rstream");
    objects.AddResource(PdfResourceKind::kForm, name, form, options);
    objects.SetOpenFormName(name);
    objects.BeginStream(PdfState::kInForm);
  });
}

void EndObject(PdfDocument& document) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    if (objects.State() != PdfState::kInForm) PdfObjectService::Refuse("a form ended that was not started");
    objects.SetOpenFormName("");
    objects.EndStream();
  });
}

void DrawObject(PdfDocument& document, std::string_view name) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireStream("a form drawn");
    if (!objects.FindResource(PdfResourceKind::kForm, name))
      PdfObjectService::Refuse("no form is named " + std::string(name));
    // A form drawing itself would never end in a reader.
    if (objects.State() == PdfState::kInForm && objects.OpenFormName() == name)
      PdfObjectService::Refuse("a form cannot draw itself");
    objects.WriteLine("/" + std::string(name) + " Do");
  });
}

bool FormDrawnOnPage(std::int32_t options, std::int32_t page) {
  // All three low bits must be set, and then bit 8 has no effect: 15 still draws on page 1.
  // Options 12 give pages 3, 5, 7 and so on.
  if ((options & kFormEveryPage) == kFormEveryPage) return true;
  if (page % 2 == 0) return (options & kFormEvenPages) != 0;
  return (options & kFormOddPages) != 0 && !((options & kFormNotFirstPage) != 0 && page == 1);
}

void DrawPageObjects(PdfDocument& document) {
  PdfObjectService& objects = document.Objects();
  std::string lines;
  for (const PdfResource& r : objects.Resources()) {
    // PageCount must already include the page just begun. Forms are drawn in the order they were
    // made.
    if (r.Kind == PdfResourceKind::kForm && FormDrawnOnPage(r.Detail, objects.PageCount))
      PdfObjectService::AddLine(lines, "/" + r.Name + " Do");
  }
  objects.WriteBytes(lines);
}

}  // namespace pdf
