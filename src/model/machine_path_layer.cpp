#include "model/machine_path_layer.h"

// Machine paths are not drawn yet; DrawPattern calls this in their place.
void DrawMachinePathLayer(ChartContext&) {}
