// conversion::ConvertRegistry reading the current format against
// testing_support::ReferenceConvertCurrent: the same error message or the same result
// bytes, and the encoding found. On a Windows-1251 text of six fields it must equal the
// legacy reading byte for byte.
//
// Input: [flags] [piece size] [binding lines] 0x00 [source]
//   flags bit 0: 4000 empty lines ("\r\n") are appended to the source, to get it past its
//                least-lines check
//         bit 1: a UTF-8 byte-order mark is put before the source
//         bit 2: a header of eight fields is put before the source (behind the mark)
//         bit 3: the source is read in pieces of [piece size] + 1 bytes (1..256), not 4096
//                (the padding, from its kPaddingInSmallPieces-th byte on, in pieces of 4096)
//         bit 4: with bit 2, the header's last field is ИНН (UTF-8), so the eighth field of each
//                record is its taxpayer number
// The file is also read in the shape its header shows, against the reference of that shape.
//   binding lines: Windows-1251 bytes separated by LF, up to the first 0x00; without one the
//   whole rest is binding lines and the source is empty.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding_lines.h"
#include "check.h"
#include "conversion/nothing_to_save.h"
#include "conversion/run.h"
#include "padding.h"
#include "support/memory_file_system.h"
#include "support/reference_conversion.h"
#include "tools/error.h"

namespace {

struct Outcome {
  std::string bytes;  // the result, or "error: " and the message
  conversion::SourceEncoding encoding = conversion::SourceEncoding::AsIs;
};

Outcome Convert(const std::vector<std::string>& bindings, conversion::SourceFormat format,
                testing_support::MemoryFileSystem& fs) {
  try {
    const conversion::Conversion conversion = conversion::ConvertRegistry("src.csv", bindings, format, fs);
    return {std::string(conversion.result.view()), conversion.summary.encoding};
  } catch (const conversion::NothingToSave&) {  // the sentence; the findings beside it are tested apart
    return {"error: " + std::string(conversion::kNothingToSave)};
  } catch (const tools::Error& e) {
    return {"error: " + std::string(e.what())};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t nul = std::min(rest.find('\0'), rest.size());
  const std::vector<std::string> bindings = SplitAtLf(rest.substr(0, nul));
  // The source made in one piece, in the memory file system, and read from there.
  const std::string_view mark = flags & 2 ? "\xEF\xBB\xBF" : "";
  const std::string_view eightFields =
      !(flags & 4) ? ""
      : flags & 16 ? "ABC/ DEF;From;To;Capacity;Operator;Region;Territory;\xD0\x98\xD0\x9D\xD0\x9D\r\n"
                   : "ABC/ DEF;From;To;Capacity;Operator;Region;Territory;INN\r\n";
  const std::string_view body = rest.substr(std::min(nul + 1, rest.size()));
  const std::string_view padding = flags & 1 ? std::string_view(Padding()) : "";
  std::string bytes;
  bytes.reserve(mark.size() + eightFields.size() + body.size() + padding.size());
  bytes.append(mark).append(eightFields).append(body).append(padding);

  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", std::move(bytes));
  const std::string& source = fs.files.at("src.csv").bytes;
  if (flags & 8) {
    fs.pieceSize = data[1] + 1u;
    fs.piecedUpTo = SmallPiecesEnd(source.size(), padding.size());
  }

  const testing_support::ReferenceOutcome reference = testing_support::ReferenceConvertCurrent(source, bindings);
  const Outcome current = Convert(bindings, conversion::SourceFormat::Current, fs);
  Check(current.bytes == (reference.error.empty() ? reference.result : "error: " + reference.error),
        "the current format's reading differs from the reference");
  // In its shape (ReferenceConvertInItsShape): the current format's outcome when the header
  // shows the current shape, the legacy rules' otherwise.
  const std::optional<std::string_view> header = testing_support::ReferenceHeader(source);
  const bool currentShape = header && testing_support::ReferenceCurrentShape(*header);
  const testing_support::ReferenceOutcome shaped =
      currentShape ? reference : testing_support::ReferenceConvert(source, bindings);
  Check(Convert(bindings, conversion::SourceFormat::Auto, fs).bytes ==
            (shaped.error.empty() ? shaped.result : "error: " + shaped.error),
        "the reading in the header's shape differs from the reference");

  const std::string_view text = std::string_view(source).substr(0, source.find('\0'));
  const bool marked = source.starts_with("\xEF\xBB\xBF");
  const bool utf8 = testing_support::ReferenceWellFormedUtf8(text);
  if (reference.error.empty()) {
    Check(current.encoding == (marked ? conversion::SourceEncoding::Utf8WithBom
                               : utf8 ? conversion::SourceEncoding::Utf8
                                      : conversion::SourceEncoding::Windows1251),
          "the encoding found is not the text's");
  }
  // A legacy file: Windows-1251 and no header of more than six fields, whose lines read the
  // same as a spreadsheet writes them (the current format reads them so, the legacy one as
  // they are).
  if (!marked && !utf8 && (!header || testing_support::ReferenceFieldCount(std::string(*header)) <= 6) &&
      testing_support::ReferenceSpreadsheetText(source) == text) {
    Check(current.bytes == Convert(bindings, conversion::SourceFormat::Legacy, fs).bytes,
          "the current format reads a Windows-1251 file otherwise than the legacy one");
  }
  return 0;
}
