#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/read_ahead.h"
#include "platform/replacement_name.h"
#include "platform/win32_scoped.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

ErrorCode LastError() { return static_cast<ErrorCode>(::GetLastError()); }

// What ends a folder's part of a path.
constexpr std::string_view kSeparators = "\\/:";

// WriteFile takes a 32-bit count: large buffers go in pieces of this size.
constexpr DWORD kChunk = 1u << 30;

// A file opened only to ask about it keeps out no other program.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True when the file of the name may be deleted, or there is none; else false, with the
// system's reason as the last error: the read-only attribute, or a program that holds the
// file open without leave to delete it.
bool MayDelete(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const ScopedHandle file(::CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return static_cast<bool>(file);
}

// True when the name holds a file that is no folder, which a replacement of it keeps.
bool HoldsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Moves the file `path` to a new name beside it and returns that name; empty, with the
// system's reason as the last error, where it cannot be moved. A move that may not replace
// fails on any name that exists, so the new name is the file's alone.
std::wstring MoveAside(const std::string& path) {
  const std::wstring from = Wide(path);
  for (int attempt = 0; attempt < 100; ++attempt) {  // a name taken is tried again
    std::wstring name = Wide(ReplacementName(path, kSeparators));
    if (::MoveFileExW(from.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) return name;
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

// Puts the file `from` in the place of the file `path`, which takes the name `backup` (a
// file of that name replaced) in the same call. A folder of the backup name, or a file there
// that may not be deleted, stops it first. Where the call fails having moved `path` to the
// backup name, it is moved back.
WriteResult ReplaceKeeping(const std::wstring& from, const std::wstring& path, const std::wstring& backup) {
  const DWORD attributes = ::GetFileAttributesW(backup.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return {WriteStatus::BackupNotAFile, 0};
  }
  if (!MayDelete(backup)) return {WriteStatus::BackupFailed, LastError()};
  // The new file keeps its own attributes and access rights where the old one's cannot be
  // merged into it.
  if (::ReplaceFileW(path.c_str(), from.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
    return {.kept = true};
  }
  const ErrorCode error = LastError();
  if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) ::MoveFileExW(backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
  return {WriteStatus::ReplaceFailed, error};
}

// The new file that takes another's place once it is written in full, made beside it and
// shared with nobody. It is created exclusively (CREATE_NEW fails on any name that exists, a
// link too), so it is never opened through a link planted at its name. Its name is removed
// when it goes out of scope without having taken the place.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {  // a name taken is tried again
      name_ = Wide(ReplacementName(path, kSeparators));
      file_ = ScopedHandle(::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
      owned_ = static_cast<bool>(file_);
      if (owned_) return;
      error_ = LastError();
      if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) return;
    }
  }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() {
    file_.reset();
    if (owned_) ::DeleteFileW(name_.c_str());
  }

  /// Empty when the file could not be created; error() then says why.
  const ScopedHandle& file() const { return file_; }
  ErrorCode error() const { return error_; }

  /// Closes the file; false when the close failed.
  bool Close() { return file_.reset(); }

  /// Puts the closed file in the place of `path`, a file of that name kept as `backup`
  /// (ReplaceKeeping); where there is none, or a folder, it is moved there once the move is
  /// on disk. A read-only or locked file of the name, or a folder, is not replaced.
  WriteResult Replace(const std::string& path, const std::string& backup) {
    const std::wstring target = Wide(path);
    // Windows' replacing calls refuse a file that could not be deleted; Wine's replace it,
    // so the file is asked first as a deletion asks it.
    if (!MayDelete(target)) return {WriteStatus::ReplaceFailed, LastError()};
    WriteResult result;
    if (HoldsFile(target)) {
      result = ReplaceKeeping(name_, target, Wide(backup));
    } else if (!::MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      result = {WriteStatus::ReplaceFailed, LastError()};
    }
    owned_ = result.status != WriteStatus::Written;
    return result;
  }

 private:
  std::wstring name_;
  ScopedHandle file_;
  ErrorCode error_ = 0;
  bool owned_ = false;  // the name is this file's, to be removed at the end
};

// What the system tells of an open file: its kind, size and identity.
FileFacts FactsOfInfo(const BY_HANDLE_FILE_INFORMATION& info) {
  const bool folder = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  return {folder ? PathKind::Folder : PathKind::File,
          folder ? 0 : (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
          FileId{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow}};
}

class Win32FileSystem final : public FileSystem {
 public:
  PathKind Kind(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
  }

  // Asked of a handle opened for no access (links followed, a folder too), as a file is
  // opened only to ask about it.
  FileFacts FactsOf(const std::string& path) override {
    const ScopedHandle file(
        ::CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !::GetFileInformationByHandle(file.get(), &info)) return {.kind = PathKind::None};
    return FactsOfInfo(info);
  }

  ErrorCode Delete(const std::string& path) override { return ::DeleteFileW(Wide(path).c_str()) ? 0 : LastError(); }

  using FileSystem::ReadPieces;
  ErrorCode ReadPieces(const std::string& path, const OpenSink& opened, const PieceSink& sink) override {
    // Shared for reading alone: the open fails while another program has the file open for
    // writing, and nobody can open it for writing while it is read. A folder does not open.
    ScopedHandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError();
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = ::GetFileType(file.get()) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file.get(), &info);
    const FileFacts facts = disk ? FactsOfInfo(info) : FileFacts{};
    if (opened && !opened(facts)) return 0;
    // A large file on disk is read ahead, at offsets: the system's copy of the next pieces
    // overlaps the work on this one.
    if (disk && facts.size >= kReadAheadFrom) {
      const HANDLE from = file.get();
      return ReadAheadPieces(
          [from](std::uint64_t offset, char* into, std::size_t want, ErrorCode& error) {
            std::size_t got = 0;
            while (got < want) {
              OVERLAPPED at{};
              at.Offset = static_cast<DWORD>(offset + got);
              at.OffsetHigh = static_cast<DWORD>((offset + got) >> 32);
              DWORD n = 0;
              if (!::ReadFile(from, into + got, static_cast<DWORD>(want - got), &n, &at)) {
                if (::GetLastError() != ERROR_HANDLE_EOF) error = LastError();
                break;
              }
              if (n == 0) break;
              got += n;
            }
            return got;
          },
          sink);
    }
    std::string buffer(kPieceSize, '\0');
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(kPieceSize), &got, nullptr)) return LastError();
      if (got == 0 || !sink(std::string_view(buffer.data(), got))) return 0;
    }
  }

  WriteResult WriteReplacing(const std::string& path, std::string_view bytes, const std::string& backup) override {
    // An empty name is no file to make; the system's answer for it, without asking.
    if (path.empty()) return {WriteStatus::CreateFailed, ERROR_PATH_NOT_FOUND};
    ReplacementFile file(path);
    if (!file.file()) return {WriteStatus::CreateFailed, file.error()};
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
      DWORD written = 0;
      if (!::WriteFile(file.file().get(), bytes.data() + done, want, &written, nullptr)) {
        return {WriteStatus::WriteFailed, LastError()};
      }
      if (written == 0) return {WriteStatus::WriteFailed, ERROR_DISK_FULL};
      done += written;
    }
    if (!::FlushFileBuffers(file.file().get()) || !file.Close()) return {WriteStatus::WriteFailed, LastError()};
    return file.Replace(path, backup);
  }

  // The backup steps aside to a new name first, so that its own name can take the file of
  // `path` while the backup waits to take that file's place.
  WriteResult PutBack(const std::string& path, const std::string& backup) override {
    const std::wstring target = Wide(path), kept = Wide(backup);
    if (!HoldsFile(target)) {  // nothing to keep; a folder refuses the move
      if (!::MoveFileExW(kept.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return {WriteStatus::ReplaceFailed, LastError()};
      }
      return {};
    }
    if (!MayDelete(target)) return {WriteStatus::ReplaceFailed, LastError()};
    const std::wstring aside = MoveAside(backup);
    if (aside.empty()) return {WriteStatus::BackupFailed, LastError()};
    const WriteResult result = ReplaceKeeping(aside, target, kept);
    if (result.status != WriteStatus::Written) ::MoveFileExW(aside.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH);
    return result;
  }

  ErrorCode TryCreateBeside(const std::string& path) override {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    const ReplacementFile file(path);  // deleted again as it goes
    return file.file() ? 0 : file.error();
  }

  // Names that differ in letter case alone name one file.
  bool SamePath(const std::string& a, const std::string& b) override {
    if (a.empty() || b.empty()) return false;
    const std::wstring fullA = Wide(FullPath(a)), fullB = Wide(FullPath(b));
    return ::CompareStringOrdinal(fullA.c_str(), static_cast<int>(fullA.size()), fullB.c_str(),
                                  static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL;
  }

  std::string ErrorText(ErrorCode code) override {
    wchar_t buffer[256];
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                     buffer, 256, nullptr);
    return TrimErrorText(Narrow(buffer, n));
  }

  std::string FullPath(const std::string& path) override {
    const std::wstring wide = Wide(path);
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    if (written == 0 || written >= n) return path;
    return Narrow(full.data(), written);
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static Win32FileSystem fs;
  return fs;
}

std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of(kSeparators) + 1); }

void PreferLargePages(void* /*data*/, std::size_t /*size*/) {}

}  // namespace platform
