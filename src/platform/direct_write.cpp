#include "platform/direct_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/posix_error.h"

namespace platform {
namespace {

// Bytes that begin on a page's boundary (the result's, see ResultText) are written past the
// system's file cache where the file system allows it (O_DIRECT, which fcntl refuses where it
// does not): they are flushed to disk before the run ends anyway and not read back, so copying
// them into the cache and flushing them from there is work for nothing. Direct writes take
// whole blocks from aligned memory; the part after the last whole block goes through the
// cache.
constexpr std::size_t kDirectBlock = 4096;  // a multiple of every disk's logical block

bool MayWriteDirect(std::string_view bytes) {
  return bytes.size() >= kDirectBlock && reinterpret_cast<std::uintptr_t>(bytes.data()) % kDirectBlock == 0;
}

// Writes the whole blocks of `bytes` from `done` on, advancing `done` as the file's offset
// advances. Stops early, without an error, where a direct write is refused (EINVAL, also
// for a short write that left the next one off a block): the rest then goes through the
// cache.
ErrorCode WriteDirect(int fd, std::string_view bytes, std::size_t& done) {
  const std::size_t whole = bytes.size() / kDirectBlock * kDirectBlock;
  while (done < whole) {
    const ssize_t n = ::write(fd, bytes.data() + done, whole - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EINVAL) return 0;
    if (n <= 0) return n < 0 ? LastError() : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

ErrorCode WriteWhole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && MayWriteDirect(bytes) && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) {
    if (const ErrorCode error = WriteDirect(fd, bytes, done); error != 0) return error;
    // The part after the last whole block, and whatever the disk would not take directly.
    if (::fcntl(fd, F_SETFL, flags) != 0) return LastError();
  }
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? LastError() : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace platform
