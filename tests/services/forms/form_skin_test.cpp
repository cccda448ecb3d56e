#include "services/forms/form_skin.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <fstream>

#include "drawing/skin_colors.h"
#include "drawing/system_colors.h"
#include "drawing/window_texture.h"
#include "kit/shown_colors.h"
#include "kit/test_files.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/form.h"
#include "platform/widgets/picture_box.h"
#include "services/language_texts.h"
#include "services/forms/twips_geometry.h"
#include "services/settings.h"

namespace {

constexpr Color kWindow = 0xF8F4F0;
constexpr Color kWindowText = 0x102030;
constexpr Color kGrayText = 0x808080;

// A form with one control of each kind the skin treats apart.
class TestForm : public Form {
 public:
  TestForm() {
    resize(200, 100);
    dimmed = Control<QLabel>("eLbl", "7404*");
    dimmed->setText("Dimmed");
    star_only = Control<QLabel>("eStar", "*");
    star_only->setText("Keep");
    plain = Control<QLabel>("eTxt", "");
    plain->setText("Plain");
    combo = Control<QComboBox>("cD4Lng", "+");
    button = Control<QPushButton>("cBtn", "100B");
    preview = Control<PictureBox>("cD0Prv", "");
    files = Control<FileListBox>("cD0Fil", "");
    line = Control<QFrame>("lnSep", "");
    line->setFrameShape(QFrame::HLine);
    menu_item = new QAction("Menu", this);
    SetControlTag(*menu_item, "0013");
    owned_dialog = new Form(this);
    owned_control = new QComboBox(owned_dialog);
    SetControlTag(*owned_control, "+");
  }

  template <class T>
  T* Control(const char* name, const char* tag) {
    auto* control = new T(this);
    control->setObjectName(name);
    SetControlTag(*control, tag);
    return control;
  }

  QLabel* dimmed;
  QLabel* star_only;
  QLabel* plain;
  QComboBox* combo;
  QPushButton* button;
  PictureBox* preview;
  FileListBox* files;
  QFrame* line;
  QAction* menu_item;
  Form* owned_dialog;
  QComboBox* owned_control;
};

class FormSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    SetSysColor(system_color::kWindow, kWindow);
    SetSysColor(system_color::kWindowText, kWindowText);
    SetSysColor(system_color::kGrayText, kGrayText);
    Languages().LanguageTexts = ParseLanguageFile("0013\n&File\n100B\n&Export\n7404\nDim &label\n");
    Setting().ShwHKeys = true;
    MainState().TexturesFolder = folder_.Path().string();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    WindowTexture() = WindowTextureState{};
    SkinWidgets() = SkinWidgetState{};
    Languages().LanguageTexts = {};
    ResetSysColors();
  }

  // A texture of 10 x 10 pixels: red on the left half, blue on the right.
  std::string WriteTexture(const std::string& name, const std::string& companion = "") {
    QImage texture(10, 10, QImage::Format_RGB32);
    texture.fill(Qt::blue);
    QPainter(&texture).fillRect(0, 0, 5, 10, Qt::red);
    texture.save(QString::fromStdString(folder_.File(name)));
    if (!companion.empty()) std::ofstream(folder_.File(name + ".txt")) << companion;
    return name;
  }

  TempFolder folder_;
};

TEST_F(FormSkinTest, ControlsTakeTheSkin) {
  TestForm form;
  const Color preview_back = BackColorOf(*form.preview);
  SkinWidgets().PreviewPicture = form.preview;
  ApplySkin(form);

  // Captions from the Tag keys; a Tag without a key keeps the caption.
  EXPECT_EQ(form.dimmed->text(), "Dim label");  // a label without a buddy shows no hot-key mark
  EXPECT_EQ(form.button->text(), "&Export");
  EXPECT_EQ(form.menu_item->text(), "&File");
  EXPECT_EQ(form.star_only->text(), "Keep");
  EXPECT_EQ(form.plain->text(), "Plain");

  // Without a texture and InColour: the system's colours, the dimmed label grey.
  EXPECT_EQ(BackColorOf(*form.plain), kWindow);
  EXPECT_EQ(TextColorOf(*form.plain), kWindowText);
  EXPECT_EQ(TextColorOf(*form.dimmed), kGrayText);
  EXPECT_EQ(TextColorOf(*form.star_only), kGrayText);
  EXPECT_EQ(TextColorOf(*form.line), kWindowText);
  EXPECT_EQ(BackColorOf(*form.combo), kWindow);
  // The preview keeps its own colours.
  EXPECT_EQ(BackColorOf(*form.preview), preview_back);
  EXPECT_NE(form.preview->Layers().BackColor(), kWindow);
  ApplySkin(form);  // a second preparation registers nothing again

  // The file list loses its frame.
  EXPECT_EQ(form.files->frameShape(), QFrame::NoFrame);

  // The autofocus control registered once, its Tag emptied; the owned
  // dialog's control is not the form's.
  SkinWidgetState& skin = SkinWidgets();
  ASSERT_EQ(skin.AutofocusWindowCount, 1);
  EXPECT_EQ(skin.AutofocusWindows[1], form.combo);
  EXPECT_EQ(ControlTag(*form.combo), "");
  EXPECT_EQ(ControlTag(*form.owned_control), "+");
  EXPECT_EQ(ControlTag(*form.dimmed), "7404*");
}

TEST_F(FormSkinTest, AutofocusEntriesOfDestroyedControlsReadAsNull) {
  auto form = std::make_unique<TestForm>();
  ApplySkin(*form);
  form.reset();
  ASSERT_EQ(SkinWidgets().AutofocusWindowCount, 1);
  EXPECT_TRUE(SkinWidgets().AutofocusWindows[1].isNull());
  // A count put back by the message dialog is grown again from there.
  TestForm second;
  SkinWidgets().AutofocusWindowCount = 0;
  ApplySkin(second);
  EXPECT_EQ(SkinWidgets().AutofocusWindowCount, 1);
  EXPECT_EQ(SkinWidgets().AutofocusWindows.size(), 2u);
  EXPECT_EQ(SkinWidgets().AutofocusWindows[1], second.combo);
}

TEST_F(FormSkinTest, NoTextureGivesThePlainFormAndItsAverage) {
  TestForm form;
  form.Layers().SetBackColor(0x405060);
  Setting().BckImage = "";
  LoadWindowTexture();
  ApplySkin(form);
  EXPECT_FALSE(form.Layers().Picture().isNull());
  EXPECT_EQ(PixelOf(form.Layers().Picture(), 100, 50), 0x405060);
  EXPECT_EQ(MainState().TextureAverageColor, 0x405060);
}

TEST_F(FormSkinTest, TiledTexture) {
  Setting().BckImage = WriteTexture("Halves.png");
  LoadWindowTexture();
  ASSERT_EQ(SkinWidgets().WindowTexturePicture.size(), QSize(10, 10));
  TestForm form;
  ApplySkin(form);
  const QImage& picture = form.Layers().Picture();
  EXPECT_EQ(PixelOf(picture, 2, 3), 0x0000FF);    // red
  EXPECT_EQ(PixelOf(picture, 7, 3), 0xFF0000);    // blue
  EXPECT_EQ(PixelOf(picture, 192, 95), 0x0000FF);
  EXPECT_EQ(PixelOf(picture, 199, 99), 0xFF0000);
  // The average of the top-left 8 x 8 block, as the colour routine mixes it.
  EXPECT_EQ(MainState().TextureAverageColor, AverageBlockColor([&picture](int x, int y) {
              return PixelOf(picture, x, y);
            }));
  // Clearing a drawing comes back to the texture.
  form.Layers().Surface().FilledBox(0, 0, 3000, 1500, 0x00FF00);
  form.Layers().ClearDrawing();
  EXPECT_EQ(PixelOf(form.Layers().DrawnImage(), 2, 3), 0x0000FF);
}

// A dialog that grows to show its last button whole after it took the skin
// is textured over the strip it gained, not left in the plain colour.
TEST_F(FormSkinTest, AFormGrownForItsLastControlIsTexturedThroughout) {
  Setting().BckImage = WriteTexture("Halves.png");
  LoadWindowTexture();
  TestForm form;
  ApplySkin(form);
  auto* last = new QPushButton(&form);
  last->setGeometry(10, 110, 60, 20);  // below the form's 100 pixels
  KeepControlInside(form, *last, 150);
  ASSERT_EQ(form.height(), 140);
  const QImage& picture = form.Layers().Picture();
  ASSERT_EQ(picture.height(), 140);
  EXPECT_EQ(PixelOf(picture, 2, 135), 0x0000FF);  // red
  EXPECT_EQ(PixelOf(picture, 7, 135), 0xFF0000);  // blue
}

TEST_F(FormSkinTest, StretchedTextureAndCompanionColours) {
  Setting().BckImage = WriteTexture("halves.png", "METHOD=2\nBACKCOLOR=00336699\nFORECOLOR=FFFFFF\n");
  Setting().InColour = true;
  LoadWindowTexture();
  EXPECT_EQ(WindowTexture().TextureMethod, kTextureStretchedWhole);
  TestForm form;
  ApplySkin(form);
  const QImage& picture = form.Layers().Picture();
  EXPECT_EQ(PixelOf(picture, 10, 50), 0x0000FF);   // the left half red
  EXPECT_EQ(PixelOf(picture, 190, 50), 0xFF0000);  // the right half blue
  EXPECT_EQ(BackColorOf(*form.plain), 0x336699);
  EXPECT_EQ(TextColorOf(*form.plain), 0xFFFFFF);
  // No grey colour given: the system's, InColour or not, lightened toward
  // the white text until it reads on the dark back colour and texture.
  const Color dimmed = TextColorOf(*form.dimmed);
  EXPECT_GT(dimmed & 0xFF, kGrayText & 0xFF);
  EXPECT_LT(dimmed & 0xFF, 0xFF);
  EXPECT_GE(ContrastRatio(dimmed, 0x336699), kDimTextContrast);
  EXPECT_GE(ContrastRatio(dimmed, MainState().TextureAverageColor), kDimTextContrast);
  // Disabled controls show their text in that colour too.
  EXPECT_EQ(FromQColor(form.plain->palette().color(QPalette::Disabled, QPalette::WindowText)), dimmed);
  EXPECT_EQ(FromQColor(form.button->palette().color(QPalette::Disabled, QPalette::ButtonText)), dimmed);
}

TEST_F(FormSkinTest, ATextureThatCannotLoadClearsBckImage) {
  std::ofstream(folder_.File("broken.jpg")) << "not a picture at all";
  std::ofstream(folder_.File("broken.jpg.txt")) << "BACKCOLOR=FF\n";
  Setting().BckImage = "broken.jpg";
  LoadWindowTexture();
  EXPECT_EQ(Setting().BckImage, "");
  EXPECT_TRUE(SkinWidgets().WindowTexturePicture.isNull());
  EXPECT_EQ(WindowTexture().TextureBackColor, kNoColor);
  TestForm form;
  form.Layers().SetBackColor(0x405060);
  ApplySkin(form);
  EXPECT_EQ(PixelOf(form.Layers().Picture(), 100, 50), 0x405060);
}

// A picture with a side past 4,096 pixels is no texture, whether its header
// tells its size (refused before it is decoded) or not; one of 4,096 is. A
// refused one stays the chosen texture: the setting is the user's, saved at
// Quit, and the window is drawn without a texture.
TEST_F(FormSkinTest, ATexturePictureLargerThanATileNeedsIsRefused) {
  struct SideCase {
    const char* name;
    int width;
    int height;
    bool taken;
  };
  for (const SideCase c : {SideCase{"wide.png", 4097, 2, false}, SideCase{"tall.bmp", 2, 4097, false},
                           SideCase{"tall.ppm", 2, 4097, false}, SideCase{"edge.png", 4096, 2, true}}) {
    SCOPED_TRACE(c.name);
    QImage picture(c.width, c.height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder_.File(c.name))));
    Setting().BckImage = c.name;
    LoadWindowTexture();
    EXPECT_EQ(Setting().BckImage, c.name);
    EXPECT_EQ(SkinWidgets().WindowTexturePicture.isNull(), !c.taken);
    if (!c.taken) {
      TestForm form;
      form.Layers().SetBackColor(0x405060);
      ApplySkin(form);
      EXPECT_EQ(PixelOf(form.Layers().Picture(), 100, 50), 0x405060);
    }
  }
}

TEST_F(FormSkinTest, CopyPictureRegionBeyondSixteenBits) {
  Setting().BckImage = WriteTexture("wide.png");
  LoadWindowTexture();
  TestForm form;
  form.resize(2600, 60);  // wider than 32767 twips
  ApplySkin(form);
  PictureBox box;
  box.resize(20, 20);
  // From 2500 pixels (37500 twips): columns 2500..2519, red from 2500 to 2504.
  CopyPictureRegion(form, 37500, 37500 + 19 * 15, 150, 150 + 19 * 15, box);
  const QImage& copied = box.Layers().Picture();
  EXPECT_EQ(PixelOf(copied, 0, 0), 0x0000FF);
  EXPECT_EQ(PixelOf(copied, 4, 19), 0x0000FF);
  EXPECT_EQ(PixelOf(copied, 5, 0), 0xFF0000);
  EXPECT_EQ(PixelOf(copied, 19, 19), 0xFF0000);
  // Beyond the form's picture nothing is copied: the box keeps its colour.
  PictureBox outside;
  outside.resize(10, 10);
  outside.Layers().SetBackColor(0x00FF00);
  CopyPictureRegion(form, 40000 * 2, 40000 * 2 + 150, 0, 150, outside);
  EXPECT_EQ(PixelOf(outside.Layers().Picture(), 5, 5), 0x00FF00);
}

}  // namespace
