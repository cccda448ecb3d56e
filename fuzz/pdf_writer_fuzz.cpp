// Calls the PDF writer's operations in whatever order and with whatever
// numbers and names the bytes decode to. Each run must end either with the
// document closed and its file in place, or with the writer's own error and
// no file; any other exception, a crash or a hang is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_files.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_path_graphics.h"

namespace {

constexpr int kMostOperations = 64;

class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return next_ >= bytes_.size(); }
  std::uint8_t Byte() { return AtEnd() ? 0 : static_cast<std::uint8_t>(bytes_[next_++]); }
  std::int16_t Short() {
    const std::uint8_t low = Byte();
    return static_cast<std::int16_t>(low | (Byte() << 8));
  }
  std::int32_t Int() {
    const auto low = static_cast<std::uint16_t>(Short());
    return static_cast<std::int32_t>(low | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(Short())) << 16));
  }
  // Mostly small numbers with a fraction; now and then any float at all
  // (NaN, infinities, huge values).
  float Number() {
    const std::uint8_t kind = Byte();
    if (kind < 0xF0) return static_cast<float>(Short()) / static_cast<float>(1 + kind % 16);
    const std::uint32_t bits = static_cast<std::uint32_t>(Int());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Names from a few letters, so that they repeat; now and then any bytes.
  std::string Name() {
    const std::uint8_t length = Byte() % 6;
    std::string name;
    const bool raw = length == 5;
    for (int i = 0; i < length; ++i) {
      const std::uint8_t b = Byte();
      name += raw ? static_cast<char>(b) : "AB_1"[b % 4];
    }
    return name;
  }

 private:
  std::string_view bytes_;
  std::size_t next_ = 0;
};

void Operate(PdfDocument& d, Decoder& in) {
  switch (in.Byte() % 26) {
    case 0: d.BeginPage(); break;
    case 1: d.EndPage(); break;
    case 2: d.ClosePDFFile(); break;
    case 3: d.SetMargin(in.Number()); break;
    case 4: d.SetPaperWidth(in.Number()); break;
    case 5: d.SetPaperHeight(in.Number()); break;
    case 6: d.SetScaleMode(in.Byte() % 6 - 1); break;
    case 7: d.SetPaperSize(in.Byte() % 9 - 1); break;
    case 8: d.SetOrientation(in.Byte() % 3); break;
    case 9: d.SetTitle(in.Name()); break;
    case 10: pdf::SetColorStroke(d, in.Int()); break;
    case 11: pdf::SetColorFill(d, in.Short()); break;
    case 12: pdf::SetDash(d, in.Number(), in.Number()); break;
    case 13: pdf::SetLineWidth(d, in.Number()); break;
    case 14: pdf::SetLineCap(d, in.Short()); break;
    case 15: pdf::SetLineJoin(d, in.Short()); break;
    case 16: pdf::SetMiterLimit(d, in.Number()); break;
    case 17: pdf::MoveTo(d, in.Number(), in.Number()); break;
    case 18: pdf::LineTo(d, in.Number(), in.Number(), in.Byte()); break;
    case 19: pdf::Curve(d, in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Byte()); break;
    case 20: pdf::Rectangle(d, in.Number(), in.Number(), in.Number(), in.Number(), in.Byte(), in.Number()); break;
    case 21: pdf::DrawCircle(d, in.Number(), in.Number(), in.Number(), in.Byte()); break;
    case 22:
      pdf::Arc(d, in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Byte() & 1,
               in.Number(), in.Short(), in.Byte());
      break;
    case 23: pdf::StartObject(d, in.Name(), in.Byte()); break;
    case 24: pdf::EndObject(d); break;
    default: pdf::DrawObject(d, in.Name()); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Decoder in(FuzzBytes(data, size));
  const std::string path = FuzzPath("fuzz.pdf");
  RemoveFuzzFile("fuzz.pdf");
  PdfState end = PdfState::kNew;
  {
    PdfDocument d;
    try {
      d.InitPDFFile(path);
      for (int i = 0; i < kMostOperations && !in.AtEnd(); ++i) Operate(d, in);
      if (d.Objects().State() != PdfState::kClosed) d.ClosePDFFile();
    } catch (const PdfError&) {
      // A call after the close is refused; the closed document's file stays.
    }
    end = d.Objects().State();
  }
  if (end != PdfState::kClosed && end != PdfState::kFailed) std::abort();
  if (std::filesystem::exists(path) != (end == PdfState::kClosed)) std::abort();
  // Nothing but the document itself is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder()))
    if (entry.path().filename() != "fuzz.pdf") std::abort();
  return 0;
}
