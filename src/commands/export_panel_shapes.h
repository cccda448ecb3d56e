#pragma once
// The shape dialog's logic: which user shapes it lists, which one it selects
// on opening, what choosing one stores, the preview it draws and where its
// Quit button goes. The dialog (commands/forms/cross_shape_dialog.h) only
// shows.
#include <string>
#include <vector>

#include "formats/embroidery/conversion/cross_shape.h"
#include "model/color.h"

class DrawingSurface;

// The names (without ".esh") of the regular .esh files of the shapes folder,
// sorted without regard to case.
std::vector<std::string> ListCrossShapeNames(const std::string& shapes_folder);

// The entry selected on opening: the one EmbCurve names in the shapes
// folder ("1:<name>"), else the first; -1 for an empty list.
int InitialCrossShapeEntry(const std::vector<std::string>& names, const std::string& user_shape);

// An entry chosen: EmbCurve names it, and its shape is loaded once; a shape
// that cannot be loaded shows as shape 0 and sets EmbStyle to 0.
CrossShape ChooseCrossShapeEntry(const std::string& name);

// The preview: the top-left path of the shape in each cell of a 3 x 3
// block, drawn over the whole surface (three cells and a margin of a tenth
// of a cell a side) in 3-pixel lines, the centre cell in `text`, the others
// in `dim`.
void DrawCrossShapePreview(DrawingSurface& surface, const CrossShape& shape, Color text, Color dim);

// Where Quit goes (twips): centred on the client width, its top from the
// form's height less its caption height.
struct QuitPlace {
  float Left = 0;
  float Top = 0;
};
QuitPlace CrossShapeQuitPlace(float client_width, float form_height, float caption_height);
