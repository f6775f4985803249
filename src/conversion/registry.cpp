#include "conversion/registry.h"

#include <cstdint>
#include <cstring>
#include <optional>

#include "conversion/lines.h"
#include "conversion/record.h"
#include "conversion/scan.h"
#include "text/cp1251.h"
#include "text/utf8.h"
#include "tools/error.h"

namespace conversion {
std::size_t RecordLine::NameSize() const {
  if (!nameBuffer_) return operatorName_.size();
  // A checked line: each character converts to one byte, so the size is the bytes that are
  // no continuation bytes (10xxxxxx), counted eight at a time.
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; operatorName_.size() - i >= 8; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, operatorName_.data() + i, 8);
    const std::uint64_t marks = (w & ~(w << 1) & 0x8080808080808080u) >> 7;  // 1 in each such byte
    continuations += (marks * 0x0101010101010101u) >> 56;
  }
  for (; i < operatorName_.size(); ++i) continuations += (static_cast<unsigned char>(operatorName_[i]) & 0xC0) == 0x80;
  return operatorName_.size() - continuations;
}

unsigned char RecordLine::NameFirst() const {
  if (operatorName_.empty()) return 0;
  const auto lead = static_cast<unsigned char>(operatorName_[0]);
  if (!nameBuffer_ || lead < 0x80) return lead;
  std::size_t at = 0;
  char32_t first = 0;
  text::DecodeUtf8(operatorName_, at, first);  // a checked line: it decodes and converts
  return text::Cp1251Byte(first);
}

std::string_view RecordLine::OperatorName() const {
  return nameBuffer_ ? ToCp1251(operatorName_, *nameBuffer_) : operatorName_;
}

void RecordLine::AppendTabFree(std::string& text) const {
  if (!nameBuffer_) {
    text.append(tabFree_);
    return;
  }
  ConvertInSlices(tabFree_, *lineBuffer_, [&](std::string_view slice) { text.append(slice); });
}

namespace {

constexpr std::size_t kLeastLines = 4000;  // the header and empty lines included
constexpr std::string_view kHeaderMark = "DEF";

[[noreturn]] void FailRead(const std::string& sourceName, platform::ErrorCode error, platform::FileSystem& fs) {
  throw tools::Error("Cannot open file \"" + fs.FullPath(sourceName) + "\". " + fs.ErrorText(error));
}

// The checks of a whole read: they come after it, and nothing is written before they pass.
void CheckRead(const RegistryRead& read, bool headerMarked) {
  if (read.linesRead < kLeastLines) {
    throw tools::Error("В исходном файле слишком мало информации!");
  }
  if (!headerMarked) throw tools::Error("Исходный файл не содержит необходимый заголовок!");
}

// The bytes as they are, scanned once per piece.
RegistryRead ReadLegacy(const std::string& sourceName, RecordSink& sink, platform::FileSystem& fs) {
  RegistryRead read;
  bool headerMarked = false;
  const auto onHeader = [&](std::string_view line) {
    headerMarked = line.find(kHeaderMark) != std::string_view::npos;
  };
  const auto onRecord = [&](const Record& record) {
    if (!headerMarked) return;  // only counted: the run fails whatever the records hold
    sink.Record(RecordLine(*record.operatorName, record.tabFree));
  };
  RecordScanner scanner;
  const platform::ErrorCode error = fs.ReadPieces(sourceName, [&](std::string_view piece) {
    // Without its header the file fails as soon as it is known to be long enough.
    return scanner.Feed(piece, onHeader, onRecord) && (headerMarked || scanner.lines() < kLeastLines);
  });
  if (error != 0) FailRead(sourceName, error, fs);
  scanner.Finish(onHeader, onRecord);
  read.linesRead = scanner.lines();
  CheckRead(read, headerMarked);
  return read;
}

// Each line taken in the legacy shape, then read by the record rules. A text that turns out
// to be Windows-1251 only after UTF-8 has been read from it is read a second time.
RegistryRead ReadCurrent(const std::string& sourceName, RecordSink& sink, platform::FileSystem& fs) {
  RegistryRead read;
  bool headerMarked = false;
  std::optional<CurrentFormatLines> current;
  bool readAgain = false;
  std::string scratch;
  std::string name;  // a UTF-8 record's operator name in Windows-1251, when it is wanted
  std::string line;  // room for its tab-free line's conversion
  const auto onLine = [&](std::string_view raw) {
    if (readAgain) return;
    const std::size_t number = ++read.linesRead;
    // The mark is plain ASCII: it is found alike before and after a conversion.
    if (number == 1) headerMarked = raw.find(kHeaderMark) != std::string_view::npos;
    if (!headerMarked) return;  // only counted: the run fails whatever the records hold
    std::string_view shaped = raw;
    switch (current->Take(raw, shaped)) {
      case CurrentFormatLines::Step::Line:
        break;
      case CurrentFormatLines::Step::Skip:
        return;
      case CurrentFormatLines::Step::ReadAgain:
        readAgain = true;
        return;
    }
    if (number == 1) return;
    const Record record = ReadRecord(shaped, scratch, current->firstSixFields());
    if (!record.operatorName) return;
    if (current->utf8()) {
      sink.Record(RecordLine(*record.operatorName, record.tabFree, name, line));
    } else {
      sink.Record(RecordLine(*record.operatorName, record.tabFree));
    }
  };

  for (bool windows1251 = false;; windows1251 = true) {
    read.linesRead = 0;
    current.emplace(windows1251);
    LineAssembler lines;
    const platform::ErrorCode error = fs.ReadPieces(sourceName, [&](std::string_view piece) {
      current->Look(piece);
      // Without its header the file fails as soon as it is known to be long enough.
      return lines.Feed(piece, onLine) && !readAgain && (headerMarked || read.linesRead < kLeastLines);
    });
    if (error != 0) FailRead(sourceName, error, fs);
    current->Look({});  // the last line, if open, is in no piece
    lines.Finish(onLine);
    if (!readAgain) break;
    readAgain = false;
    sink.Restart();
  }

  CheckRead(read, headerMarked);
  if (!current->failure().empty()) throw tools::Error(current->failure());
  read.encoding = current->encoding();
  return read;
}

}  // namespace

RegistryRead ReadRegistry(const std::string& sourceName, SourceFormat format, RecordSink& sink,
                          platform::FileSystem& fs) {
  if (fs.Kind(sourceName) != platform::PathKind::File) {
    throw tools::Error("Файл не найден: " + sourceName);
  }
  return format == SourceFormat::Legacy ? ReadLegacy(sourceName, sink, fs) : ReadCurrent(sourceName, sink, fs);
}

}  // namespace conversion
