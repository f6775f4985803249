#pragma once
// Lines of the registry as the regulator publishes it today, turned into lines of the shape
// the record rules were made for: six fields in Windows-1251.

#include <cstddef>
#include <string>
#include <string_view>

namespace conversion {

/// The encoding a registry read found.
enum class SourceEncoding {
  AsIs,          ///< not looked at: the bytes are taken as Windows-1251 whatever they are
  Windows1251,   ///< neither a byte-order mark nor valid UTF-8
  Utf8,          ///< valid UTF-8 in the whole text, without a byte-order mark
  Utf8WithBom,   ///< a UTF-8 byte-order mark at the start
};

/// Takes the lines of a registry text in file order, the header first, and gives each in
/// the legacy shape:
/// - the encoding is decided once for the text: a byte-order mark, else valid UTF-8 in the
///   whole text, else Windows-1251. Without a mark, UTF-8 is assumed until a line shows
///   otherwise; if UTF-8 had been read by then, the text must be read again as Windows-1251;
/// - the byte-order mark is cut from the header;
/// - when the header has more than six fields, each record line is cut before its sixth
///   ";", to its first six fields;
/// - in a UTF-8 text, each line so cut is converted to Windows-1251. The first line that
///   cannot be (a character the code page lacks, or after a byte-order mark malformed UTF-8)
///   is the text's failure; it and every later line are given no more.
class CurrentFormatLines {
 public:
  /// `windows1251`: the text is known to be Windows-1251 (it is being read again).
  explicit CurrentFormatLines(bool windows1251 = false);

  enum class Step {
    Line,       ///< `line` holds the line in the legacy shape
    Skip,       ///< the line is given no more (the text has failed)
    ReadAgain,  ///< the text is Windows-1251, but UTF-8 was read: start over
  };

  /// The next line. `line` is valid until the next call.
  Step Take(std::string_view raw, std::string_view& line);

  /// The encoding as far as the text has been read.
  SourceEncoding encoding() const { return encoding_; }

  /// The failure's message, naming the line; empty while there is none.
  const std::string& failure() const { return failure_; }

 private:
  SourceEncoding encoding_;
  bool decided_;                // by a byte-order mark, or by malformed UTF-8
  bool cut_ = false;            // the header has more than six fields
  bool utf8Read_ = false;       // a line held non-ASCII text read as UTF-8
  std::size_t lineNumber_ = 0;  // of the line in hand, from 1
  std::string converted_;       // the line in hand in Windows-1251
  std::string failure_;
};

/// The number of fields the record rules find in a line: tabs left out, cut at every ";",
/// a single ";" at the very end opening no further field.
std::size_t FieldCount(std::string_view line);

/// The line up to its sixth ";": its first six fields. A line with fewer is kept whole.
std::string_view FirstSixFields(std::string_view line);

}  // namespace conversion
