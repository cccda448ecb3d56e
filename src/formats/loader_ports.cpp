#include "formats/loader_ports.h"

#include "model/main_state.h"
#include "model/pattern_model.h"

namespace {

class SilentLoaderWindow final : public LoaderWindowPort {
 public:
  void ShowLoadedPattern() override {}
  void BuildPatternInfo() override {}
  void ShowInfoPage(int, int) override {}
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

// Until archives can be listed, an archive is recognised with no members.
class ListingNothing final : public ArchivePort {
 public:
  bool CheckArchiveSignature(PatternModel& pattern, int kind, int) override {
    pattern.LoadedFormatVariant = static_cast<std::int16_t>(kind);
    pattern.FileVersionText = "-";
    // Only the program's shared pattern resets the member count; a check on another model leaves
    // the main state alone.
    if (&pattern == &Pattern()) MainState().ArchiveMemberCount = 0;
    return true;
  }
  bool BrowseExtractedArchive() override { return false; }
};

SilentLoaderWindow silent_window;
ListingNothing listing_nothing;
LoaderWindowPort* installed_window = &silent_window;
ArchivePort* installed_archives = &listing_nothing;

}  // namespace

LoaderWindowPort& LoaderWindow() { return *installed_window; }
// Only the pointer is kept, so the caller still owns the port and must keep it alive while
// installed.
void SetLoaderWindowPort(LoaderWindowPort* port) { installed_window = port != nullptr ? port : &silent_window; }

ArchivePort& Archives() { return *installed_archives; }
void SetArchivePort(ArchivePort* port) { installed_archives = port != nullptr ? port : &listing_nothing; }
