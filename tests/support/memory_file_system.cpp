#include "support/memory_file_system.h"

namespace testing_support {

const std::string& MemoryFileSystem::Put(const std::string& name, std::string bytes) {
  files[name].bytes = std::move(bytes);
  return name;
}

platform::PathKind MemoryFileSystem::Kind(const std::string& path) {
  if (folders.count(path)) return platform::PathKind::Folder;
  return files.count(path) || specials.count(path) ? platform::PathKind::File : platform::PathKind::None;
}

bool MemoryFileSystem::IsSpecialFile(const std::string& path) { return specials.count(path) != 0; }

std::uint64_t MemoryFileSystem::SizeHint(const std::string& path) {
  const auto it = files.find(path);
  if (it == files.end()) return 0;
  return it->second.sizeHint.value_or(it->second.bytes.size());
}

platform::ErrorCode MemoryFileSystem::Delete(const std::string& path) {
  if (specials.erase(path)) return 0;
  const auto it = files.find(path);
  if (it == files.end()) return kNoSuchFile;
  if (it->second.deleteError != 0) return it->second.deleteError;
  files.erase(it);
  return 0;
}

platform::ErrorCode MemoryFileSystem::ReadPieces(const std::string& path, const platform::OpenSink& opened,
                                                 const platform::PieceSink& sink) {
  const auto it = files.find(path);
  if (it == files.end()) return kNoSuchFile;
  if (it->second.openError != 0) return it->second.openError;
  ++reads;
  if (opened && !opened({platform::PathKind::File, SizeHint(path)})) return 0;
  const std::string_view bytes = it->second.bytes;
  for (std::size_t pos = 0; pos < bytes.size(); pos += pieceSize) {
    if (!sink(bytes.substr(pos, pieceSize))) break;
  }
  return 0;
}

platform::WriteResult MemoryFileSystem::WriteReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty()) return {platform::WriteStatus::CreateFailed, kNoSuchFile};
  if (createError != 0) return {platform::WriteStatus::CreateFailed, createError};
  if ((writeLimit && *writeLimit < bytes.size()) || flushFails) return {platform::WriteStatus::WriteFailed, kDiskFull};
  if (folders.count(path)) return {platform::WriteStatus::ReplaceFailed, kIsAFolder};
  if (const auto it = files.find(path); it != files.end() && it->second.deleteError != 0) {
    return {platform::WriteStatus::ReplaceFailed, it->second.deleteError};
  }
  specials.erase(path);
  files[path] = File{std::string(bytes)};
  return {};
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  const auto target = [&](const std::string& name) {
    const auto it = links.find(name);
    return it == links.end() ? name : it->second;
  };
  return !a.empty() && target(a) == target(b);
}

std::string MemoryFileSystem::ErrorText(platform::ErrorCode code) { return "error " + std::to_string(code); }

std::string MemoryFileSystem::FullPath(const std::string& path) { return "/mem/" + path; }

}  // namespace testing_support
