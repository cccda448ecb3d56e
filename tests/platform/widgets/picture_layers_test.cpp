/*
 * Checks how a picture box combines its back colour, its picture and what is drawn on top, by
 * reading single pixels of the drawn image and of widget grabs. Drawing goes through the layers'
 * surface in twips, 15 to the pixel, while pixels are read in box coordinates. The tests follow
 * the drawing through clearing, keeping, resizing and painting. A last test checks that the system
 * colours are taken from a Qt palette.
 */
#include "platform/widgets/picture_layers.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/render/qt_color.h"
#include "platform/widgets/picture_box.h"

namespace {

Color PixelOf(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

TEST(PictureLayers, ClearingShowsThePictureAgain) {
  PictureBox box;
  box.resize(40, 30);
  PictureLayers& layers = box.Layers();
  layers.SetBackColor(0x0000FF);
  // Smaller than the 40 by 30 box: (5, 5) lies on the picture, while (20, 20) lies beyond it and
  // shows the back colour.
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(QColor(0, 255, 0));
  layers.SetPicture(picture);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 5, 5), 0x00FF00);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 20, 20), 0x0000FF);

  // 600 by 450 twips are 40 by 30 pixels, so this covers the whole box, picture included.
  layers.Surface().FilledBox(0, 0, 600, 450, 0xFF0000);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 5, 5), 0xFF0000);
  layers.ClearDrawing();
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 5, 5), 0x00FF00);

  // What is drawn becomes the background it clears to.
  layers.Surface().FilledBox(300, 300, 450, 435, 0xFF0000);
  // The box drawn above starts at pixel 300 / 15 = 20, so (25, 25) lies in it and must survive the
  // clearing.
  layers.KeepDrawingAsPicture();
  layers.ClearDrawing();
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 25, 25), 0xFF0000);

  // A null image takes the picture away, leaving the back colour.
  layers.SetPicture(QImage());
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 5, 5), 0x0000FF);
}

TEST(PictureLayers, ResizingKeepsTheDrawingAndItsState) {
  PictureBox box;
  box.resize(20, 20);
  PictureLayers& layers = box.Layers();
  layers.SetBackColor(0xFFFFFF);
  layers.Surface().SetForeColor(0x123456);
  // 75 twips are 5 pixels: (2, 2) is drawn on, and (50, 30) lies in the area that the resize adds.
  layers.Surface().FilledBox(0, 0, 75, 75, 0x000000);
  box.resize(60, 40);
  EXPECT_EQ(layers.DrawnImage().size(), QSize(60, 40));
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 2, 2), 0x000000);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 50, 30), 0xFFFFFF);
  // The fore colour is state of the surface and must outlast the change of size.
  EXPECT_EQ(layers.Surface().ForeColor(), 0x123456);
  EXPECT_FLOAT_EQ(box.WidthTwips(), 900);
  // The same back colour again leaves the drawing alone.
  layers.SetBackColor(0xFFFFFF);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 2, 2), 0x000000);
  // A grab shows what was drawn.
  EXPECT_EQ(FromQColor(box.grab().toImage().pixelColor(2, 2)), 0x000000);
}

// A paint comes in the middle of a drawing (a stitch-out repaints as it
// sews): it reads the layers and replaces nothing, so what the drawing goes
// on to draw lands in the picture, also after the box grew. Beyond the
// drawing the paint shows the picture on the back colour.
TEST(PictureLayers, APaintLeavesTheSurfaceADrawingHolds) {
  PictureBox box;
  box.resize(20, 20);
  PictureLayers& layers = box.Layers();
  layers.SetBackColor(0x0000FF);
  // Wider than the 20 pixel box: once the box has grown, (30, 5) is on the picture but outside the
  // old drawing, and (50, 30) is outside both.
  QImage picture(40, 10, QImage::Format_RGB32);
  picture.fill(QColor(0, 255, 0));
  layers.SetPicture(picture);
  // This reference is held across the resize and the grab; if a paint replaced the surface, the
  // later drawing through it would be lost or go to freed memory.
  QImageSurface& drawing = layers.Surface();
  box.resize(60, 40);
  const QImage painted = box.grab().toImage();
  EXPECT_EQ(FromQColor(painted.pixelColor(30, 5)), 0x00FF00);
  EXPECT_EQ(FromQColor(painted.pixelColor(50, 30)), 0x0000FF);

  drawing.FilledBox(0, 0, 150, 150, 0x000000);
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 5, 5), 0x000000);
  EXPECT_EQ(layers.DrawnImage().size(), QSize(60, 40));
  EXPECT_EQ(PixelOf(layers.DrawnImage(), 30, 5), 0x00FF00);
}

}  // namespace

#include "drawing/system_colors.h"
#include "model/main_state.h"
#include "platform/widgets/qt_system_colors.h"

namespace {

// Each role gets a colour of its own, so two roles mixed up would show as a wrong value.
TEST(SystemColors, TakenFromThePalette) {
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Text, QColor(4, 5, 6));
  // Must follow the plain Text colour, since setColor without a group sets all groups and would
  // overwrite this one.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(7, 8, 9));
  palette.setColor(QPalette::Button, QColor(10, 11, 12));
  palette.setColor(QPalette::Dark, QColor(13, 14, 15));
  palette.setColor(QPalette::Light, QColor(16, 17, 18));
  palette.setColor(QPalette::Shadow, QColor(19, 20, 21));
  palette.setColor(QPalette::Midlight, QColor(22, 23, 24));
  TakeSystemColors(palette);
  EXPECT_EQ(GetSysColor(system_color::kWindow), MakeColor(1, 2, 3));
  EXPECT_EQ(GetSysColor(system_color::kWindowText), MakeColor(4, 5, 6));
  EXPECT_EQ(GetSysColor(system_color::kGrayText), MakeColor(7, 8, 9));
  EXPECT_EQ(GetSysColor(system_color::kButtonFace), MakeColor(10, 11, 12));
  EXPECT_EQ(MainState().ButtonFaceColor, MakeColor(10, 11, 12));
  EXPECT_EQ(GetSysColor(system_color::kButtonShadow), MakeColor(13, 14, 15));
  EXPECT_EQ(GetSysColor(system_color::kButtonHighlight), MakeColor(16, 17, 18));
  EXPECT_EQ(GetSysColor(system_color::k3DDarkShadow), MakeColor(19, 20, 21));
  EXPECT_EQ(GetSysColor(system_color::k3DLight), MakeColor(22, 23, 24));
  // The system colours and the main state are shared by the whole program, so they are put back
  // for later tests.
  ResetSysColors();
  MainState() = MainWindowState{};
}

}  // namespace
