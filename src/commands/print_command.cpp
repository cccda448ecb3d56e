#include "commands/print_command.h"

void RunPrintCommand(CommandWindow&, PrintPanelView&, int) {}
