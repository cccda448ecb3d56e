#pragma once
// A plain text file that no other reader takes (.txt) shown as a page: the
// first A4 page of the text, word-wrapped, in black Arial 12 pt on white,
// saved as a picture of the work folder that the main window shows in place
// of a chart. Nothing of the text enters the pattern model.
#include <cstdint>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// The page in twips (A4) and its margin on every side.
inline constexpr float kTextPageWidth = 11905;
inline constexpr float kTextPageHeight = 16838;
inline constexpr float kTextPageMargin = 720;
inline constexpr float kTextPageFontSize = 12;
inline constexpr std::int16_t kTextPagePictureView = 3;

// Sets the version to 0 and ""; in the scan-only and size-only modes true at
// once without opening the file. Otherwise draws the page of
// MainState().CurrentPatternPath on a picture of PictureSurfaces() and saves
// it as a new file of MainState().InstanceTempFolder, named by
// TempPictureFilePath, with PictureViewMode 3. False when the file is empty
// or missing, no picture can be made or it cannot be saved.
bool RenderTextFileImage(PatternModel& pattern);

// The content reader behind RenderTextFileImage, for ReadPatternBytes.
bool RenderTextPageContent(PatternModel& pattern, PatternFile& file);
