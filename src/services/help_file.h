#pragma once
// The help of the current language: an HTML page Help/Tolvarenne-<code>.html
// with one anchor id="context-N" per help context. The application's help
// file is what the help key opens; dialogs empty it while they are shown.
#include <string>

// The page the help key opens now; "" while no help is offered.
std::string& ApplicationHelpFile();

// The help page of the loaded language (its code is text 0x0FFF), else the
// English page, else "". Both values of the setting HelpHlp give the page.
// Found without regard to case; the path is returned as it is.
std::string GetHelpFilePath();
