/*
 * Turns the fields of an XSProTestFile into the bytes of a chart file, section by section in the
 * order the reader meets them. Stored counts and sizes may disagree with the data that follows,
 * which lets tests produce damaged files.
 */
#include "xspro_test_file.h"

#include "kit/byte_builder.h"

std::string CellBytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// Must follow the order in Build: a 45-byte header, the preview, 30 bytes, the size (8), 31 bytes,
// 220 colours with the fabric first, 219 names of 28 + 3 bytes and, in 1.33, a further 880.
std::size_t XSProTestFile::GridOffset() const {
  return 45 + 4 * static_cast<std::size_t>(PreviewWidth) * static_cast<std::size_t>(PreviewHeight) + 30 + 8 + 31 +
         220 * 4 + 219 * 31 + (Is133() ? 880 : 0);
}

std::string XSProTestFile::Build() const {
  ByteBuilder f;
  f.U8(Version).U32(Mark).U8(BuildNumber).Zeros(31).I32(PreviewWidth).I32(PreviewHeight);
  // Multiplied in 64 bits, since two sides of 0x7FFFFFFF would overflow 32.
  const std::int64_t pixels = std::int64_t{PreviewWidth} * PreviewHeight;
  if (pixels <= 1000000)
    for (std::int64_t i = 0; i < pixels; ++i) f.U32(0x00C0FFEE);
  f.Zeros(30).I32(Width).I32(Height).Zeros(31);
  f.I32(Fabric);
  for (std::size_t i = 0; i < 219; ++i) f.I32(i < Colors.size() ? Colors[i] : 0xFFFFFF);
  for (std::size_t i = 0; i < 219; ++i) f.FixedText(i < Names.size() ? Names[i] : "Unused", 28).Bytes({1, 2, 3});
  if (Is133()) f.Zeros(880);
  std::size_t cells = static_cast<std::size_t>(Width > 0 ? Width : 0) * static_cast<std::size_t>(Height > 0 ? Height : 0);
  if (!Complete) cells = Cells.size();
  for (std::size_t i = 0; i < cells; ++i) f.Bytes(i < Cells.size() ? Cells[i] : std::string(1, '\xFF'));
  f.I32(BackStitchCount.value_or(static_cast<std::int32_t>(BackStitches.size())));
  for (const XSProTestLine& b : BackStitches) {
    f.I16(b.X1).I16(b.Y1).I16(b.X2).I16(b.Y2).U8(b.M);
    if (Is133()) f.U8(0x77);
    if (b.M == 253) f.U8(b.Color);
  }
  f.I32(ObjectCount.value_or(static_cast<std::int32_t>(Objects.size())));
  for (const XSProTestObject& o : Objects) f.U8(o.Kind).I32(o.X).I32(o.Y).Zeros(8).U8(o.Color);
  if (Is133()) f.I32(0);
  f.Zeros(438);
  f.I32(NoteCount.value_or(static_cast<std::int32_t>(Notes.size())));
  for (const std::string& line : Notes) f.Text8(line);
  f.Bytes(Tail);
  return f.Data();
}
