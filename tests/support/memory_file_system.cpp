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

platform::ErrorCode MemoryFileSystem::ReadPieces(const std::string& path,
                                                 const platform::PieceSink& sink) {
  const auto it = files.find(path);
  if (it == files.end()) return kNoSuchFile;
  if (it->second.openError != 0) return it->second.openError;
  ++reads;
  const std::string_view bytes = it->second.bytes;
  for (std::size_t pos = 0; pos < bytes.size(); pos += pieceSize) {
    if (!sink(bytes.substr(pos, pieceSize))) break;
  }
  return 0;
}

platform::WriteResult MemoryFileSystem::CreateAndWrite(const std::string& path,
                                                       std::string_view bytes) {
  if (createError != 0 || folders.count(path)) {
    return {platform::WriteStatus::CreateFailed, createError != 0 ? createError : 21};
  }
  File& file = files[path];
  file = File{};
  if (writeLimit && *writeLimit < bytes.size()) {
    file.bytes = bytes.substr(0, *writeLimit);
    return {platform::WriteStatus::WriteFailed, kDiskFull};
  }
  file.bytes = bytes;
  if (flushFails) return {platform::WriteStatus::WriteFailed, kDiskFull};
  return {};
}

std::string MemoryFileSystem::ErrorText(platform::ErrorCode code) {
  return "error " + std::to_string(code);
}

std::string MemoryFileSystem::FullPath(const std::string& path) { return "/mem/" + path; }

}  // namespace testing_support
