#include "conversion/lines.h"

#include <algorithm>
#include <cstring>

namespace conversion {
namespace {

std::size_t Find(std::string_view text, std::size_t from, char c) {
  if (from >= text.size()) return text.size();
  const void* hit = std::memchr(text.data() + from, c, text.size() - from);
  return hit ? static_cast<const char*>(hit) - text.data() : text.size();
}

}  // namespace

LineSplitter::LineSplitter(std::string_view text)
    : text_(text.substr(0, Find(text, 0, '\0'))) {
  nextCr_ = Find(text_, 0, '\r');
  nextLf_ = Find(text_, 0, '\n');
}

bool LineSplitter::Next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  // Each memchr result is reused until the scan passes it, so the text is searched once
  // for each of the two bytes however short its lines are.
  if (nextCr_ < pos_) nextCr_ = Find(text_, pos_, '\r');
  if (nextLf_ < pos_) nextLf_ = Find(text_, pos_, '\n');
  const std::size_t end = std::min(nextCr_, nextLf_);
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  LineSplitter splitter(text);
  std::string_view line;
  while (splitter.Next(line)) lines.push_back(line);
  return lines;
}

}  // namespace conversion
