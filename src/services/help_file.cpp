#include "services/help_file.h"

#include "base/folder_lookup.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {
// One page serves both help settings: the pages are HTML whatever the
// setting HelpHlp says.
constexpr const char* kHelpExtension = ".html";

std::string HelpPage(const std::string& code) {
  return FindFileInFolder(MainState().HelpFolder, "Tolvarenne-" + code + kHelpExtension);
}
}  // namespace

std::string& ApplicationHelpFile() {
  static std::string path;
  return path;
}

std::string GetHelpFilePath() {
  std::string path = HelpPage(GetText(text_key::kLanguageCode));
  if (path.empty()) path = HelpPage("en");
  return path;
}
