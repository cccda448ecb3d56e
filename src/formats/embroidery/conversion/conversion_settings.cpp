/*
 * Copies the saved settings into the options before a conversion and writes a shape fallback back
 * to them afterwards, so that the next export starts from a built-in shape.
 */
#include "formats/embroidery/conversion/conversion_settings.h"

#include <algorithm>

#include "model/main_state.h"
#include "services/settings.h"

ConversionOptions ConversionOptionsFromSettings(bool add_trim_markers) {
  Settings& s = Setting();
  s.EmbLarge = std::max<std::int16_t>(s.EmbLarge, 1);
  for (std::int16_t& passes : s.ConversionPasses) passes = std::max<std::int16_t>(passes, 1);
  ConversionOptions options;
  options.SizeIndex = s.EmbLarge;
  // Position i means the same pass in both arrays, in the order of ConversionPass.
  for (std::size_t i = 0; i < options.Passes.size(); ++i) options.Passes[i] = s.ConversionPasses[i];
  options.CrossStyle = s.EmbStyle;
  options.RemoveHiddenBackStitches = s.EmbHidBS;
  options.UserShape = s.EmbCurve;
  options.ShapesFolder = MainState().ShapesFolder;
  options.DataFolder = MainState().DataFolder;
  options.AddTrimMarkers = add_trim_markers;
  return options;
}

void KeepConversionOutcome(const ConversionResult& result) {
  if (result.UserShapeFellBack) Setting().EmbStyle = 0;
}
