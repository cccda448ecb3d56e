/*
 * Builds the preamble lines from language texts looked up by key, each filled with the program's
 * quoted name and version or with the pattern's source format.
 */
#include "formats/notes_preamble.h"

#include "base/day_and_version.h"
#include "base/text_fields.h"
#include "model/format_catalog.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

std::string ProgramVersionText() {
  return QuoteText(std::string(catalog_detail::kOwnProduct) + " v" + FormatVersionNumber(TOLVARENNE_VERSION_NUMBER),
                   true);
}

std::string NotesPreambleProductLine() { return GetText(text_key::kNotesPreambleProduct, ProgramVersionText()); }

// Differs from the plain product line only in the text key.
std::string NotesPreambleMakerProductLine() {
  return GetText(text_key::kNotesPreambleMakerProduct, ProgramVersionText());
}

std::string NotesPreambleSourceLine(const PatternModel& pattern) {
  return GetText(text_key::kNotesPreambleSource, pattern.SourceFormatText);
}
