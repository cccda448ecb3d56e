#include "printing/preview/page_export.h"

#include <vector>

#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/pdf/pdf_export.h"
#include "printing/preview/page_export_names.h"
#include "printing/print_target.h"
#include "services/busy_cursor.h"
#include "services/export_folder.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

bool CopyBytes(const std::string& source, const std::string& target) {
  std::string bytes;
  return ReadFileBytes(source, kMaxPageImageBytes, bytes) && WriteFileReplacing(target, bytes);
}

PageExportResult Failure(const std::string& path) { return PageExportResult{false, path}; }

// Pages 1..count as pictures, stopping at the first that fails.
PageExportResult WritePages(const PageExportJob& job, PagePictureWriter& writer, PagePictureFormat format,
                            const std::function<std::string(int)>& target) {
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  for (int n = 1; n <= job.PageCount; ++n) {
    sources.push_back(job.PageImage(n));
    targets.push_back(target(n));
  }
  const std::size_t written = writer.WritePictures(format, sources, targets);
  if (written < targets.size()) return Failure(targets[written]);
  return {};
}

}  // namespace

PageExportResult WritePageExport(const PageExportJob& job, PagePictureWriter& writer) {
  const int count = job.PageCount;
  auto target = [&](int n) { return PageExportTarget(job.Format, job.Folder, job.PatternPath, n, count); };
  switch (job.Format) {
    case kPageExportBmp:
      for (int n = 1; n <= count; ++n)
        if (!CopyBytes(job.PageImage(n), target(n))) return Failure(target(n));
      return {};
    case kPageExportGif:
    case kPageExportJpg:
    case kPageExportTif: {
      const PagePictureFormat format = job.Format == kPageExportGif   ? PagePictureFormat::kGif
                                       : job.Format == kPageExportJpg ? PagePictureFormat::kJpeg
                                                                      : PagePictureFormat::kTiff;
      return WritePages(job, writer, format, target);
    }
    case kPageExportMultiTif: {
      std::vector<std::string> sources;
      for (int n = 1; n <= count; ++n) sources.push_back(job.PageImage(n));
      if (!writer.WriteMultiPageTiff(sources, target(1))) return Failure(target(1));
      return {};
    }
    case kPageExportHtml: {
      const std::string pictures = PageExportWebFolder(job.Folder, job.PatternPath);
      const std::string folder = pictures.substr(0, pictures.size() - 1);
      MakeFolderQuiet(folder);
      if (!FolderExists(folder)) return Failure(folder);
      for (const char* name : {"background.png", "logo.png"}) {
        const std::string source = AddBackslash(job.WebFolder) + name;
        if (!job.WebFolder.empty() && FileExists(source) && !CopyBytes(source, pictures + name))
          return Failure(pictures + name);
      }
      const PageExportResult pictures_written = WritePages(job, writer, PagePictureFormat::kJpeg, target);
      if (!pictures_written.Ok) return pictures_written;
      const std::string page = PageExportWebPagePath(job.Folder, job.PatternPath);
      if (!WriteFileReplacing(page, PageExportWebPage(PageExportWebName(job.PatternPath), count)))
        return Failure(page);
      return {};
    }
    default: return Failure(job.Folder);
  }
}

void RunPageExport(ControlHandle owner) {
  if (AskQuestion(question_code::kExportPages, owner) != kAnswerYes) return;
  Settings& settings = Setting();
  SettleExportFolder();
  SetBusyCursor(true);
  const std::string folder = AddBackslash(settings.ExportTo);
  const std::string pattern_path = MainState().CurrentPatternPath;
  const int count = PrintPage().PageCounter;
  const PageExportResult result = [&] {
    // Under another account's home, root writes the pages as that account.
    const ActingForPath acting(folder);
    if (!acting.Ok()) return Failure(folder);
    if (settings.PPFmtPag == kPageExportPdf) {
      const std::string target = PageExportTarget(kPageExportPdf, folder, pattern_path, 1, count);
      ExportRun().ExportOutputPath = target;
      return ExportChartToPDF(Pattern(), 0) ? PageExportResult{} : Failure(target);
    }
    PageExportJob job;
    job.Format = settings.PPFmtPag;
    job.PageCount = count;
    job.Folder = folder;
    job.PatternPath = pattern_path;
    job.WebFolder = MainState().WebFolder;
    job.PageImage = [](int n) { return PageImagePath(n); };
    return WritePageExport(job, PagePictureWriters());
  }();
  SetBusyCursor(false);
  if (result.Ok) {
    ShowMessage(message_code::kPagesExported);
  } else {
    MessageGlobals().MessageArgument = result.FailedPath;
    ShowMessage(message_code::kPagesNotExported);
  }
}
