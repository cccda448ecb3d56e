#pragma once
// The logo picture the PCStitch 8 export carries (the setting LogoPCS8):
// "internal" for the built-in logo Floss/PcsIco1.tbl, else a picture file of
// the user's. The rules of the logo dialog, apart from its window.
#include <string>
#include <vector>

inline constexpr char kInternalLogo[] = "internal";

// The built-in logo's path in the floss folder.
std::string BuiltInLogoPath();

// Where the dialog starts: the built-in logo for "internal" or "", the
// setting's file while it exists, else the start folder.
std::string InitialLogoPath(const std::string& setting, const std::string& start_folder);

// What accepting the chosen path stores: "internal" for the built-in logo
// (the same file, compared as canonical paths) and for a path that names no
// file (a folder counts as none), else the path.
std::string AcceptedLogoSetting(const std::string& chosen_path);

// The pictures of a folder the dialog lists: *.bmp, *.jpg and *.gif without
// regard to case, files only, sorted by name; empty when the folder cannot
// be listed (`listed` tells that apart from an empty folder).
std::vector<std::string> ListLogoPictures(const std::string& folder, bool* listed = nullptr);

// The preview: a picture of w x h pixels fitted into 106 x 62 pixels
// (enlarged when smaller) and centred in 108 x 72.
struct LogoPreviewFit {
  float Scale = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};
LogoPreviewFit FitLogoPreview(int width, int height);
