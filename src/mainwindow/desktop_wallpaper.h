#pragma once
// The wallpaper entries of the file list's popup menu: the loaded pattern
// drawn into a picture of the screen's size, alone in the middle (1), in the
// right half at full height (2), or stacked in the right half by halves (3
// top, 4 bottom) or thirds (5, 6, 7), each choice adding to the picture of
// the previous one of its group. The picture is written as Tolvarenne.bmp in
// the data folder and handed to the desktop's wallpaper service; where none
// answers, the user is told where the picture is.
#include <cstdint>
#include <string>

#include "model/pattern_model.h"

// Where arrangement 1..7 puts a pattern of W x H cells on a screen of
// SW x SH twips: the cell size and the top-left corner, and the band of the
// right half it replaces when it adds to a kept picture.
struct WallpaperGeometry {
  float CellSize = 0;
  float X = 0;
  float Y = 0;
  bool HasBand = false;
  float BandTop = 0;
  float BandHeight = 0;
};
WallpaperGeometry WallpaperGeometryOf(int arrangement, float screen_width, float screen_height,
                                      std::int16_t pattern_width, std::int16_t pattern_height);

// Whether arrangement `arrangement` starts a new picture after `previous`
// (DesktopI): 1 and 2 always, 3 and 4 unless the previous was 3 or 4, 5 to 7
// unless the previous was 5 or above.
bool WallpaperStartsNew(int arrangement, int previous);

// What became of a wallpaper.
enum class WallpaperOutcome {
  kWritten,     // WallpaperPath holds the new picture
  kNotWritten,  // the picture could not be made or written; the old file is whole
};

// Main.m_wal_Click: composes the picture for arrangement 1..7 from the
// desktop's size and colour (DesktopPort), the settings DesktopI and
// DesktopC and the kept picture, draws the pattern into it and writes it to
// MainState().WallpaperPath. Shows no message.
WallpaperOutcome MakeWallpaper(int arrangement, const PatternModel& pattern);

// The same, then the written picture handed to the desktop
// (DesktopPort::SetWallpaper); message 28 names the picture when no desktop
// service took it, message -71 the file that could not be written.
void WallpaperEntryClick(int arrangement, const PatternModel& pattern);

// Message 28: the picture at `path` is left for the user to choose as the
// background (also when the desktop's service fails after taking it).
void ShowWallpaperLeftToUser(const std::string& path);
