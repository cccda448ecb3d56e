#pragma once
// Choosing a language in the options panel switches the whole interface at
// once: the texts read again, the captions and the tool tips that no Tag
// carries renewed, the help of the language chosen, the preview or its
// information page drawn again, and the options panel reopened in the new
// language with the language list in focus.
#include <string>

class CommandWindow;
class OptionsPanelView;

// The tool tips set in code, each with a blank before and after it.
void SetCodeToolTips(CommandWindow& window);

// Main.cD4Lng_Click with the language file name (without extension) chosen.
void ChangeLanguage(CommandWindow& window, OptionsPanelView& view, const std::string& language);
