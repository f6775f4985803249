#include "conversion/result/backup.h"

#include "tools/error.h"
#include "tools/tools.h"

namespace conversion {
namespace {

constexpr const char* kNotAFile = "It is a folder, device, FIFO or socket, not a file";

[[noreturn]] void FailCreate(const std::string& what, const std::string& name, platform::FileSystem& fs) {
  throw tools::Error("Cannot create file \"" + fs.FullPath(name) + "\". " + what);
}

}  // namespace

std::string BackupName(const std::string& resultName) { return resultName + ".bak"; }

void RefuseSpecial(const platform::FileFacts& facts, const std::string& resultName, platform::FileSystem& fs) {
  // Replacing a device or a FIFO, or a link to one or to an open stream, by a file would
  // break whatever the name serves (/dev/stdout, say); writing into it is no better.
  if (facts.special) FailCreate("It is a device, FIFO, socket or open stream, not a file", resultName, fs);
}

void FailReplacement(const platform::WriteResult& failed, const std::string& resultName, bool folder,
                     platform::FileSystem& fs) {
  const std::string text = fs.ErrorText(failed.error);
  switch (failed.status) {
    case platform::WriteStatus::Written:
    case platform::WriteStatus::CreateFailed: break;
    case platform::WriteStatus::WriteFailed: throw tools::Error("Stream write error");
    case platform::WriteStatus::BackupNotAFile: FailCreate(kNotAFile, BackupName(resultName), fs);
    case platform::WriteStatus::BackupFailed: FailCreate(text, BackupName(resultName), fs);
    case platform::WriteStatus::ReplaceFailed:
      // The old result refused to go (read-only, locked) as it refuses deletion; a folder of
      // the name is no file to replace: no result file can be created there.
      if (!folder) throw tools::Error(tools::RemoveFileMessage(resultName, text));
      break;
  }
  FailCreate(text, resultName, fs);
}

PutBack PutBackResult(const std::string& resultName, platform::FileSystem& fs) {
  const std::string backup = BackupName(resultName);
  const platform::FileFacts kept = fs.FactsOf(backup);
  if (kept.kind == platform::PathKind::None) return {};
  // Whatever the backup name leads to takes the result's name: only a file may.
  if (kept.kind == platform::PathKind::Folder || kept.special) {
    throw tools::Error("Cannot open file \"" + fs.FullPath(backup) + "\". " + kNotAFile);
  }
  const platform::FileFacts old = fs.FactsOf(resultName);
  RefuseSpecial(old, resultName, fs);
  const platform::WriteResult done = fs.PutBack(resultName, backup);
  if (done.status != platform::WriteStatus::Written) {
    FailReplacement(done, resultName, old.kind == platform::PathKind::Folder, fs);
  }
  return {true, done.kept ? platform::FileNameOf(backup) : ""};
}

}  // namespace conversion
