#pragma once
// The file a new result replaces, kept beside it as its one backup and put back on request,
// and the messages of a replacement that failed.

#include <string>

#include "platform/platform.h"

namespace conversion {

/// The name the file a result replaces is kept as: the result's name and ".bak".
std::string BackupName(const std::string& resultName);

/// Raises tools::Error where the result's name leads to no file a result may replace: a
/// device, FIFO, socket or open stream (FileFacts::special, as FactsOf told `facts`).
void RefuseSpecial(const platform::FileFacts& facts, const std::string& resultName, platform::FileSystem& fs);

/// Raises tools::Error with the user's message for a replacement of `resultName` that failed
/// (FileSystem::WriteReplacing, FileSystem::PutBack); `folder`: the name holds a folder, no
/// file a result can be made in.
[[noreturn]] void FailReplacement(const platform::WriteResult& failed, const std::string& resultName, bool folder,
                                  platform::FileSystem& fs);

/// What PutBackResult did.
struct PutBack {
  bool found = false;  ///< there was a backup to put back
  std::string kept;    ///< the backup's own name, where the file it replaced is kept; empty where there was none
};

/// Puts the backup of the result file `resultName` back in its place, the file it replaces
/// kept as the new backup, so that a second call undoes the first; `resultName` is at every
/// moment one of the two files, whole (FileSystem::PutBack). Nothing changes where there is
/// no backup. Raises tools::Error with the user's message, both files then as they were.
PutBack PutBackResult(const std::string& resultName, platform::FileSystem& fs);

}  // namespace conversion
