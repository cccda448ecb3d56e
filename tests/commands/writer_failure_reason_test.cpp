// A writer that throws: the export's report says why, whatever the writer
// threw (a pattern its format cannot hold, memory run out, anything else).
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "commands/export_writers.h"
#include "formats/export_file_writer.h"
#include "model/export_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace tk = text_key;

namespace writer_failure_reason_test {

// The key and "12 mm" make up the expected reason; the what() text "too far" does not appear in
// it.
std::int16_t ThrowsNotHeld(PatternModel&, const ExportRequest&) {
  throw PatternNotHeldFailure<std::range_error>("too far", tk::kReasonPositionNotHeld, "12 mm");
}
std::int16_t ThrowsNoMemory(PatternModel&, const ExportRequest&) { throw std::bad_alloc(); }
// An int is no std::exception, so a handler for that base class would miss it and a catch-all is
// needed.
std::int16_t ThrowsSomethingElse(PatternModel&, const ExportRequest&) { throw 7; }

struct Case {
  const char* what;
  ExportWriterCall write;
  std::string reason;
};

class WriterFailureReason : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override { UseEchoTexts(); }
  // Both states are program-wide, so the echo texts and the failure reason would otherwise leak
  // into later tests.
  void TearDown() override {
    Languages() = LanguageTextState{};
    ExportRun() = ExportRunState{};
  }
};

TEST_P(WriterFailureReason, TheReasonReachesTheReport) {
  // A reason left from before: the test fails if the call keeps it or appends to it.
  ExportRun().ExportFailureReason = "an earlier run's";
  const ExportWriterRow row{1, GetParam().write, {}, nullptr};
  PatternModel pattern;
  // The exception must not escape the call; it comes back as the stage that failed.
  EXPECT_EQ(CallExportWriter(row, pattern, MakeExportRequest(1, "/designs/rose.dst", {})), kStageWriting);
  EXPECT_EQ(ExportRun().ExportFailureReason, GetParam().reason);
}

// The expected texts are built while the suite is registered, before SetUp runs for a case; the
// lambda turns the what field into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Throws, WriterFailureReason,
    testing::Values(Case{"NotHeld", &ThrowsNotHeld, Echo(tk::kReasonPositionNotHeld, {"DST", "12 mm"})},
                    Case{"NoMemory", &ThrowsNoMemory, Echo(tk::kReasonNoMemory, {"DST"})},
                    Case{"SomethingElse", &ThrowsSomethingElse, Echo(tk::kReasonNotHeldByFormat, {"DST"})}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace writer_failure_reason_test
