// The textures, sounds, help page and pictures the build installs or
// compiles in.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <string>

#include "drawing/window_texture.h"
#include "installed_tree.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Reads a little-endian number. Each char passes through an unsigned byte first, since a signed
// char of 0x80 or more would spread its sign over the higher bits. The top byte is widened to 32
// unsigned bits before its shift, which could otherwise overflow an int. The caller must make sure
// that four bytes exist at the offset.
std::uint32_t U32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}
std::uint16_t U16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Gives a null image when the file is missing or cannot be decoded, which the callers test for.
QImage Picture(const std::filesystem::path& path) {
  QImageReader reader(QString::fromStdString(path.string()));
  return reader.read();
}

// The values expected after loading one texture. kNoColor marks a colour that the loaded state
// leaves unset.
struct TextureCase {
  const char* file;
  Color back, fore, grey;
  std::int16_t method, highlight;
};

class TextureTest : public ::testing::Test {
 protected:
  // Loading writes to global settings and texture state, so all three are reset for the tests that
  // follow.
  void TearDown() override {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    WindowTexture() = WindowTextureState{};
  }
};

TEST_F(TextureTest, EveryTextureLoadsWithTheValuesOfItsCompanion) {
  MainState().TexturesFolder = (ProgramFolder() / "Textures").string();
  const std::vector<TextureCase> cases{
      {"_Default.jpg", 0xD8E4EC, 0x203040, 0x808890, kTextureTiled, 0},
      {"Canvas.jpg", kNoColor, 0x183018, kNoColor, kTextureStretchedCut, 1},
      {"Paper.jpg", 0xE2F0F6, kNoColor, 0x909498, kTextureStretchedWhole, 0},
      {"Aida.png", kNoColor, kNoColor, kNoColor, kTextureTiled, 0},  // no companion
  };
  for (const TextureCase& c : cases) {
    SCOPED_TRACE(c.file);
    Setting().BckImage = c.file;
    QImage loaded;
    // The loader leaves decoding to this callback, which also keeps the picture so that its width
    // can be checked below.
    LoadWindowTexture([&loaded](const std::string& path) {
      loaded = Picture(path);
      return loaded.isNull() ? TexturePicture::kNone : TexturePicture::kLoaded;
    });
    // The setting still names the requested file, so the load did not switch to another texture.
    EXPECT_EQ(Setting().BckImage, c.file);
    EXPECT_GE(loaded.width(), 32);
    const WindowTextureState& t = WindowTexture();
    EXPECT_EQ(t.TextureBackColor, c.back);
    EXPECT_EQ(t.TextureForeColor, c.fore);
    EXPECT_EQ(t.TextureGreyColor, c.grey);
    EXPECT_EQ(t.TextureMethod, c.method);
    EXPECT_EQ(t.TextureHighlight, c.highlight);
  }
  // Makes sure that the last case really tests a texture without a companion file.
  EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "Textures/Aida.png.txt"));

  const QImage fabric = Picture(ProgramFolder() / "Textures/Machine/_Default.bmp");
  EXPECT_FALSE(fabric.isNull());
  // The signature is read from the raw bytes, because a successful decode alone does not prove
  // that the file is a bitmap.
  EXPECT_EQ(ReadWholeFile(ProgramFolder() / "Textures/Machine/_Default.bmp").substr(0, 2), "BM");
}

// The fixed offsets hold only for the plain 44-byte header: 12 bytes of RIFF header, 24 of format
// chunk and 8 of data chunk header. The checks on the format chunk's size and on the "data" mark
// confirm that layout.
TEST(Sounds, ShortPcmWaveFiles) {
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string bytes = ReadWholeFile(ProgramFolder() / ("Sounds/Tolvarenne" + std::to_string(n) + ".wav"));
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the mark and the size field itself.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(U16(bytes, 20), 1);  // PCM
    const std::uint16_t channels = U16(bytes, 22);
    const std::uint32_t rate = U32(bytes, 24);
    const std::uint16_t bits = U16(bytes, 34);
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_TRUE(bits == 8 || bits == 16);
    EXPECT_GE(rate, 8000u);
    // Bytes per sample frame, then bytes per second. Mono 16-bit sound at 22050 Hz would give 1 *
    // 16 / 8 = 2 and 44100.
    EXPECT_EQ(U16(bytes, 32), channels * bits / 8);
    EXPECT_EQ(U32(bytes, 28), rate * channels * bits / 8);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const std::uint32_t data = U32(bytes, 40);
    // The samples must fill the rest of the file, so no further chunk may follow them.
    EXPECT_EQ(data, bytes.size() - 44);
    const double seconds = static_cast<double>(data) / (rate * channels * bits / 8);
    EXPECT_GT(seconds, 0.01);
    if (n == 1) EXPECT_LT(seconds, 0.1);  // waited for on every click
    else EXPECT_LT(seconds, 1.0);
  }
}

TEST(HelpPage, AnAnchorForEveryContextAndNoScript) {
  const std::string page = ReadWholeFile(ProgramFolder() / "Help/Tolvarenne-en.html");
  // Searching backwards from position 0 can match only at the very start, so nothing may come
  // before the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("lang=\"en\""), std::string::npos);
  for (const int context : kHelpContexts) {
    const std::string anchor = "id=\"context-" + std::to_string(context) + "\"";
    EXPECT_NE(page.find(anchor), std::string::npos) << anchor;
  }
  // The page is lowered first, so that spellings such as "<SCRIPT" are found too.
  std::string lower = page;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(lower.find("<script"), std::string::npos);
  EXPECT_EQ(lower.find(" onclick"), std::string::npos);
  EXPECT_EQ(lower.find("javascript:"), std::string::npos);
}

TEST(Pictures, SizesOfTheFormsPicturesAndTheExportLogo) {
  const QImage logo(QStringLiteral(":/pictures/AboutLogo.png"));
  EXPECT_EQ(logo.size(), QSize(124, 145));
  const QImage strip(QStringLiteral(":/pictures/AnimationStrip.png"));
  EXPECT_EQ(strip.size(), QSize(17 * 83, 83));
  // The raw bytes are needed as well as the picture: the colour depth is stored at offset 28, 14
  // bytes into the info header that follows the 14-byte file header. The smallest header of this
  // kind takes 14 + 40 = 54 bytes.
  QFile icons_file(QStringLiteral(":/pictures/ThumbnailIcons.bmp"));
  ASSERT_TRUE(icons_file.open(QIODevice::ReadOnly));
  const QByteArray raw = icons_file.readAll();
  const std::string icon_bytes(raw.constData(), static_cast<std::size_t>(raw.size()));
  ASSERT_GE(icon_bytes.size(), 54u);
  EXPECT_EQ(icon_bytes.substr(0, 2), "BM");
  EXPECT_EQ(U16(icon_bytes, 28), 8);  // 256 colours
  const QImage icons = QImage::fromData(raw, "BMP");
  EXPECT_EQ(icons.size(), QSize(336, 48));
  EXPECT_LE(icons.colorCount(), 256);

  // The built-in export logo is a small Windows bitmap.
  const std::string export_logo = ReadWholeFile(ProgramFolder() / "Floss/PcsIco1.tbl");
  EXPECT_EQ(export_logo.substr(0, 2), "BM");
  // A bitmap stores its own length at offset 2, so a file cut short or padded would fail here.
  EXPECT_EQ(U32(export_logo, 2), export_logo.size());
  const QImage export_picture = QImage::fromData(
      QByteArray(export_logo.data(), static_cast<qsizetype>(export_logo.size())), "BMP");
  EXPECT_EQ(export_picture.size(), QSize(48, 48));
}

}  // namespace
