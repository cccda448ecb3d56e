/*
 * Assembles PCStitch containers byte by byte around pattern files that the project's own version 7
 * and 8/9 encoders produce. PatternBytes encodes a chart, the container functions put their
 * headers in front of such bytes, and PCStitchFileFixtures runs them all into one list of names
 * and contents. Nothing here touches the disk. The results are compared byte for byte with stored
 * files, so a change to a literal or a padding length here also calls for those files to be
 * written again.
 */
#include "pcstitch_file_fixtures.h"

#include "formats/pcstitch/pcstitch7_writer.h"
#include "formats/pcstitch/pcstitch89_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "pcstitch_writer_support.h"

// Width and title are all that tell one member from another; the fixtures use widths 3, 4 and 2,
// so a reader that opens the wrong member shows it in the size.
PatternModel PCStitchMemberChart(int width, const std::string& title) {
  return ModelBuilder()
      .Chart(width, 2)
      .AddColor(1, "DMC", "310", 0, "Black")
      .Full(1, 1, 1)
      .Texts(title, "Author")
      .Build();
}

// Any version but 7 goes to the 8/9 encoder, with "BMx" standing in for the preview picture.
std::string PatternBytes(const PatternModel& m, int version) {
  return version == 7 ? EncodePCStitch7(m) : EncodePCStitch89(m, version, "BMx", "");
}

// `files` and `names` run in parallel, and each index in `order` must be valid for both, as
// nothing here checks it.
std::string PCStitchLibrary(char version, const std::vector<std::string>& files, const std::vector<std::string>& names,
                            const std::vector<int>& order) {
  ByteBuilder head;
  head.Text(std::string("PCStitch ") + version + " Library File").Zeros(255);
  const bool v8 = version == '8';
  // Builds the whole directory for the given starts, so that it can run twice: once to be measured
  // and once with the real values. Each entry looks up its own file's start, so with the order {1,
  // 0} the first entry names the second file and points to it.
  auto directory = [&](const std::vector<std::int32_t>& starts) {
    ByteBuilder d;
    if (v8) {
      d.Text32("lib").Text32("").I32(static_cast<std::int32_t>(order.size()));
      for (int i : order) {
        const auto k = static_cast<std::size_t>(i);
        d.Text32(" " + names[k] + " ").Text32("x").Zeros(16).I32(starts[k]).Zeros(4).Text32("");
      }
    } else {
      d.I16(static_cast<std::int16_t>(order.size())).Text16("lib").Text16("");
      if (version == '7') d.Zeros(2);
      for (int i : order) {
        const auto k = static_cast<std::size_t>(i);
        d.FixedText(names[k], 30).Zeros(8).I32(starts[k]);
      }
    }
    return d.Data();
  };
  // The directory's size does not depend on the starts.
  const std::vector<std::int32_t> none(files.size(), 0);
  // Starts count from 1: with a 278-byte head and a directory of D bytes, the first file lies at
  // offset 278 + D and is recorded as 279 + D.
  std::int32_t at = static_cast<std::int32_t>(head.Size() + directory(none).size()) + 1;
  std::vector<std::int32_t> starts;
  for (const std::string& f : files) {
    starts.push_back(at);
    at += static_cast<std::int32_t>(f.size());
  }
  std::string bytes = head.Data() + directory(starts);
  for (const std::string& f : files) bytes += f;
  return bytes;
}

std::string PCStitchFont8(const std::string& author, const std::string& pattern) {
  ByteBuilder b;
  b.Text("PCStitch 8 Stitched Font File").Zeros(26).I32(80308).I32(2).I32(3).Zeros(14).Text32("x").Zeros(12);
  // The author goes in as a byte count followed by the raw bytes, so any spaces in it reach the
  // file unchanged.
  b.Text32(" Letter A ").Text32("y").Bytes(ByteBuilder().I32(static_cast<std::int32_t>(author.size())).Data());
  b.Bytes(author).Text32("(c) Me  ");
  return b.Data() + pattern;
}

std::string PatternViewerFile(std::int32_t version, const std::string& author, const std::string& copyright,
                              const std::string& title, const std::string& picture, const std::string& document) {
  ByteBuilder b;
  b.Text("Pattern Viewer Data File").Zeros(12).FixedText("reserved", 30).I32(version).Zeros(19);
  b.Text16(author).Text16(copyright).Text16(title).Zeros(4);
  // Picture and document each follow their own 32-bit byte count, so an empty one is just a zero
  // count and binary content needs no escaping.
  b.I32(static_cast<std::int32_t>(picture.size())).Bytes(picture);
  b.I32(static_cast<std::int32_t>(document.size())).Bytes(document);
  return b.Data();
}

// Has the JPEG start and end markers but no image data, which is enough for copying bytes though
// not for decoding.
std::string TinyJpeg() {
  return ByteBuilder().Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9}).Data();
}

std::string PdfOfEveryByte() {
  std::string pdf = "%PDF-1.4\n";
  // The counter is an int because an 8-bit one would never reach 256. The result is 9 + 256 + 5 =
  // 270 bytes, including a NUL, so it has to be handled by size and not as a C string.
  for (int v = 0; v < 256; ++v) pdf += static_cast<char>(v);
  return pdf + "%%EOF";
}

// Some containers deliberately hold a member of another version: the version 6 library has version
// 7 patterns, and the version 8 library a version 9 one. "plain_7.cxs" is a bare pattern without
// the custom stitch header.
std::vector<std::pair<std::string, std::string>> PCStitchFileFixtures() {
  const PatternModel rich = RichChart();
  const std::string member7 = PatternBytes(PCStitchMemberChart(3, "Lily"), 7);
  const std::string member8 = PatternBytes(PCStitchMemberChart(4, "Rose"), 8);
  const std::string member9 = PatternBytes(PCStitchMemberChart(2, "Iris"), 9);
  ByteBuilder font7;
  font7.Text("PCStitch 7 Stitched Font File").Zeros(26).I16(3).I16(2).Zeros(2).Text16("Letter B").Zeros(8);
  font7.Text16("x").Zeros(4).Text16("y").Text16("Joe").Text16("(c)");
  ByteBuilder custom;
  custom.Text("PCStitch 9 CustomStitch").I32(90001).Text32("Star").Text32("").Text32("x").Zeros(2);
  return {
      {"written_7.pat", PatternBytes(rich, 7)},
      {"written_8.pat", PatternBytes(rich, 8)},
      {"written_9.pat", PatternBytes(rich, 9)},
      {"library_6.plb", PCStitchLibrary('6', {member7, member7}, {"Lily", "Lily 2"}, {0, 1})},
      {"library_7.plb", PCStitchLibrary('7', {member7, member7}, {"Lily", "Lily 2"}, {1, 0})},
      {"library_8.plb", PCStitchLibrary('8', {member8, member9}, {"Rose", "Iris"}, {0, 1})},
      {"font_7.stf", font7.Data() + member7},
      {"font_8.stf", PCStitchFont8("Jane", member8)},
      {"custom_9.cxs", custom.Data() + member9},
      {"plain_7.cxs", member7},
      {"viewer.pvf", PatternViewerFile(10000, "Jane ", "(c) 2026", "Roses", TinyJpeg(), PdfOfEveryByte())},
  };
}
