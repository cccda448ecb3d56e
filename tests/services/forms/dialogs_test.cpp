// The logo, symbol font, rename, external program and debugging dialogs.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"
#include "kit/byte_builder.h"
#include "kit/form_geometry.h"
#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "platform/render/qt_color.h"
#include "services/dialog_state.h"
#include "services/forms/external_programs_dialog.h"
#include "services/forms/form_skin.h"
#include "services/forms/logo_picture_dialog.h"
#include "services/forms/rename_dialog.h"
#include "services/forms/symbol_font_dialog.h"
#include "services/forms/test_menu_dialog.h"
#include "services/forms/twips_geometry.h"
#include "services/language_texts.h"
#include "services/logo_choice.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/update_check.h"

namespace fs = std::filesystem;

namespace {

// Puts the global state that these dialogs work on back to its defaults. The dialogs give their
// answers through these globals, so an answer left over from one test could pass for the result of
// the next.
void ResetState() {
  Setting() = Settings{};
  MainState() = MainWindowState{};
  Dialog() = DialogState{};
  SkinWidgets() = SkinWidgetState{};
  Languages() = LanguageTextState{};
  UpdateCheck() = UpdateCheckState{};
}

// A picture of one colour written in a format Qt writes.
void WritePicture(const std::string& path, int width, int height, const char* format, QColor color = Qt::red) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
  // goes on without the picture.
  ASSERT_TRUE(image.save(QString::fromStdString(path), format));
}

// Gives the logo dialog a home of its own: HOME points to a temporary folder with an empty
// Pictures folder in it, which is where the dialog starts when it has no file to show. Messages go
// to a recording port instead of the screen.
class LogoDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetState();
    // getenv gives null for an unset variable, which a std::string cannot be built from. The value
    // is copied because the setenv below may make the pointer stale.
    old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    pictures_ = (home_.Path() / "Pictures").string();
    fs::create_directory(pictures_);
    MainState().FlossFolder = floss_.Path().string();
    // Blue, where the other pictures are red, so a preview pixel tells which picture is shown.
    WritePicture(BuiltInLogoPath(), 48, 48, "BMP", Qt::blue);
    SetMessagePort(&sink_);
  }
  void TearDown() override {
    // The port belongs to the fixture and must be taken out before it is destroyed.
    SetMessagePort(nullptr);
    setenv("HOME", old_home_.c_str(), 1);
    ResetState();
  }
  std::string Picture(const std::string& name) const { return pictures_ + "/" + name; }
  // Reads the preview as drawn, in pixels of the whole box, so callers add 2 for its border. In a
  // Color red is the lowest byte, which makes pure blue 0xFF0000.
  static Color PreviewPixel(LogoPictureDialog& dialog, int x, int y) {
    return FromQColor(dialog.cPrv->Layers().DrawnImage().pixelColor(x, y));
  }
  // Leaves some play, since a JPEG does not keep a colour exactly.
  static bool Reddish(Color c) { return RedOf(c) > 200 && GreenOf(c) < 60 && BlueOf(c) < 60; }

  TempFolder home_;
  TempFolder floss_;
  std::string pictures_;
  std::string old_home_;
  RecordingMessagePort sink_;
};

TEST_F(LogoDialogTest, TheBuiltInLogoHidesTheLists) {
  Setting().LogoPCS8 = "internal";
  LogoPictureDialog dialog;
  EXPECT_TRUE(dialog.cOpt->isChecked());
  for (QWidget* list : {static_cast<QWidget*>(dialog.cDrv), static_cast<QWidget*>(dialog.cDir),
                        static_cast<QWidget*>(dialog.cFil), static_cast<QWidget*>(dialog.eLgd[0]),
                        static_cast<QWidget*>(dialog.eLgd[1])})
    EXPECT_TRUE(list->isHidden());
  // With the lists hidden the form is 2160 twips high, against 5805 when they show; the caption's
  // difference is added to either.
  EXPECT_EQ(dialog.FormHeightTwips(), 2160 + GetCaptionHeightDelta());
  EXPECT_EQ(dialog.ChosenPath(), BuiltInLogoPath());
  // 48 x 48 pixels fit as 62 x 62 from (23, 5), inside the box's border.
  EXPECT_EQ(PreviewPixel(dialog, 2 + 23 + 31, 2 + 5 + 31), 0xFF0000);  // blue
  // The picture starts at column 2 + 23 = 25, so column 24 is still the white ground.
  EXPECT_EQ(PreviewPixel(dialog, 2 + 22, 2 + 36), 0xFFFFFF);
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Setting().LogoPCS8, "internal");
  EXPECT_TRUE(Dialog().DialogClosed);
}

// A stored file that is gone still opens the lists, and the first picture by name, a.jpg, is
// picked in its place. OK then stores that one. The missing file's folder and the start folder are
// the same here.
TEST_F(LogoDialogTest, ADeletedFileOpensTheStartFolder) {
  WritePicture(Picture("b.bmp"), 10, 10, "BMP");
  WritePicture(Picture("a.jpg"), 10, 10, "JPG");
  Setting().LogoPCS8 = Picture("gone.bmp");
  LogoPictureDialog dialog;
  EXPECT_FALSE(dialog.cOpt->isChecked());
  EXPECT_FALSE(dialog.cFil->isHidden());
  EXPECT_TRUE(dialog.cFil->isEnabled());
  EXPECT_EQ(dialog.FormHeightTwips(), 5805 + GetCaptionHeightDelta());
  EXPECT_EQ(dialog.ListedFolder(), pictures_);
  EXPECT_EQ(dialog.cFil->count(), 2);
  EXPECT_EQ(dialog.ChosenPath(), Picture("a.jpg"));
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Setting().LogoPCS8, Picture("a.jpg"));
}

TEST_F(LogoDialogTest, AcceptingAFolderStoresTheBuiltInLogo) {
  Setting().LogoPCS8 = "";
  LogoPictureDialog dialog;
  dialog.cOpt->click();  // unchecked, no file picked before: the start folder
  EXPECT_FALSE(dialog.cFil->isHidden());
  // The empty Pictures folder leaves nothing to pick, so the list shows but is disabled, and the
  // chosen path is the folder with a slash at its end.
  EXPECT_FALSE(dialog.cFil->isEnabled());
  EXPECT_EQ(dialog.ChosenPath(), pictures_ + "/");
  EXPECT_EQ(PreviewPixel(dialog, 56, 38), 0xFFFFFF);  // nothing to preview
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  // A folder is no picture, so OK falls back to the built-in logo.
  EXPECT_EQ(Setting().LogoPCS8, "internal");
}

TEST_F(LogoDialogTest, CancelAfterAPickChangesNothing) {
  WritePicture(Picture("a.bmp"), 10, 10, "BMP");
  WritePicture(Picture("b.bmp"), 10, 10, "BMP");
  Setting().LogoPCS8 = Picture("b.bmp");
  {
    LogoPictureDialog dialog;
    // The stored picture is selected on opening: b.bmp is row 1, after a.bmp.
    EXPECT_EQ(dialog.cFil->currentRow(), 1);
    dialog.cFil->setCurrentRow(0);
    EXPECT_EQ(dialog.ChosenPath(), Picture("a.bmp"));
    QTest::mouseClick(dialog.cBtn[1], Qt::LeftButton);
  }
  // Looked at after the dialog is destroyed: neither the pick, Cancel nor the destructor has
  // written the setting, which OK alone does below.
  EXPECT_EQ(Setting().LogoPCS8, Picture("b.bmp"));
  LogoPictureDialog again;
  again.cFil->setCurrentRow(0);
  QTest::mouseClick(again.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Setting().LogoPCS8, Picture("a.bmp"));
}

TEST_F(LogoDialogTest, PreviewsFitEveryFormat) {
  const fs::path fixtures = SourceFolder() / "tests/services/forms/fixtures";
  WritePicture(Picture("wide.bmp"), 200, 100, "BMP");
  WritePicture(Picture("small.jpg"), 50, 50, "JPG");
  // Qt reads GIF but does not write it, so these two come from the fixtures.
  fs::copy_file(fixtures / "red_200x100.gif", Picture("wide2.gif"));
  fs::copy_file(fixtures / "red_50x50.gif", Picture("small2.gif"));
  Setting().LogoPCS8 = Picture("wide.bmp");
  LogoPictureDialog dialog;
  for (int row = 0; row < dialog.cFil->count(); ++row) {
    dialog.cFil->setCurrentRow(row);
    const std::string name = dialog.cFil->item(row)->text().toStdString();
    SCOPED_TRACE(name);
    const bool wide = name.rfind("wide", 0) == 0;
    // The file's name gives its size: 200 x 100 for the wide ones, 50 x 50 for the others. The
    // preview is checked against what FitLogoPreview returns; a fit in plain numbers is checked
    // with the built-in logo above.
    const LogoPreviewFit fit = FitLogoPreview(wide ? 200 : 50, wide ? 100 : 50);
    const int left = 2 + fit.X;
    const int top = 2 + fit.Y;
    // Three points inside the picture, its middle and one pixel in from two opposite corners, and
    // then four just outside, one on each side. A fit 62 wide at X 23 covers columns 25 to 86, so
    // left + fit.Width is 87, the first column beyond it.
    EXPECT_TRUE(Reddish(PreviewPixel(dialog, left + fit.Width / 2, top + fit.Height / 2)));
    EXPECT_TRUE(Reddish(PreviewPixel(dialog, left + 1, top + 1)));
    EXPECT_TRUE(Reddish(PreviewPixel(dialog, left + fit.Width - 2, top + fit.Height - 2)));
    EXPECT_EQ(PreviewPixel(dialog, left - 1, top + fit.Height / 2), 0xFFFFFF);
    EXPECT_EQ(PreviewPixel(dialog, left + fit.Width / 2, top - 1), 0xFFFFFF);
    EXPECT_EQ(PreviewPixel(dialog, left + fit.Width, top + fit.Height / 2), 0xFFFFFF);
    EXPECT_EQ(PreviewPixel(dialog, left + fit.Width / 2, top + fit.Height), 0xFFFFFF);
  }
}

// Names are bytes: a folder and a picture whose names are not UTF-8 open
// from their rows.
TEST_F(LogoDialogTest, NamesThatAreNotUtf8Open) {
  const std::string folder = pictures_ + "/Stiche\xF6";
  // A \x escape takes in as many hex digits as follow it. The t ends this one; a letter from a to
  // f there would become part of the byte.
  const std::string picture = folder + "/Bl\xFCte.bmp";
  fs::create_directory(folder);
  WritePicture(Picture("a.bmp"), 10, 10, "BMP");
  // QString::fromStdString reads UTF-8 and would spoil these names, so the picture is saved under
  // a plain name and copied by its raw bytes.
  fs::copy_file(Picture("a.bmp"), picture);
  Setting().LogoPCS8 = Picture("a.bmp");
  LogoPictureDialog dialog;
  QListWidgetItem* row = nullptr;
  // The row's text cannot show the odd byte as it is, so the row is found by the part before it.
  for (int i = 0; i < dialog.cDir->count(); ++i)
    if (dialog.cDir->item(i)->text().startsWith(QStringLiteral("Stiche"))) row = dialog.cDir->item(i);
  ASSERT_NE(row, nullptr);
  // Stands for the user's activating the row, without needing the list on screen.
  emit dialog.cDir->itemActivated(row);
  EXPECT_EQ(dialog.ListedFolder(), folder);
  ASSERT_EQ(dialog.cFil->count(), 1);
  dialog.cFil->setCurrentRow(0);
  // Equal byte for byte, which a path put together from the rows' decoded text would not be.
  EXPECT_EQ(dialog.ChosenPath(), picture);
  EXPECT_TRUE(Reddish(PreviewPixel(dialog, 2 + 56, 2 + 38)));
}

TEST_F(LogoDialogTest, AVolumeThatCannotBeListedIsReported) {
  WritePicture(Picture("a.bmp"), 10, 10, "BMP");
  Setting().LogoPCS8 = Picture("a.bmp");
  LogoPictureDialog dialog;
  // A row for a folder that does not exist, added at the end and then selected as a user would.
  dialog.cDrv->addItem(QStringLiteral("/no/such/volume"), QStringLiteral("/no/such/volume"));
  dialog.cDrv->setCurrentIndex(dialog.cDrv->count() - 1);
  // One message only, and the dialog returns to the volume, folder and picture it had before.
  EXPECT_EQ(sink_.codes, std::vector<int>{5});
  EXPECT_EQ(dialog.ListedFolder(), pictures_);
  EXPECT_EQ(dialog.ChosenPath(), Picture("a.bmp"));
  EXPECT_NE(dialog.cDrv->currentIndex(), dialog.cDrv->count() - 1);
}

// Clean state before and after each test, for the dialogs that need no folders of their own.
// ExternalDialogTest builds on it.
class FormDialogTest : public testing::Test {
 protected:
  void SetUp() override { ResetState(); }
  void TearDown() override { ResetState(); }
};

TEST_F(FormDialogTest, SymbolFontAnswers) {
  SymbolFontDialog dialog;
  // Row 1 is chosen further down, so two fonts are the least this test can work with.
  ASSERT_GT(dialog.cFnt->count(), 1);
  // No row may sort before the one above it when case is ignored; equal names are allowed.
  for (int row = 1; row < dialog.cFnt->count(); ++row)
    EXPECT_FALSE(LessWithoutCase(dialog.cFnt->itemText(row).toStdString(), dialog.cFnt->itemText(row - 1).toStdString()));
  // The answer is filled in as soon as the dialog opens and follows the selection, before any
  // button is pressed.
  EXPECT_EQ(Dialog().DialogResultText, dialog.cFnt->itemText(0).toStdString());
  EXPECT_FALSE(dialog.cSmb->Layers().Picture().isNull());
  dialog.cFnt->setCurrentIndex(1);
  const std::string chosen = dialog.cFnt->itemText(1).toStdString();
  EXPECT_EQ(Dialog().DialogResultText, chosen);
  QTest::mouseClick(dialog.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, 0);
  EXPECT_EQ(Dialog().DialogResultText, chosen);
  EXPECT_TRUE(dialog.isHidden());
  // Each of the three buttons answers with its own index; button 0 was pressed above.
  for (int index : {1, 2}) {
    SymbolFontDialog other;
    QTest::mouseClick(other.cBtn[index], Qt::LeftButton);
    EXPECT_EQ(Dialog().DialogResult, index);
  }
}

TEST_F(FormDialogTest, RenameEdgeCases) {
  MainState().CurrentPatternPath = "/patterns/Garden.PAT";
  Languages().LanguageTexts = ParseLanguageFile("7802\nRename %1\n");
  RenameDialog dialog;
  dialog.show();
  // The name and the extension get a box each. The extension keeps its capitals and cannot be
  // edited, and Rename stays disabled until the name differs.
  EXPECT_EQ(dialog.cTxt[0]->text(), "Garden");
  EXPECT_EQ(dialog.cTxt[1]->text(), ".PAT");
  EXPECT_TRUE(dialog.cTxt[1]->isReadOnly());
  EXPECT_EQ(dialog.eLgd->text(), "Rename \u00abGarden.PAT\u00bb");
  EXPECT_FALSE(dialog.cBtn[1]->isEnabled());

  dialog.cTxt[0]->setFocus();
  dialog.cTxt[0]->setCursorPosition(6);
  // Typed at the end of the name, characters that a file name may not have are refused.
  QTest::keyClicks(dialog.cTxt[0], "?|");
  EXPECT_EQ(dialog.cTxt[0]->text(), "Garden");
  dialog.cTxt[0]->insert(QStringLiteral("/../x"));  // pasted
  // Pasted text is filtered as well: the slashes go and the dots stay, so /../x adds ..x to the
  // name.
  EXPECT_EQ(dialog.cTxt[0]->text(), "Garden..x");
  EXPECT_TRUE(dialog.cBtn[1]->isEnabled());

  dialog.cTxt[0]->selectAll();
  QTest::keyClick(dialog.cTxt[0], Qt::Key_Delete);
  // An emptied box takes the old name back, selected so that typing replaces it, and Rename is
  // disabled again.
  EXPECT_EQ(dialog.cTxt[0]->text(), "Garden");
  EXPECT_EQ(dialog.cTxt[0]->selectedText(), "Garden");
  EXPECT_FALSE(dialog.cBtn[1]->isEnabled());

  // A change of case alone counts as a new name.
  dialog.cTxt[0]->setText("garden");
  EXPECT_TRUE(dialog.cBtn[1]->isEnabled());
  QTest::mouseClick(dialog.cBtn[1], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, 1);
  EXPECT_EQ(Dialog().DialogResultText, "garden.PAT");

  RenameDialog cancelled;
  cancelled.cTxt[0]->setText("Roses");
  QTest::mouseClick(cancelled.cBtn[0], Qt::LeftButton);
  EXPECT_EQ(Dialog().DialogResult, 0);
  // Cancel leaves the typed name in the result text, so a caller must go by DialogResult and not
  // by the text.
  EXPECT_EQ(Dialog().DialogResultText, "Roses.PAT");
}

// Four programs in the table, three of them offered in the popup list. Both lists count from 1: an
// offer's entry 4 is the program with USERID 40, and entry 1 the one with 7. The program with
// USERID -3 is not offered and has flags of its own.
class ExternalDialogTest : public FormDialogTest {
 protected:
  void SetUp() override {
    FormDialogTest::SetUp();
    MainState().ExternalProgramsPath = folder_.File("Tolvarenne2.dat");
    // The first text is for a label alone, the second for a label with its version.
    Languages().LanguageTexts = ParseLanguageFile("0101\n%1\n0102\n%1 (%2)\n");
    for (std::int16_t id : {7, -3, 12, 40}) {
      ExternalProgram program;
      program.USERID = id;
      program.EXEMOD = static_cast<std::uint8_t>(id == -3 ? 6 : 0);
      MainState().ExternalProgramTable.Add(program);
    }
    Offer(4, "Viewer", "2.0", 1);
    Offer(1, "Editor", "", 0);
    Offer(3, "Editor", "", 8);
  }
  static void Offer(std::int16_t entry, const std::string& label, const std::string& version, std::uint8_t flags) {
    PopupProgram program;
    program.TableEntry = entry;
    program.Label = label;
    program.VersionLabel = version;
    program.Options = flags;
    MainState().PopupProgramList.Add(program);
  }
  TempFolder folder_;
};

TEST_F(ExternalDialogTest, RowsFlagsAndTheFile) {
  // Forty bytes of old content, longer than what the dialog writes. The unnamed stream closes the
  // file at the end of the statement.
  std::ofstream(MainState().ExternalProgramsPath, std::ios::binary) << std::string(40, '\x05');
  ExternalProgramsDialog dialog;
  ASSERT_EQ(dialog.cExe->count(), 3);
  EXPECT_EQ(dialog.cExe->itemText(0), "Editor");
  EXPECT_EQ(dialog.cExe->itemText(1), "Editor");
  EXPECT_EQ(dialog.cExe->itemText(2), "Viewer (2.0)");
  // Rows are sorted by label, so each keeps its place in PopupProgramList as item data. That tells
  // the two rows named Editor apart.
  EXPECT_EQ(dialog.cExe->itemData(0).toInt(), 2);
  EXPECT_EQ(dialog.cExe->itemData(1).toInt(), 3);
  EXPECT_FALSE(dialog.cOpt[3]->isChecked());
  dialog.cExe->setCurrentIndex(1);
  // Box 3 stands for the flag 8, box 2 for 4 and box 0 for 1.
  EXPECT_TRUE(dialog.cOpt[3]->isChecked());
  dialog.cExe->setCurrentIndex(0);
  dialog.cOpt[2]->click();
  QTest::mouseClick(dialog.eOpt[3], Qt::LeftButton);
  // Box 2 gives 4 and the click on the label of box 3 gives 8, together 12. The flags are stored
  // at once, before the dialog closes.
  EXPECT_EQ(MainState().PopupProgramList[2].Options, 12);
  EXPECT_EQ(MainState().PopupProgramList[3].Options, 8);  // the other row kept its own
  dialog.cExe->setCurrentIndex(2);
  EXPECT_TRUE(dialog.cOpt[0]->isChecked());
  EXPECT_FALSE(dialog.cOpt[2]->isChecked());

  QTest::mouseClick(dialog.cBtn, Qt::LeftButton);
  EXPECT_TRUE(Dialog().DialogClosed);
  ByteBuilder expected;
  // The file follows the table's order, not the rows': a 16-bit USERID and a byte of flags for
  // each program. The offered ones get their popup options (12, 8 and 1), and -3 keeps its 6.
  expected.I16(7).U8(12).I16(-3).U8(6).I16(12).U8(8).I16(40).U8(1);
  const std::string file = ReadWholeFile(MainState().ExternalProgramsPath);
  // Twelve bytes and no more: the old forty are replaced, not written over from the start.
  EXPECT_EQ(file.size(), 3u * 4u);
  EXPECT_EQ(file, expected.Data());
}

TEST_F(FormDialogTest, TestMenuSwitchesTheTestChannel) {
  TestMenuDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Debugging options");
  EXPECT_FALSE(dialog.cOpt->isChecked());
  EXPECT_TRUE(dialog.eOpt->text().contains(QStringLiteral("\u00ab_updates_test.exe\u00bb")));
  EXPECT_EQ(dialog.cLbl->font().pointSizeF(), 12);
  EXPECT_EQ(dialog.cLbl->x(), TwipsToPixelsX(150));
  dialog.cOpt->click();
  // The box acts at once, with no need to close the dialog first.
  EXPECT_TRUE(UpdateCheck().UpdateTestChannel);
  EXPECT_EQ(GetUpdateChannel(), 0);
  QTest::mouseClick(dialog.eOpt, Qt::LeftButton);
  EXPECT_FALSE(UpdateCheck().UpdateTestChannel);
  dialog.cOpt->click();
  QTest::mouseClick(dialog.cBtn, Qt::LeftButton);
  EXPECT_TRUE(Dialog().DialogClosed);
  EXPECT_TRUE(dialog.isHidden());

  TestMenuDialog again;
  // The choice lives in UpdateCheck() and not in the dialog, so a new dialog shows it.
  EXPECT_TRUE(again.cOpt->isChecked());
}

}  // namespace

namespace {

// Every control of the fixed-size dialogs shows whole, and no label covers a
// button or a box.
TEST_F(FormDialogTest, EveryDialogShowsItsControlsWholeAndUncovered) {
  // The rename dialog takes its name, extension and caption from this path.
  MainState().CurrentPatternPath = "/patterns/Garden.PAT";
  SymbolFontDialog symbol_font;
  ExpectControlsInsideAndUncovered(symbol_font, "symbol font");
  RenameDialog rename;
  ExpectControlsInsideAndUncovered(rename, "rename");
  TestMenuDialog test_menu;
  ExpectControlsInsideAndUncovered(test_menu, "debugging options");
}

}  // namespace

namespace {

TEST_F(LogoDialogTest, ShowsItsControlsWholeAndUncovered) {
  // A file's path instead of the built-in logo makes the dialog open at its full height, so the
  // lists are checked too.
  Setting().LogoPCS8 = Picture("none.bmp");
  LogoPictureDialog dialog;
  ExpectControlsInsideAndUncovered(dialog, "logo picture");
}

TEST_F(ExternalDialogTest, ShowsItsControlsWholeAndUncovered) {
  ExternalProgramsDialog dialog;
  ExpectControlsInsideAndUncovered(dialog, "external programs");
}

}  // namespace
