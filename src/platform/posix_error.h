#pragma once
// errno as the platform's error code, for the POSIX implementation's files.

#include <cerrno>

#include "platform/platform.h"

namespace platform {

inline ErrorCode LastError() { return static_cast<ErrorCode>(errno); }

}  // namespace platform
