#pragma once
// Writing a file's bytes past the system's file cache where the file system allows it.

#include <string_view>

#include "platform/platform.h"

namespace platform {

/// Writes all of `bytes` at the file's offset; returns 0 or the failed write's error code.
/// Whole blocks of bytes that begin on a page's boundary go past the file cache (O_DIRECT)
/// where the file system takes them so, the rest through the cache.
ErrorCode WriteWhole(int fd, std::string_view bytes);

}  // namespace platform
