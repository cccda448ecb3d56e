#pragma once
// The export folder setting made usable before anything is written to it.

// What SettleExportFolder found and did.
enum class ExportFolderCheck {
  kPresent,   // the folder exists
  kMade,      // the default exports folder was missing and is made now
  kReplaced,  // the folder chosen is gone: reported, the default one is used
};

// Makes `ExportTo` name a folder that exists. The default exports folder is
// made without a word when missing: a new user has none yet, and telling
// him it does not exist would only puzzle him. A folder the user chose that
// has gone since is reported (message 6) and gives way to the default one.
ExportFolderCheck SettleExportFolder();
