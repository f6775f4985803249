// tools::ReplacePattern against a plain reference built on std::string::find.
//
// Input: [flags] [pattern length] [replacement length] [pattern] [replacement] [source]
//   flags: bit 0 ReplaceAll, bit 1 IgnoreCase; the other bits are unused.
//   Each length is cut to the bytes there are; the source is the rest of the input.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "text/cp1251.h"
#include "tools/tools.h"

namespace {

std::string Reference(std::string_view source, std::string_view pattern, std::string_view replacement, bool all,
                      bool ignoreCase) {
  if (pattern.empty()) return std::string(source);
  const std::string hay = ignoreCase ? text::UpperCp1251(source) : std::string(source);
  const std::string needle = ignoreCase ? text::UpperCp1251(pattern) : std::string(pattern);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = hay.find(needle, from)) != std::string::npos;) {
    out.append(source.substr(from, at - from)).append(replacement);
    from = at + needle.size();
    if (!all) break;
  }
  return out.append(source.substr(from));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const unsigned flags = data[0] & 3u;
  const uint8_t* end = data + size;
  const uint8_t* p = data + 3;
  // Each part in a heap block of its exact size, so AddressSanitizer reports a read past it.
  const auto take = [&](std::size_t n) {
    const uint8_t* from = p;
    p += std::min<std::size_t>(n, end - p);
    return std::vector<char>(from, p);
  };
  const std::vector<char> patternBytes = take(data[1]);
  const std::vector<char> replacementBytes = take(data[2]);
  const std::vector<char> sourceBytes = take(end - p);
  const std::string_view pattern(patternBytes.data(), patternBytes.size());
  const std::string_view replacement(replacementBytes.data(), replacementBytes.size());
  const std::string_view source(sourceBytes.data(), sourceBytes.size());
  const auto replaceFlags = static_cast<tools::ReplaceFlags>(flags);
  const bool all = (flags & tools::ReplaceAll) != 0;
  const bool ignoreCase = (flags & tools::IgnoreCase) != 0;

  Check(tools::ReplacePattern(source, pattern, replacement, replaceFlags) ==
            Reference(source, pattern, replacement, all, ignoreCase),
        "ReplacePattern differs from the reference");
  Check(tools::ReplacePattern(source, {}, replacement, replaceFlags) == source, "an empty pattern changes the source");
  // Replacing a pattern by itself keeps the source, unless letter case is ignored: then the
  // matched text takes the pattern's case.
  if (!ignoreCase) {
    Check(tools::ReplacePattern(source, pattern, pattern, replaceFlags) == source,
          "replacing a pattern by itself changes the source");
  }
  return 0;
}
