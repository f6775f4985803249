#pragma once
// Line splitting and joining of the registry, field and result texts.

#include <cstddef>
#include <string_view>
#include <vector>

namespace conversion {

/// Line break written behind every line of a joined text, the last one included.
inline constexpr std::string_view kLineBreak = "\r\n";

/// Walks a text line by line without copying. A line runs up to the next CR, LF or NUL;
/// behind it one CR and then one LF are passed over. The first NUL ends the text, and a
/// line break at the very end adds no empty line; an empty text has no lines.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view text);

  /// Sets `line` to the next line; false when there is none left.
  bool Next(std::string_view& line);

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t nextCr_ = 0;  // position of the next CR at or after pos_, or text_.size()
  std::size_t nextLf_ = 0;  // the same for LF
};

/// All lines of a text, as LineSplitter yields them.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace conversion
