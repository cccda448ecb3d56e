#pragma once
// The program-wide settings: every value that outlives a run, named after its
// key in the settings file. The start-up gives them their defaults
// (SetSettingsDefaults), LoadSettings replaces those by the file's values, the
// panels change them, and SaveSettings writes them back at Quit.
//
// The render options come in pairs: entry 0 for the screen and exports,
// entry 1 for printing and the print preview; MainState().OutputTarget picks
// the entry that drawing uses (OutputEntry()).
//
// The search roots (SrcPath1, SrcPath2) live in MainState().SearchFolders and
// the browser's PreviousFolder in MainState(); the settings file reads and
// writes them there.
#include <array>
#include <cstdint>
#include <string>

struct Settings {
  // Head line.
  bool AutoChk = false;  // check for a newer version, silently, at start-up
  // Built in, never stored: the update server, a host name or an http:// or
  // https:// address.
  std::string UpdateServerHost = "updates.tolvarenne.example";
  // Built in, never stored: the addresses at the foot of the information
  // pages.
  std::string ProductWebAddress = "https://tolvarenne.example";
  std::string MakerMailAddress = "contact@tolvarenne.example";

  // Import and export.
  std::string ReadPath;  // the folder shown in the file browser
  std::string ExportTo;  // the export folder
  std::int16_t ExportAs = 0;  // export code: export family x 256 + variant
  std::string FileName;  // a fixed name for exported files; empty: from the source
  bool KeepName = false;
  bool WholeLib = false;
  bool AllFiles = false;
  bool FastLoad = false;
  bool CleanOut = false;
  bool CvQuaPCS = false;
  bool CvHlfPCS = false;
  std::int16_t OverWrit = 0;  // 0..3
  std::int16_t RdUntDXF = 0;  // 0..3, two bits
  std::int16_t WrUntDXF = 0;  // 0..1: 1 inches, 0 millimetres

  // Output pairs: [0] screen and exports, [1] printing and print preview.
  std::array<std::int16_t, 2> RenderMode{};  // 0..6
  std::array<std::int16_t, 2> EmbossEffect{};  // 0..3
  std::array<bool, 2> TransparentBackground{};
  std::array<bool, 2> WideBackStitches{};
  std::array<bool, 2> QuartersAsThreeQuarters{};
  std::array<bool, 2> ThreeQuartersAsQuarters{};
  std::array<std::int16_t, 2> ShowStitchMarks{};  // bit 0 stitch points, bit 1 jumps
  std::array<bool, 2> EmbossEnhanced{};
  std::array<std::int16_t, 2> GridLines{};  // a grid mode: 0, 1, 5, 10, -1, -2, -3
  std::array<bool, 2> DashedGridLines{};

  std::int16_t ThumbSiz = 0;  // 1..5

  // Window.
  std::string BckImage;  // window texture file name; empty: none
  bool InColour = false;
  bool Maximize = false;
  std::int32_t WindowLeft = 0;  // twips
  std::int32_t WindowTop = 0;
  std::int32_t WindowWidth = 0;
  std::int32_t WindowHeight = 0;
  bool CtlFocus = false;
  bool ShwHKeys = false;
  std::int16_t DesktopI = 0;  // 1..7; 0 until a wallpaper placement was chosen
  std::int32_t DesktopC = 0;  // 0xBBGGRR

  // Options.
  bool ExpFoldr = false;
  bool Versions = false;
  bool UsdFloss = false;
  std::int16_t Archives = 0;  // 0..2; 0: not opened
  std::string Password;  // plain in memory; protected in the file
  bool RememberPassword = false;
  std::int16_t ScrollFx = 0;  // bit 0 horizontal, bit 1 vertical
  std::string Language;  // language file name without extension
  bool HelpHlp = false;
  bool PlaySnds = false;
  bool FastView = false;
  std::string LogoPCS8;  // "internal", a picture path, or empty for none

  // Print.
  std::int16_t PrintFlags = 0;  // one bit per option of the print panel
  std::string PrintDev;
  std::int16_t PrintSpi = 0;  // 0..15
  std::int16_t PrintMin = 0;  // 0..10
  std::int16_t PrMargin = 0;  // 1..7
  std::int16_t PrExtMrg = 0;  // 0..4

  // Print preview.
  std::int16_t PPVisPag = 0;  // pages shown at once: 1, 2 or 4
  std::int16_t PPGlsMgn = 0;  // 0..5
  std::int16_t PPGlsSiz = 0;  // 0..4
  bool PPGlsBar = false;
  std::int16_t PPFmtPag = 0;  // 0..6

  // Search.
  bool SrcQuick = false;
  bool SrcBothP = false;
  std::array<std::int32_t, 2> SearchTypeBits{};  // types 0..30, types 31..48
  bool SrcRdArc = false;
  std::int16_t SrcOrder = 0;  // 0..3
  bool SrcGroup = false;
  std::int16_t SrcPtOri = 0;  // 0..4
  std::array<std::int16_t, 3> SearchSizeCriterion{};  // size class 0..5, smaller and larger side 1..4000
  std::int16_t SrcFiNam = 0;  // 0..11
  std::string SrcFiFlt;
  std::array<std::int16_t, 3> SearchDateCriterion{};  // kind 0..6, month, year

  // Sew.
  std::string EmbBckTx;  // fabric texture behind embroidery previews
  std::int16_t SewDelay = 0;  // speed step 1..8
  std::int32_t SewDelayMs = 0;  // delay per stitch derived from SewDelay
  std::int16_t EmbStyle = 0;  // 0..5
  std::int16_t EmbLarge = 0;  // 1..10 mm per chart cell
  std::int16_t EmbPalID = 0;  // 0..4
  std::array<std::int16_t, 3> ConversionPasses{};  // crosses, back stitches, French knots: 1..5
  bool EmbHidBS = false;
  std::string EmbCurve;  // user cross shape "folder number:name"; empty: built-in

  friend bool operator==(const Settings&, const Settings&) = default;
};

Settings& Setting();

// The entry of the output pairs that drawing uses now: 1 while printing or
// previewing print, else 0.
int OutputEntry();

// Gives every setting its start-up default. Reads the folders, the minimum
// window size and the work area, so the start-up calls it once those are set.
void SetSettingsDefaults();

// The grid modes in the order of the options panel's grid list and of the
// settings file: position 0..6 stands for mode 0, 1, 5, 10, -1, -2, -3.
inline constexpr std::array<std::int16_t, 7> kGridModes = {0, 1, 5, 10, -1, -2, -3};
// The mode at a position, the position limited to 0..6.
std::int16_t GridModeAtPosition(int position);
// The position of a mode; 0 (no grid) for a value that is no mode.
std::int16_t GridModePosition(std::int16_t mode);
