#pragma once
// Reader of PCStitch Pattern Viewer files (.pvf): the pattern's texts, a
// JPEG picture of the chart and a PDF document, but no stitches. The picture
// and the document go to new files of the instance work folder; the pattern
// is then shown as that picture.
#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// Reads MainState().CurrentPatternPath; true when the file was recognised
// (scan-only: its version read; size-only: its texts and the size 0 x 0)
// or, otherwise, read with both documents written: TempPictureFilePath the
// picture, EmbeddedPdfPath the document, PictureViewMode 1. The document
// must start "%PDF", else nothing is written and the read fails. The
// reader opens neither file.
bool ReadPatternViewerFile(PatternModel& pattern);

// The content reader behind it, for ReadPatternBytes.
bool ReadPatternViewerContent(PatternModel& pattern, PatternFile& file);
