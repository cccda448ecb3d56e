// Reads arbitrary bytes as a bitmap for the PDF writer, in colour and in
// grey; what it accepts must have samples and a palette of the sizes its
// header gives.
#include <cstdint>
#include <cstdlib>

#include "fuzz_files.h"
#include "printing/pdf/pdf_bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzBytes(data, size);
  for (const bool grey : {false, true}) {
    PdfImageSamples image;
    if (!ReadBmpBytes(bytes, grey, image)) continue;
    const int bits = image.BitsPerPixel;
    const std::int64_t row = bits == 24 ? std::int64_t{image.Width} * (grey ? 1 : 3) : SampleRowBytes(image.Width, bits);
    const std::int64_t table = bits == 24 ? 0 : (std::int64_t{1} << bits) * (grey ? 1 : 3);
    if (image.Width < 1 || image.Height < 1 || static_cast<std::int64_t>(image.Samples.size()) != row * image.Height ||
        static_cast<std::int64_t>(image.ColorTable.size()) != table)
      std::abort();
  }
  return 0;
}
