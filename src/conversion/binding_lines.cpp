/*
 * Converts the lines one by one and puts each either into the converted texts or, by its index,
 * into the rejected ones.
 */
#include "conversion/binding_lines.h"

#include "text/cp1251.h"

namespace conversion {

EncodedBindings EncodeBindingLines(const std::vector<std::string>& utf8Lines) {
  EncodedBindings encoded;
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
    if (std::optional<std::string> line = text::Utf8ToCp1251(utf8Lines[i])) {
      encoded.lines.push_back(std::move(*line));
    } else {
      // An index into utf8Lines; positions in encoded.lines shift after the first rejected line.
      encoded.rejected.push_back(i);
    }
  }
  return encoded;
}

}  // namespace conversion
