#pragma once
// The conversion written out step by step from its rules, slowly and plainly, with the same
// ReplacePattern calls the rules name: the yardstick the product is compared with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The line splitting, byte by byte.
std::vector<std::string> ReferenceSplit(std::string_view text);

struct ReferenceOutcome {
  std::string error;      ///< the message of the failing check, empty on success
  std::string result;     ///< the result file's bytes on success
  std::size_t lines = 0;  ///< on success, the lines of the source (ReferenceSplit), the header's included
};

/// Checks and converts registry bytes with the given binding lines (Windows-1251).
ReferenceOutcome ReferenceConvert(std::string_view source, const std::vector<std::string>& bindingLines);

/// The number of fields the record rules find in a line.
std::size_t ReferenceFieldCount(const std::string& line);

/// Well-formed UTF-8 by the table of valid byte sequences, written apart from the product's
/// decoder.
bool ReferenceWellFormedUtf8(std::string_view s);

/// UTF-8 to Windows-1251 by a table of each byte's character.
struct ReferenceCharacters {
  enum Status { Converted, Malformed, Unmapped };
  Status status = Converted;
  std::string text;        ///< the conversion up to where it stopped
  char32_t character = 0;  ///< the character the code page lacks, when Unmapped
};
ReferenceCharacters ReferenceUtf8ToCp1251(std::string_view utf8);

/// A registry text read as a spreadsheet writes it, line by line, every line break and the
/// byte-order mark kept, up to its first NUL: in the header and each record a field that
/// begins with a quote read by RFC 4180 (`""` one quote, a ";" inside text, the bytes after
/// the closing quote kept); in a record, a From or To of 1 to 6 digits zero-padded to 7, an
/// ИНН of 9 or 11 digits to 10 or 12, and a line whose From, To or capacity is a number in a
/// spreadsheet's own form (a digit first, then digits, signs and at least one of . , E e)
/// written as ";". `damage` gets the lines of the findings on damaged fields.
std::string ReferenceSpreadsheetText(std::string_view source, std::string* damage = nullptr);

/// The same for a registry in the current format: its lines are read as a spreadsheet
/// writes them (ReferenceSpreadsheetText), then taken in the legacy shape
/// (byte-order mark dropped; with a header of more than six fields, each record line cut
/// before its sixth ";"; converted to Windows-1251 when the text is UTF-8) and converted as
/// above, or the message of the first line that cannot be converted. Where the header names
/// an ИНН field, a binding line "ИНН <10 or 12 digits>" also binds the records whose field
/// holds those digits.
ReferenceOutcome ReferenceConvertCurrent(std::string_view source, const std::vector<std::string>& bindingLines);

/// The first line of a text (ReferenceSplit's first), or nothing when it has none.
std::optional<std::string_view> ReferenceHeader(std::string_view text);

/// Whether a header line shows the current shape: a byte-order mark, more than six fields,
/// valid UTF-8 beyond ASCII, or a field that begins with a quote.
bool ReferenceCurrentShape(std::string_view header);

/// The conversion of a registry in the shape its header shows.
ReferenceOutcome ReferenceConvertInItsShape(std::string_view source, const std::vector<std::string>& bindingLines);

}  // namespace testing_support
