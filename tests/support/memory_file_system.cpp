/*
 * Acts out file queries, reads and replacements on maps of names, returning injected faults at the
 * step where each would strike. Queries and reads follow a link one step, while deletion and
 * replacement act on the name itself. Replacing and putting back share one set of checks, which
 * run before any name changes. Identities come from a single counter, so a test can tell a kept
 * file from a new one.
 */
#include "support/memory_file_system.h"

namespace testing_support {

const std::string& MemoryFileSystem::Put(const std::string& name, std::string bytes) {
  File& file = files[name];
  file.bytes = std::move(bytes);
  // New bytes for an existing file leave its identity and its injected faults in place; only a
  // file without an identity gets the next number, starting from 1.
  if (!file.id) file.id = platform::FileId{0, ++made_};
  return name;
}

const std::string& MemoryFileSystem::Target(const std::string& name) const {
  const auto it = links.find(name);
  return it == links.end() ? name : it->second;
}

platform::FileFacts MemoryFileSystem::FactsOfFile(const File& file) {
  return {platform::PathKind::File, file.sizeHint.value_or(file.bytes.size()), file.id};
}

platform::PathKind MemoryFileSystem::Kind(const std::string& path) {
  ++asked[path];
  const std::string& name = Target(path);
  // A name in several collections counts as a folder first. A link whose target is in none of them
  // gives None.
  if (folders.count(name)) return platform::PathKind::Folder;
  return files.count(name) || specials.count(name) ? platform::PathKind::File : platform::PathKind::None;
}

platform::FileFacts MemoryFileSystem::FactsOf(const std::string& path) {
  ++asked[path];
  const std::string& name = Target(path);
  if (folders.count(name)) return {.kind = platform::PathKind::Folder};
  if (specials.count(name)) return {.kind = platform::PathKind::File, .special = true};
  const auto it = files.find(name);
  return it == files.end() ? platform::FileFacts{.kind = platform::PathKind::None} : FactsOfFile(it->second);
}

platform::ErrorCode MemoryFileSystem::Delete(const std::string& path) {
  // A link goes before any file is looked up, so its target stays. A folder is not deleted and
  // reports kNoSuchFile.
  if (links.erase(path) || specials.erase(path)) return 0;
  const auto it = files.find(path);
  if (it == files.end()) return kNoSuchFile;
  if (it->second.deleteError != 0) return it->second.deleteError;
  files.erase(it);
  return 0;
}

platform::ErrorCode MemoryFileSystem::ReadPieces(const std::string& path, const platform::OpenSink& opened,
                                                 const platform::PieceSink& sink) {
  ++asked[path];
  const auto it = files.find(Target(path));
  if (it == files.end()) return kNoSuchFile;
  if (it->second.openError != 0) return it->second.openError;
  ++reads;
  // A sink that declines the facts ends the read with 0, as does one that stops midway; the open
  // has been counted in reads by then.
  if (opened && !opened(FactsOfFile(it->second))) return 0;
  const std::string_view bytes = it->second.bytes;
  for (std::size_t pos = 0; pos < bytes.size();) {
    // For 5000 bytes with pieceSize 1000 and piecedUpTo 2000 the pieces are 1000, 1000 and 3000
    // bytes, substr cutting the last one short. An empty file yields no piece.
    const std::size_t size = pos < piecedUpTo ? pieceSize : 4096;
    if (!sink(bytes.substr(pos, size))) break;
    pos += size;
  }
  return 0;
}

// Copies the File whole, so both names share an identity as hard links would. A link is copied as
// a link, not as the file it leads to.
void MemoryFileSystem::LinkAs(const std::string& from, const std::string& to) {
  files.erase(to);
  links.erase(to);
  if (const auto link = links.find(from); link != links.end()) {
    links[to] = link->second;
  } else {
    files[to] = files[from];
  }
}

void MemoryFileSystem::Move(const std::string& from, const std::string& to) {
  LinkAs(from, to);
  files.erase(from);
  links.erase(from);
}

bool MemoryFileSystem::Holds(const std::string& name) const { return files.count(name) || links.count(name); }

platform::WriteResult MemoryFileSystem::MayReplace(const std::string& path, const std::string& backup) const {
  if (folders.count(path)) return {platform::WriteStatus::ReplaceFailed, kIsAFolder};
  if (const auto it = files.find(path); it != files.end() && it->second.deleteError != 0) {
    return {platform::WriteStatus::ReplaceFailed, it->second.deleteError};
  }
  // With no file or link to keep, the state of the backup name and backupError don't matter. A
  // special at the path is therefore replaced without a backup.
  if (!Holds(path)) return {};
  if (folders.count(backup) || specials.count(backup)) return {platform::WriteStatus::BackupNotAFile, 0};
  if (backupError != 0) return {platform::WriteStatus::BackupFailed, backupError};
  return {};
}

platform::WriteResult MemoryFileSystem::WriteReplacing(const std::string& path, std::string_view bytes,
                                                       const std::string& backup) {
  if (path.empty()) return {platform::WriteStatus::CreateFailed, kNoSuchFile};
  if (createError != 0) return {platform::WriteStatus::CreateFailed, createError};
  // A limit equal to the size still succeeds: 10 bytes pass a writeLimit of 10, and 11 fail.
  if ((writeLimit && *writeLimit < bytes.size()) || flushFails) return {platform::WriteStatus::WriteFailed, kDiskFull};
  if (const platform::WriteResult may = MayReplace(path, backup); may.status != platform::WriteStatus::Written) {
    return may;
  }
  const bool kept = Holds(path);
  if (kept) LinkAs(path, backup);
  // Comes after the backup is made, so on this failure the path still holds its old file and the
  // backup name holds it too.
  if (replaceError != 0) return {platform::WriteStatus::ReplaceFailed, replaceError};
  links.erase(path);
  specials.erase(path);
  // The new file gets a fresh identity and no faults, while the backup keeps the old identity.
  files[path] = File{.bytes = std::string(bytes), .id = platform::FileId{0, ++made_}};
  return {.kept = kept};
}

platform::WriteResult MemoryFileSystem::PutBack(const std::string& path, const std::string& backup) {
  if (const platform::WriteResult may = MayReplace(path, backup); may.status != platform::WriteStatus::Written) {
    return may;
  }
  // Unlike in WriteReplacing, this fault strikes before any move, so both names stay as they were.
  if (replaceError != 0) return {platform::WriteStatus::ReplaceFailed, replaceError};
  const bool kept = Holds(path);
  const std::string aside = backup + "\n";  // a name no test gives
  // Move discards whatever holds its destination, so a swap needs a third name; moving the backup
  // straight to the path would lose the path's file. If the path held nothing, the backup name
  // ends up empty.
  Move(backup, aside);
  if (kept) Move(path, backup);
  Move(aside, path);
  return {.kept = kept};
}

platform::ErrorCode MemoryFileSystem::TryCreateBeside(const std::string& path) {
  return path.empty() ? kNoSuchFile : createError;
}

bool MemoryFileSystem::SamePath(const std::string& a, const std::string& b) { return !a.empty() && a == b; }

std::string MemoryFileSystem::ErrorText(platform::ErrorCode code) { return "error " + std::to_string(code); }

std::string MemoryFileSystem::FullPath(const std::string& path) { return "/mem/" + path; }

}  // namespace testing_support
