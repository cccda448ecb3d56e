// The symbol fonts as the chart draws them: each registers under its face,
// has a glyph of its own for every code that is not blank, and no two codes
// of a font look the same.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <map>
#include <set>
#include <string>

#include "base/file_bytes.h"
#include "base/text_codec.h"
#include "installed_tree.h"
#include "kit/test_files.h"
#include "platform/render/qimage_surface.h"
#include "platform/render/qt_text.h"

namespace {

QString CharacterOf(int code) { return ToQString(DecodeWindows1252(std::string(1, static_cast<char>(code)))); }

// The symbol of a code drawn the way the chart draws it, cropped to what was drawn.
QImage DrawnSymbol(const std::string& face, int code) {
  QImageSurface surface(64, 64, 0xFFFFFF);
  EXPECT_TRUE(surface.SetFontName(face));
  surface.SetFontSize(30);
  surface.SetCurrentPoint(0, 0);
  surface.PrintText(DecodeWindows1252(std::string(1, static_cast<char>(code))));
  return surface.Image().copy();
}

// The same with no other font filling in a character the font lacks.
QImage DrawnAlone(const QFont& only, const QString& character) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(only);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(4, 48), character);
  return image;
}

bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

class SymbolFontTest : public ::testing::TestWithParam<SymbolFontFile> {};

TEST_P(SymbolFontTest, RegistersAndDrawsEveryCode) {
  const SymbolFontFile font = GetParam();
  const QString path = QString::fromStdString((ProgramFolder() / "Floss" / font.File).string());
  const int id = QFontDatabase::addApplicationFont(path);
  ASSERT_GE(id, 0) << font.File;
  EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QString::fromLatin1(font.Face)});

  // Glyphs of the font itself, with no other font filling in.
  QFont only(QString::fromLatin1(font.Face));
  only.setStyleStrategy(QFont::NoFontMerging);
  only.setPixelSize(40);
  const QFontMetricsF metrics(only);
  EXPECT_EQ(QFontInfo(only).family(), QString::fromLatin1(font.Face));

  std::map<QByteArray, int> pictures;
  for (int code = 32; code <= 255; ++code) {
    SCOPED_TRACE(testing::Message() << font.File << " code " << code);
    const QImage drawn = DrawnSymbol(font.Face, code);
    if (IsBlankSymbolCode(code)) {
      EXPECT_TRUE(IsBlank(drawn));
      continue;
    }
    const QString character = CharacterOf(code);
    EXPECT_TRUE(metrics.inFontUcs4(character.toUcs4().value(0)));
    EXPECT_FALSE(IsBlank(DrawnAlone(only, character)));
    EXPECT_FALSE(IsBlank(drawn));
    const QByteArray bytes(reinterpret_cast<const char*>(drawn.constBits()), drawn.sizeInBytes());
    const auto [other, fresh] = pictures.emplace(bytes, code);
    EXPECT_TRUE(fresh) << "looks like code " << other->second;
  }
  QFontDatabase::removeApplicationFont(id);
}

INSTANTIATE_TEST_SUITE_P(Floss, SymbolFontTest, ::testing::ValuesIn(kSymbolFonts),
                         [](const auto& font_info) { return std::string(font_info.param.File).substr(0, 7); });

TEST(UrsaSymbolMap, NumbersTheSymbolsOfTheUrsaFont) {
  std::string bytes;
  ASSERT_TRUE(ReadSmallFile((ProgramFolder() / "Floss/UrsaSmb.tbl").string(), bytes));
  ASSERT_GE(bytes.size(), 2u);
  const int count = static_cast<std::uint8_t>(bytes[0]) | static_cast<std::uint8_t>(bytes[1]) << 8;
  ASSERT_EQ(bytes.size(), 2u + 2u * static_cast<std::size_t>(count));
  std::set<int> codes, numbers;
  for (int i = 0; i < count; ++i) {
    const int code = static_cast<std::uint8_t>(bytes[2 + 2 * i]);
    const int number = static_cast<std::uint8_t>(bytes[3 + 2 * i]);
    EXPECT_FALSE(IsBlankSymbolCode(code)) << code;
    EXPECT_GE(code, 33);
    codes.insert(code);
    numbers.insert(number);
  }
  // Every symbol of the font has a number of its own.
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(count, 223 - 7);
}

}  // namespace
