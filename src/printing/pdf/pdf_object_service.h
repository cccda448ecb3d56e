#pragma once
// What the parts of the PDF writer share: the output file, the numbering and
// cross-reference offsets of the objects, the stream open for drawing, the
// resources of the document and the calling order. The document's public
// operations, the path graphics, forms, images and text all write through
// it; nothing else reaches the file.
//
// The document is written front to back into a ReplacingFileWriter, whose
// size gives each object's offset. Every public operation runs inside Run():
// a refused call or any failure abandons the file (the target keeps its old
// content) and turns the document into one that refuses everything.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "printing/pdf/pdf_error.h"

enum class PdfState { kNew, kOpen, kInPage, kInForm, kClosed, kFailed };

// Fonts and XObjects (images and forms) are the dictionaries of the shared
// Resources object; images and forms share the XObject names.
enum class PdfResourceKind { kFont, kImage, kForm };

struct PdfResource {
  PdfResourceKind Kind = PdfResourceKind::kFont;
  std::string Name;
  std::int32_t ObjectNumber = 0;
  // Kept for the part that made it: a form's page options, a font's
  // metric table (0 for none).
  std::int32_t Detail = 0;
};

// Page size and units of the document; lengths in points.
struct PdfPageSetup {
  std::int32_t PaperSizeCode = 0;  // 0-3 the paper table, 255 a size of its own
  float PaperWidthPt = 595.2f;
  float PaperHeightPt = 842.0f;
  std::int32_t ScaleModeCode = 0;  // PdfScaleMode
  std::int32_t OrientationCode = 0;  // 1 = shown turned by 90 degrees
  float MarginPt = 0.0f;
};

// The text state each page starts with; Length measures under it (also
// before the first page, at full width).
struct PdfTextState {
  float CharSpacing = 0.0f;
  float WordSpacing = 0.0f;
  float HorizScaling = 100.0f;  // percent
};

// Object numbers are 16-bit in the file's consumers' eyes as in ours.
inline constexpr std::int32_t kMaxPdfObjects = 32767;

class PdfObjectService {
 public:
  PdfObjectService() = default;
  PdfObjectService(const PdfObjectService&) = delete;
  PdfObjectService& operator=(const PdfObjectService&) = delete;

  // Runs one public operation. Refused once the document has failed or is
  // closed; any exception of the operation fails the document and leaves it
  // as a PdfError.
  template <class Operation>
  decltype(auto) Run(Operation&& operation) {
    if (state_ == PdfState::kFailed) throw PdfError("the document has failed before");
    if (state_ == PdfState::kClosed) throw PdfError("the document is closed");
    try {
      return operation();
    } catch (const PdfError&) {
      Fail();
      throw;
    } catch (const std::exception& error) {
      Fail();
      throw PdfError(error.what());
    }
  }
  // Throws PdfError (inside Run, the document fails with it).
  [[noreturn]] static void Refuse(const std::string& why);

  PdfState State() const { return state_; }
  void SetState(PdfState state) { state_ = state; }
  // Objects (fonts, images, forms) are made only here: outside pages and
  // forms, so that a page's or form's length object follows it directly.
  void RequireOutsideStreams(const char* what) const;
  // Drawing needs an open page or form.
  void RequireStream(const char* what) const;
  // NaN and infinities are refused before anything is written.
  static void RequireFinite(std::initializer_list<float> values);

  // The output file.
  void CreateFile(const std::string& path);
  void CommitFile();
  std::int64_t Position() const;
  // The text and CR LF.
  void WriteLine(std::string_view text);
  // Bytes as they are (several lines already ended, stream data).
  void WriteBytes(std::string_view bytes);
  // Adds a line and its CR LF to text being built, so that an operation
  // writes all its lines or none.
  static void AddLine(std::string& text, std::string_view line);
  // An empty buffer for building an operation's lines, reused from call to
  // call (the drawing operations are many and short).
  std::string& EmptyLineBuffer() {
    line_buffer_.clear();
    return line_buffer_;
  }

  // Opens object `number`, or the next free one for 0: records its offset
  // and writes "n 0 obj". Returns the number.
  std::int32_t OpenObject(std::int32_t number = 0);
  void CloseObject();
  std::int32_t LastObjectNumber() const { return last_object_; }
  // Numbers up to this one are taken without being written yet.
  void ReserveObjects(std::int32_t last);
  // Offset of each object 1..LastObjectNumber(); -1 for one not written.
  const std::vector<std::int64_t>& ObjectOffsets() const { return offsets_; }

  // The content stream of a page or form starts after its "stream" line;
  // ending it writes "endstream", "endobj" and the length object.
  void BeginStream(PdfState kind);
  void EndStream();

  // Numbers as written: plain, or a length in the user unit turned into points.
  std::string Number(float value) const;
  std::string Points(float units) const;
  float ToPoints(float units) const;
  float ToUnits(float points) const;

  // Resources. The name must be a resource name and new in its dictionary.
  void RequireNewResourceName(PdfResourceKind kind, std::string_view name) const;
  void AddResource(PdfResourceKind kind, std::string_view name, std::int32_t object_number, std::int32_t detail = 0);
  // The first resource of the kind by that name; nullptr when there is none.
  const PdfResource* FindResource(PdfResourceKind kind, std::string_view name, bool ignore_case = false) const;
  const std::vector<PdfResource>& Resources() const { return resources_; }
  // The dictionary entries as the Resources object lists them.
  const std::string& FontEntries() const { return font_entries_; }
  const std::string& ImageEntries() const { return image_entries_; }
  const std::string& FormEntries() const { return form_entries_; }

  // The form whose stream is open ("" when none).
  const std::string& OpenFormName() const { return open_form_; }
  void SetOpenFormName(std::string_view name) { open_form_ = name; }

  PdfPageSetup Setup;
  PdfTextState Text;
  std::int32_t PageCount = 0;

 private:
  void Fail();
  void Flush();
  ReplacingFileWriter& File();

  PdfState state_ = PdfState::kNew;
  std::unique_ptr<ReplacingFileWriter> file_;
  std::string pending_;  // written, not yet handed to the file
  std::string line_buffer_;
  std::int32_t last_object_ = 0;
  std::vector<std::int64_t> offsets_;
  std::int64_t stream_start_ = 0;
  std::vector<PdfResource> resources_;
  std::string font_entries_;
  std::string image_entries_;
  std::string form_entries_;
  std::string open_form_;
};
