/*
 * Keeps the state the PDF operations share and turns their text into numbered objects in one
 * output file. Bytes gather in pending_ and reach the file in blocks, while Position counts both
 * parts so that recorded offsets and stream lengths stay exact. OpenObject and CloseObject frame
 * an object; BeginStream and EndStream frame the content of a page or form and move state_ between
 * drawing and making objects. CreateFile must come before any writing, and CommitFile puts the
 * finished file in place.
 */
#include "printing/pdf/pdf_object_service.h"

#include <cmath>

#include "base/ascii_case.h"
#include "model/export_state.h"
#include "printing/pdf/pdf_values.h"

namespace {
// Cross-reference entries hold ten digits.
constexpr std::int64_t kLargestOffset = 9'999'999'999;
// The lines are many and short: they reach the file in blocks.
constexpr std::size_t kFlushBytes = 64 * 1024;
}  // namespace

void PdfObjectService::Refuse(const std::string& why) { throw PdfError(why); }

// Called by Run when an operation throws. The kFailed state makes later Run calls throw at once,
// so no operation run through it meets the missing file.
void PdfObjectService::Fail() {
  pending_.clear();
  file_.reset();  // drops the temporary file; the target stays as it was
  state_ = PdfState::kFailed;
}

void PdfObjectService::RequireOutsideStreams(const char* what) const {
  switch (state_) {
    case PdfState::kOpen: return;
    case PdfState::kNew: Refuse(std::string(what) + " before the document was started");
    case PdfState::kInPage: Refuse(std::string(what) + " inside a page");
    case PdfState::kInForm: Refuse(std::string(what) + " inside a form");
    // Reached for both kClosed and kFailed.
    default: Refuse(std::string(what) + " after the document ended");
  }
}

void PdfObjectService::RequireStream(const char* what) const {
  if (state_ != PdfState::kInPage && state_ != PdfState::kInForm)
    Refuse(std::string(what) + " outside a page or form");
}

void PdfObjectService::RequireFinite(std::initializer_list<float> values) {
  for (const float v : values)
    if (!std::isfinite(v)) Refuse("a number is not finite");
}

void PdfObjectService::CreateFile(const std::string& path) {
  file_ = std::make_unique<ReplacingFileWriter>(path);
  // Asked before IsOpen so that a protected target gets its own message.
  if (file_->TargetProtected()) Refuse(path + " may not be replaced");
  if (!file_->IsOpen()) Refuse("cannot create a file beside " + path);
  // A document an export writes replaces only what the export's check saw.
  ReplaceOnlyTheFileSeen(*file_);
}

void PdfObjectService::CommitFile() {
  // Bytes still in pending_ would otherwise be missing from the committed file.
  Flush();
  ReplacingFileWriter* const file[] = {&File()};
  if (!CommitAll(file)) {
    // The export's message names a file another program saved at the name.
    ExportRun().ExportStage = NoteFailedCommit(file);
    Refuse("cannot write " + file_->TargetPath());
  }
  // Released only after success, since the refusal above still needs the target's path and the
  // writer itself.
  file_.reset();
}

void PdfObjectService::Flush() {
  if (!File().Write(pending_)) Refuse("cannot write " + file_->TargetPath());
  pending_.clear();
}

ReplacingFileWriter& PdfObjectService::File() {
  if (!file_) Refuse("no file is open");
  return *file_;
}

std::int64_t PdfObjectService::Position() const {
  // Pending bytes count as written: 65,000 in the file and 120 waiting give 65,120. Without a file
  // the position is 0.
  return file_ ? static_cast<std::int64_t>(file_->Size() + pending_.size()) : 0;
}

void PdfObjectService::WriteBytes(std::string_view bytes) {
  if (!file_) Refuse("no file is open");
  // Waiting bytes are flushed first, or the large block would land ahead of text written before
  // it.
  if (bytes.size() >= kFlushBytes) {  // image data goes straight through
    Flush();
    if (!file_->Write(bytes)) Refuse("cannot write " + file_->TargetPath());
    return;
  }
  pending_ += bytes;
  if (pending_.size() >= kFlushBytes) Flush();
}

void PdfObjectService::WriteLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 2);
  AddLine(line, text);
  WriteBytes(line);
}

void PdfObjectService::AddLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

std::int32_t PdfObjectService::OpenObject(std::int32_t number) {
  if (number == 0) number = last_object_ + 1;
  // Checked before ReserveObjects so that a number out of range neither resizes offsets_ nor
  // indexes outside it.
  if (number < 1 || number > kMaxPdfObjects) Refuse("a document holds at most 32,767 objects");
  ReserveObjects(number);
  const std::int64_t offset = Position();
  if (offset > kLargestOffset) Refuse("the document is too large");
  offsets_[static_cast<std::size_t>(number - 1)] = offset;
  WriteLine(std::to_string(number) + " 0 obj");
  return number;
}

void PdfObjectService::CloseObject() { WriteLine("endobj"); }

void PdfObjectService::ReserveObjects(std::int32_t last) {
  // The count only grows. Reserving 3 in a new document adds three offsets of -1, and the next
  // OpenObject() takes 4; the reserved ones are opened by passing their numbers.
  if (last <= last_object_) return;
  last_object_ = last;
  offsets_.resize(static_cast<std::size_t>(last), -1);
}

void PdfObjectService::BeginStream(PdfState kind) {
  stream_start_ = Position();
  state_ = kind;
}

void PdfObjectService::EndStream() {
  // Measured before endstream is written, so that line is not counted. The length object takes the
  // next free number, which is the stream's own plus one as long as no object was opened or
  // reserved in between; StartObject relies on this.
  const std::int64_t length = Position() - stream_start_;
  WriteBytes("endstream\r\nendobj\r\n");
  OpenObject();
  WriteLine(std::to_string(length));
  CloseObject();
  state_ = PdfState::kOpen;
}

std::string PdfObjectService::Number(float value) const { return FormatPdfNumber(value); }

std::string PdfObjectService::Points(float units) const { return FormatPdfNumber(ToPoints(units)); }

float PdfObjectService::ToPoints(float units) const { return UnitsToPoints(units, Setup.ScaleModeCode); }

float PdfObjectService::ToUnits(float points) const { return PointsToUnits(points, Setup.ScaleModeCode); }

void PdfObjectService::RequireNewResourceName(PdfResourceKind kind, std::string_view name) const {
  if (!IsPdfResourceName(name)) Refuse("a resource name holds only letters, digits and _");
  // Fonts have a name space of their own: an image named A blocks a form named A, but not a font
  // named A.
  const bool font = kind == PdfResourceKind::kFont;
  for (const PdfResource& r : resources_) {
    if ((r.Kind == PdfResourceKind::kFont) == font && r.Name == name)
      Refuse("the name " + std::string(name) + " is taken");
  }
}

void PdfObjectService::AddResource(PdfResourceKind kind, std::string_view name, std::int32_t object_number,
                                   std::int32_t detail) {
  RequireNewResourceName(kind, name);
  resources_.push_back({kind, std::string(name), object_number, detail});
  // A form Logo in object 12 becomes "/Logo 12 0 R " and a CR, ready to be copied into the
  // dictionary of its kind.
  const std::string entry = "/" + std::string(name) + " " + std::to_string(object_number) + " 0 R \r";
  switch (kind) {
    case PdfResourceKind::kFont: font_entries_ += entry; break;
    case PdfResourceKind::kImage: image_entries_ += entry; break;
    case PdfResourceKind::kForm: form_entries_ += entry; break;
  }
}

// The pointer leads into resources_, so it must not be kept across an AddResource call, which may
// move the entries. When case is ignored, names differing only in case both match and the one
// added first wins.
const PdfResource* PdfObjectService::FindResource(PdfResourceKind kind, std::string_view name,
                                                  bool ignore_case) const {
  for (const PdfResource& r : resources_) {
    if (r.Kind != kind) continue;
    if (ignore_case ? ToUpperAscii(r.Name) == ToUpperAscii(name) : r.Name == name) return &r;
  }
  return nullptr;
}
