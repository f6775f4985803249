#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/win32_handle.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

ErrorCode LastError() { return static_cast<ErrorCode>(::GetLastError()); }

// WriteFile takes a 32-bit count: large buffers go in pieces of this size.
constexpr DWORD kChunk = 1u << 30;

// Files are read in pieces of this size into one reused buffer, small enough to stay in the
// processor's second-level cache while it is scanned.
constexpr DWORD kPieceSize = 128u << 10;

class Win32FileSystem final : public FileSystem {
 public:
  PathKind Kind(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
  }

  std::uint64_t SizeHint(const std::string& path) override {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  }

  ErrorCode Delete(const std::string& path) override {
    return ::DeleteFileW(Wide(path).c_str()) ? 0 : LastError();
  }

  ErrorCode ReadPieces(const std::string& path, const PieceSink& sink) override {
    // Shared for reading alone: the open fails while another program has the file open for
    // writing, and nobody can open it for writing while it is read.
    ScopedHandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return LastError();
    std::string buffer(kPieceSize, '\0');
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(file.get(), buffer.data(), kPieceSize, &got, nullptr)) return LastError();
      if (got == 0 || !sink(std::string_view(buffer.data(), got))) return 0;
    }
  }

  WriteResult CreateAndWrite(const std::string& path, std::string_view bytes) override {
    ScopedHandle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return {WriteStatus::CreateFailed, LastError()};
    std::size_t done = 0;
    while (done < bytes.size()) {
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(kChunk, bytes.size() - done));
      DWORD written = 0;
      if (!::WriteFile(file.get(), bytes.data() + done, want, &written, nullptr)) {
        return {WriteStatus::WriteFailed, LastError()};
      }
      if (written == 0) return {WriteStatus::WriteFailed, ERROR_DISK_FULL};
      done += written;
    }
    if (!::FlushFileBuffers(file.get()) || !file.Reset()) {
      return {WriteStatus::WriteFailed, LastError()};
    }
    return {};
  }

  std::string ErrorText(ErrorCode code) override {
    wchar_t buffer[256];
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, buffer, 256, nullptr);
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

void PreferLargePages(void* /*data*/, std::size_t /*size*/) {}

}  // namespace platform
