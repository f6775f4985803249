#pragma once
// The one general error kind: every failure of the conversion and of the file routines is
// raised as an Error carrying the user's message (UTF-8).

#include <stdexcept>
#include <string>

namespace tools {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tools
