/*
 * Picks the folder for downloads; a link to a folder passes the isDir test, while a plain file of
 * that name leads to the home folder.
 */
#include "platform/widgets/download_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/render/qt_text.h"

std::string StandardDownloadFolder() {
  const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!downloads.isEmpty() && QFileInfo(downloads).isDir()) return FromQString(downloads);
  return FromQString(QDir::homePath());
}
