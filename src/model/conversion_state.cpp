#include "model/conversion_state.h"

ConversionState& Conversion() {
  static ConversionState state;
  return state;
}
