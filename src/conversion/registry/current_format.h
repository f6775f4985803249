#pragma once
// Lines of the registry as the regulator publishes it today, taken in the shape the record
// rules were made for: six fields in Windows-1251.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp1251.h"

namespace conversion {

/// The shapes a registry file comes in.
enum class RegistryShape {
  Legacy,   ///< as published until about 2016: Windows-1251, six fields, read as it is
  Current,  ///< UTF-8 or more than six fields, turned into the legacy shape
};

/// The shape a registry file's header line shows: current when it begins with a UTF-8
/// byte-order mark, has more than six fields (tabs left out, cut at every ";"), is valid
/// UTF-8 holding a character beyond ASCII, or is in quotes (HeaderInQuotes); legacy otherwise.
RegistryShape ShapeOfHeader(std::string_view header);

/// Whether a header line, its byte-order mark passed over, has a field that begins with a
/// quote: a spreadsheet's copy, which quotes text cells. The publications' headers hold none.
bool HeaderInQuotes(std::string_view header);

/// The index (from 0) of the field the header names "ИНН" (trimmed of the characters of
/// code 0 to 32, letter case ignored; the header in UTF-8 or Windows-1251, without its
/// byte-order mark); none when no field is so named.
std::optional<std::size_t> InnFieldOf(std::string_view header);

/// The taxpayer number a field holds: the field, tabs left out and trimmed of the characters
/// of code 0 to 32, when that is a run of ASCII digits; empty otherwise. The view points
/// into the field, or into `scratch` when the field holds a tab.
std::string_view InnOfField(std::string_view field, std::string& scratch);

/// Whether the field is eight or more ASCII digits alone: InnOfField's commonest case, in
/// which the number is the field as it stands.
bool AllDigits(std::string_view field);

/// The taxpayer number of a record line: InnOfField of its field `index` (from 0), or of its
/// last field when the line has more fields than the header's `headerFields` (a ";" inside
/// a field moved the number to the right).
std::string_view InnOfLine(std::string_view line, std::size_t index, std::size_t headerFields, std::string& scratch);

/// The message for a text holding a character that Windows-1251 cannot hold, `where` naming
/// the place in the locative ("строке 17 исходного файла").
std::string UnencodableMessage(std::string_view where, char32_t character);

/// The encoding a registry read found.
enum class SourceEncoding {
  AsIs,         ///< not looked at: the bytes are taken as Windows-1251 whatever they are
  Windows1251,  ///< neither a byte-order mark nor valid UTF-8
  Utf8,         ///< valid UTF-8 in the whole text, without a byte-order mark
  Utf8WithBom,  ///< a UTF-8 byte-order mark at the start
};

/// Takes the lines of a registry text in file order, the header first, and gives each for
/// the record rules to read in the legacy shape:
/// - the encoding is decided once for the text: a byte-order mark, else valid UTF-8 in the
///   whole text, else Windows-1251. Without a mark, UTF-8 is assumed until a line shows
///   otherwise; if UTF-8 had been read by then, the text must be read again as Windows-1251;
/// - the byte-order mark is cut from the header;
/// - when the header has more than six fields, each record line is read to its sixth ";"
///   only, its first six fields (firstSixFields);
/// - in a UTF-8 text each line so cut is checked to convert to Windows-1251, and the parts
///   that are wanted of it are converted (ToCp1251, ConvertInSlices). The first line that
///   does not convert (a character the code page lacks, or after a byte-order mark
///   malformed UTF-8) is the text's failure; it and every later line are given no more.
///   Lines of plain text (ASCII, А..я, Ёё and « »: simd/plain_text.h), which the scan tells, convert and
///   need no check of their own (TakePlain).
class CurrentFormatLines {
 public:
  /// `windows1251`: the text is known to be Windows-1251 (it is being read again).
  explicit CurrentFormatLines(bool windows1251 = false);

  enum class Step {
    Line,       ///< `line` holds the line, in the text's encoding
    Skip,       ///< the line is given no more (the text has failed)
    ReadAgain,  ///< the text is Windows-1251, but UTF-8 was read: start over
  };

  /// The line of the given number (from 1: the header). `line` points into `raw`.
  Step Take(std::string_view raw, std::size_t number, std::string_view& line);

  /// A record line of plain text, not the header, by the part the record rules read of it;
  /// given as it is.
  Step TakePlain(std::string_view kept);

  /// True while the lines' text is to be looked at: they are UTF-8 and could still fail,
  /// so that only lines of plain text may skip Take's check.
  bool checksText() const { return utf8() && !(decided_ && !failure_.empty()); }

  /// True while TakePlain is to see every line of plain text: the text may still turn out
  /// to be Windows-1251 and no UTF-8 letter has been read, which a line of letters would
  /// change (the text would then be read again).
  bool watchesPlainLines() const { return utf8() && !decided_ && !utf8Read_; }

  /// True while the lines given are UTF-8, to be converted with ToCp1251.
  bool utf8() const { return encoding_ != SourceEncoding::Windows1251; }

  /// True when the record lines are to be read to their sixth ";" only.
  bool firstSixFields() const { return cut_; }

  /// The encoding as far as the text has been read.
  SourceEncoding encoding() const { return encoding_; }

  /// The failure's message, naming the line; empty while there is none.
  const std::string& failure() const { return failure_; }

 private:
  // Take's steps: the header's byte-order mark and field count; the line's conversion, or
  // its check after a failure; what the outcome decides.
  void TakeHeader(std::string_view& raw);
  text::Utf8ToCp1251Outcome Convert(std::string_view raw, std::string_view kept);
  Step Settle(const text::Utf8ToCp1251Outcome& outcome, std::size_t number, std::size_t keptSize);

  SourceEncoding encoding_;
  bool decided_;           // by a byte-order mark, or by malformed UTF-8
  bool cut_ = false;       // the header has more than six fields
  bool utf8Read_ = false;  // a line given held non-ASCII text read as UTF-8
  std::string converted_;  // room for a slice's conversion while a line is checked
  std::string failure_;
};

/// Converts a part of a UTF-8 line that CurrentFormatLines has given into `buffer`, reusing
/// its memory, and returns it.
std::string_view ToCp1251(std::string_view utf8, std::string& buffer);

/// Converts UTF-8 to Windows-1251 a slice of at most 64 KiB at a time into `room`, each slice
/// ending before a byte that begins a character, and hands each converted slice to
/// `take(std::string_view)`: a line of any length costs no more memory. Stops at the first
/// fault; returns the outcome for the whole text.
template <class Take>
text::Utf8ToCp1251Outcome ConvertInSlices(std::string_view utf8, std::string& room, Take&& take) {
  constexpr std::size_t kSlice = 1 << 16;
  // A slice converts to at most its own size: room for the longest slice of this text.
  const std::size_t most = utf8.size() < kSlice ? utf8.size() : kSlice;
  if (room.size() < most) room.resize(most);
  text::Utf8ToCp1251Outcome whole;
  for (std::size_t from = 0; from < utf8.size();) {
    std::size_t end = from + kSlice < utf8.size() ? from + kSlice : utf8.size();
    for (int k = 0;
         k < 3 && end < utf8.size() && end > from + 1 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80; ++k) {
      --end;
    }
    const text::Utf8ToCp1251Outcome slice = text::ConvertUtf8ToCp1251(utf8.substr(from, end - from), room.data());
    take(std::string_view(room.data(), slice.size));
    whole.size += slice.size;
    if (slice.status != text::Utf8ToCp1251Outcome::Converted) {
      whole.status = slice.status;
      whole.character = slice.character;
      return whole;
    }
    from = end;
  }
  return whole;
}

/// The number of fields the record rules find in a line: tabs left out, cut at every ";",
/// a single ";" at the very end opening no further field.
std::size_t FieldCount(std::string_view line);

/// The line up to its sixth ";": its first six fields. A line with fewer is kept whole.
std::string_view FirstSixFields(std::string_view line);

}  // namespace conversion
