/*
 * Exports the printed pages as pictures, one multi-page TIFF, a web page with its pictures, or a
 * PDF. RunPageExport fills a PageExportJob from the settings and the program state, records the
 * files already at the target names, asks the user, and passes the job to WritePageExport, or for
 * a PDF to ExportChartToPDF. The record of old files goes along to each write, which has to know
 * what was there beforehand. A failure comes back with the path concerned, which becomes the
 * argument of the message.
 */
#include "printing/preview/page_export.h"

#include <cerrno>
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

// The file seen at a name the job writes; nullopt (the name only while
// free) where none was seen.
std::optional<FileProof> SeenAt(const PageExportJob& job, const std::string& path) {
  // Paths are compared as exact text, so a writer has to build its path with the same helpers as
  // OldPageExportFiles, or an existing file counts as unseen.
  for (const OldFileSeen& seen : job.OldFiles)
    if (seen.Path == path) return seen.Old;
  return std::nullopt;
}

OldFileSeen Target(const PageExportJob& job, const std::string& path) { return {path, SeenAt(job, path)}; }

bool CopyBytes(const PageExportJob& job, const std::string& source, const std::string& target) {
  std::string bytes;
  // The target is written only after the source was read successfully, so an unreadable page image
  // leaves an old file as it is.
  return ReadFileBytes(source, kMaxPageImageBytes, bytes) && WriteFileReplacingSeen(target, bytes, SeenAt(job, target));
}

PageExportResult Failure(const std::string& path) { return PageExportResult{false, path}; }

std::string PageTarget(const PageExportJob& job, int n) {
  return PageExportTarget(job.Format, job.Folder, job.PatternPath, n, job.PageCount);
}

// Pages 1..count as pictures, stopping at the first that fails.
PageExportResult WritePages(const PageExportJob& job, PagePictureWriter& writer, PagePictureFormat format) {
  // The two lists run in parallel: index 0 of both belongs to page 1.
  std::vector<std::string> sources;
  std::vector<OldFileSeen> targets;
  for (int n = 1; n <= job.PageCount; ++n) {
    sources.push_back(job.PageImage(n));
    targets.push_back(Target(job, PageTarget(job, n)));
  }
  const std::size_t written = writer.WritePictures(format, sources, targets);
  // The count of pictures written is also the index of the first that failed: with 2 of 5 written,
  // targets[2] is page 3.
  if (written < targets.size()) return Failure(targets[written].Path);
  return {};
}

constexpr const char* kWebDecorations[] = {"background.png", "logo.png"};

}  // namespace

// Has to name the files that the chosen format will write, decorations and web page included. When
// a format gains an output file, its name belongs here too; otherwise that file counts as unseen
// at writing.
std::vector<OldFileSeen> OldPageExportFiles(const PageExportJob& job) {
  std::vector<std::string> names;
  // These formats put all pages into one file, named by the target of page 1.
  if (job.Format == kPageExportMultiTif || job.Format == kPageExportPdf) {
    names.push_back(PageTarget(job, 1));
  } else {
    for (int n = 1; n <= job.PageCount; ++n) names.push_back(PageTarget(job, n));
  }
  if (job.Format == kPageExportHtml) {
    const std::string pictures = PageExportWebFolder(job.Folder, job.PatternPath);
    for (const char* name : kWebDecorations) names.push_back(pictures + name);
    names.push_back(PageExportWebPagePath(job.Folder, job.PatternPath));
  }
  std::vector<OldFileSeen> seen;
  for (std::string& name : names) {
    // The proof is taken while the name is still intact; the next statement moves the name away.
    std::optional<FileProof> old = ProofOfOldFile(name);
    seen.push_back({std::move(name), std::move(old)});
  }
  return seen;
}

PageExportResult WritePageExport(const PageExportJob& job, PagePictureWriter& writer) {
  const int count = job.PageCount;
  switch (job.Format) {
    case kPageExportBmp:
      for (int n = 1; n <= count; ++n)
        if (!CopyBytes(job, job.PageImage(n), PageTarget(job, n))) return Failure(PageTarget(job, n));
      return {};
    case kPageExportGif:
    case kPageExportJpg:
    case kPageExportTif: {
      const PagePictureFormat format = job.Format == kPageExportGif   ? PagePictureFormat::kGif
                                       : job.Format == kPageExportJpg ? PagePictureFormat::kJpeg
                                                                      : PagePictureFormat::kTiff;
      return WritePages(job, writer, format);
    }
    case kPageExportMultiTif: {
      std::vector<std::string> sources;
      // Only the sources are one per page here; the writer gets a single target and reports
      // success for the file as a whole.
      for (int n = 1; n <= count; ++n) sources.push_back(job.PageImage(n));
      const std::string target = PageTarget(job, 1);
      if (!writer.WriteMultiPageTiff(sources, Target(job, target))) return Failure(target);
      return {};
    }
    case kPageExportHtml: {
      const std::string pictures = PageExportWebFolder(job.Folder, job.PatternPath);
      // Drops the last character for the folder calls, while the file names below are appended
      // directly to the uncut path.
      const std::string folder = pictures.substr(0, pictures.size() - 1);
      MakeFolderQuiet(folder);
      // The result of making the folder is not looked at; whether it exists now decides, so a
      // folder left by an earlier export will do.
      if (!FolderExists(folder)) return Failure(folder);
      for (const char* name : kWebDecorations) {
        const std::string source = AddBackslash(job.WebFolder) + name;
        // Decorations are optional: without a web folder or a source file they are passed over,
        // but a copy that was begun and failed ends the export.
        if (!job.WebFolder.empty() && FileExists(source) && !CopyBytes(job, source, pictures + name))
          return Failure(pictures + name);
      }
      const PageExportResult pictures_written = WritePages(job, writer, PagePictureFormat::kJpeg);
      if (!pictures_written.Ok) return pictures_written;
      // The web page comes last, so it is not written when one of its pictures has failed.
      const std::string page = PageExportWebPagePath(job.Folder, job.PatternPath);
      if (!WriteFileReplacingSeen(page, PageExportWebPage(PageExportWebName(job.PatternPath), count),
                                  SeenAt(job, page)))
        return Failure(page);
      return {};
    }
    // An unknown format ends here, and so would a PDF, which RunPageExport handles before calling
    // this method.
    default: return Failure(job.Folder);
  }
}

void RunPageExport(ControlHandle owner) {
  Settings& settings = Setting();
  PageExportJob job;
  job.Format = settings.PPFmtPag;
  job.PageCount = PrintPage().PageCounter;
  job.Folder = AddBackslash(settings.ExportTo);
  job.PatternPath = MainState().CurrentPatternPath;
  job.WebFolder = MainState().WebFolder;
  job.PageImage = [](int n) { return PageImagePath(n); };
  // The Yes agrees to replace what is there now: a file another program
  // saves at a name while the question is open stays.
  job.OldFiles = OldPageExportFiles(job);
  if (AskQuestion(question_code::kExportPages, owner) != kAnswerYes) return;
  SettleExportFolder();
  SetBusyCursor(true);
  // Settling the folder can change the setting. The recorded files carry full paths, so for a new
  // folder the list has to be built again, or no target would match it.
  if (const std::string folder = AddBackslash(settings.ExportTo); folder != job.Folder) {
    job.Folder = folder;  // the default folder, in place of one gone
    job.OldFiles = OldPageExportFiles(job);
  }
  const std::string& folder = job.Folder;
  // Forgets the error of an earlier write, which would otherwise be able to choose the message at
  // the end.
  ClearReplacingWriteError();
  // Running the export in a lambda lets each early return reach the cursor reset below, and ends
  // the life of acting before a message is shown.
  const PageExportResult result = [&] {
    // Under another account's home, root writes the pages as that account.
    const ActingForPath acting(folder);
    if (!acting.Ok()) return Failure(folder);
    if (job.Format == kPageExportPdf) {
      const std::string target = PageTarget(job, 1);
      ExportRunState& run = ExportRun();
      // ExportChartToPDF takes neither a path nor the old files as arguments, so both go through
      // the shared run state. The list is emptied again whether or not the export succeeded, so
      // that it does not linger for a later one.
      run.ExportOutputPath = target;
      run.OldFilesSeen = job.OldFiles;  // the PDF writer replaces only that
      const bool written = ExportChartToPDF(Pattern(), 0);
      run.OldFilesSeen.clear();
      return written ? PageExportResult{} : Failure(target);
    }
    return WritePageExport(job, PagePictureWriters());
  }();
  SetBusyCursor(false);
  if (result.Ok) {
    ShowMessage(message_code::kPagesExported);
  } else {
    MessageGlobals().MessageArgument = result.FailedPath;
    // EEXIST means that a name was already occupied when it had to be free, which gets its own
    // message; other failures share the general one.
    ShowMessage(LastReplacingWriteError() == EEXIST ? message_code::kNameTakenMeanwhile
                                                     : message_code::kPagesNotExported);
  }
}
