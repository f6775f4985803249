#include "conversion/registry/registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "conversion/record/record.h"
#include "conversion/registry/scan/scan.h"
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
  // A letter А..я, the common case, at once: D0 90..BF are C0..EF, D1 80..8F are F0..FF.
  const auto next = operatorName_.size() > 1 ? static_cast<unsigned char>(operatorName_[1]) : 0;
  if (lead == 0xD0 && next >= 0x90 && next <= 0xBF) return static_cast<unsigned char>(next + 0x30);
  if (lead == 0xD1 && next >= 0x80 && next <= 0x8F) return static_cast<unsigned char>(next + 0x70);
  std::size_t at = 0;
  char32_t first = 0;
  text::DecodeUtf8(operatorName_, at, first);  // a checked line: it decodes and converts
  return text::Cp1251Byte(first);
}

std::string_view RecordLine::OperatorName() const {
  return nameBuffer_ ? ToCp1251(operatorName_, *nameBuffer_) : operatorName_;
}

void RecordLine::AppendTabFree(ResultText& text) const {
  if (!nameBuffer_) {
    text.Append(tabFree_);
    return;
  }
  ConvertInSlices(tabFree_, *lineBuffer_, [&](std::string_view slice) { text.Append(slice); });
}

namespace {

constexpr std::size_t kLeastLines = 4000;  // the header and empty lines included
constexpr std::string_view kHeaderMark = "DEF";

[[noreturn]] void FailMissing(const std::string& sourceName) { throw tools::Error("Файл не найден: " + sourceName); }

}  // namespace

void FailRead(const std::string& sourceName, platform::ErrorCode error, platform::FileSystem& fs) {
  if (fs.Kind(sourceName) != platform::PathKind::File) FailMissing(sourceName);
  throw tools::Error("Cannot open file \"" + fs.FullPath(sourceName) + "\". " + fs.ErrorText(error));
}

namespace {

// The checks of a whole read: they come after it, and nothing is written before they pass.
void CheckRead(const RegistryRead& read, bool headerMarked) {
  if (read.linesRead < kLeastLines) {
    throw tools::Error("В исходном файле слишком мало информации!");
  }
  if (!headerMarked) throw tools::Error("Исходный файл не содержит необходимый заголовок!");
}

// The Windows-1251 bytes that may begin the fifth field of a wanted record, untrimmed
// (ScanMode::nameStarts).
using NameStarts = std::array<bool, 256>;

NameStarts NameStartsFor(const RecordSink& sink) {
  NameStarts starts{};
  for (unsigned b = 0; b < starts.size(); ++b) {
    const auto c = static_cast<unsigned char>(b);
    if (c <= 0x20) {
      starts[b] = true;  // trimmed off: the name begins further on
    } else if (c == ';') {
      starts[b] = sink.MayWantName(0);  // the field is empty
    } else {
      starts[b] = sink.MayWantName(c);
    }
  }
  return starts;
}

// The bytes as they are: the lines as RecordScanner's reader.
class LegacyReader {
 public:
  explicit LegacyReader(RecordSink& sink) : sink_(sink), nameStarts_(NameStartsFor(sink)) {}

  void Header(std::string_view line) {
    headerMarked_ = line.find(kHeaderMark) != std::string_view::npos;
    todaysHeader_ = ShapeOfHeader(line) == RegistryShape::Current;
  }
  ScanMode Mode() const { return {.nameStarts = nameStarts_.data()}; }
  void Line(std::string_view line, std::size_t) {
    const Record record = ReadRecord(line, scratch_);
    if (record.operatorName) Fields({record.tabFree, *record.operatorName, line, true, std::nullopt});
  }
  void Fields(const ScannedRecord& record) {
    if (!headerMarked_) return;  // only counted: the run fails whatever the records hold
    sink_.Record(RecordLine(record.operatorName, record.tabFree));
  }

  // Without its header the file fails as soon as it is known to be long enough.
  bool ReadOn(std::size_t lines) const { return headerMarked_ || lines < kLeastLines; }
  bool headerMarked() const { return headerMarked_; }
  bool todaysHeader() const { return todaysHeader_; }

 private:
  RecordSink& sink_;
  const NameStarts nameStarts_;
  bool headerMarked_ = false;
  bool todaysHeader_ = false;  // the header shows today's shape (ShapeOfHeader)
  std::string scratch_;        // a line without its tabs
};

// Each line taken in the legacy shape by CurrentFormatLines, then read by the record rules:
// the lines as RecordScanner's reader. Lines of plain text, found by the scan, go straight
// to the sink; the others are checked one by one. With an ИНН field in the header every
// record goes to the sink with its taxpayer number, which lies beyond the six fields kept:
// those whose name no binding begins as its first letter as unnamed (RecordSink::Unnamed).
class CurrentReader {
 public:
  CurrentReader(bool windows1251, RecordSink& sink)
      : current_(windows1251), sink_(sink), nameStarts_(NameStartsFor(sink)) {}

  void Header(std::string_view raw) {
    // The mark is plain ASCII: it is found alike before and after a conversion.
    headerMarked_ = raw.find(kHeaderMark) != std::string_view::npos;
    if (!headerMarked_) return;  // only counted: the run fails whatever the records hold
    std::string_view shaped;
    if (current_.Take(raw, 1, shaped) == CurrentFormatLines::Step::ReadAgain) readAgain_ = true;
    innField_ = InnFieldOf(shaped);
    headerFields_ = FieldCount(shaped);
  }

  ScanMode Mode() const {
    if (!headerMarked_ || readAgain_) return {};
    // Windows-1251 bytes, or plain UTF-8 text by its letters, are passed over by the first
    // letter of the name, not while every plain line is to be seen; with a taxpayer number
    // they are handed over as unnamed.
    const bool filter = !current_.utf8() || (current_.checksText() && !current_.watchesPlainLines());
    return {.firstSixFields = current_.firstSixFields(),
            .plainText = current_.checksText(),
            .nameStarts = filter ? nameStarts_.data() : nullptr,
            .keepUnnamed = innField_.has_value(),
            .innField = innField_.value_or(kUnknownField)};
  }

  void Line(std::string_view raw, std::size_t number) {
    if (!headerMarked_ || readAgain_) return;
    std::string_view shaped;
    switch (current_.Take(raw, number, shaped)) {
      case CurrentFormatLines::Step::Line: break;
      case CurrentFormatLines::Step::Skip: return;
      case CurrentFormatLines::Step::ReadAgain: readAgain_ = true; return;
    }
    const Record record = ReadRecord(shaped, scratch_, current_.firstSixFields());
    if (record.operatorName) Keep({record.tabFree, *record.operatorName, shaped, true, std::nullopt});
  }

  void Fields(const ScannedRecord& record) {
    if (!headerMarked_ || readAgain_) return;
    if (current_.TakePlain(record.tabFree) == CurrentFormatLines::Step::Line) Keep(record);
  }

  bool ReadOn(std::size_t lines) const { return !readAgain_ && (headerMarked_ || lines < kLeastLines); }
  bool headerMarked() const { return headerMarked_; }
  bool readAgain() const { return readAgain_; }
  bool innField() const { return innField_.has_value(); }
  const CurrentFormatLines& current() const { return current_; }

 private:
  // The taxpayer number: from its field where the scan found it, else looked for behind the
  // six fields kept when they are the line's own start (no tab taken out): the ";" behind
  // them begins the seventh field.
  std::string_view InnOf(const ScannedRecord& record) {
    if (record.innField) return InnOfField(*record.innField, innScratch_);
    const std::size_t index = *innField_;
    const std::string_view tabFree = record.tabFree;
    const std::string_view line = record.line;
    if (index >= kRecordFields && tabFree.data() == line.data() && line.size() > tabFree.size()) {
      return InnOfLine(line.substr(tabFree.size() + 1), index - kRecordFields, headerFields_ - kRecordFields,
                       innScratch_);
    }
    return InnOfLine(line, index, headerFields_, innScratch_);
  }

  void Keep(const ScannedRecord& scanned) {
    const std::string_view inn = innField_ ? InnOf(scanned) : std::string_view();
    if (!scanned.named && inn.empty()) return;  // no binding can want it, nor a finding count it
    RecordLine record = current_.utf8() ? RecordLine(scanned.operatorName, scanned.tabFree, inn, name_, line_)
                                        : RecordLine(scanned.operatorName, scanned.tabFree, inn);
    scanned.named ? sink_.Record(record) : sink_.Unnamed(record);
  }

  CurrentFormatLines current_;
  RecordSink& sink_;
  const NameStarts nameStarts_;
  bool headerMarked_ = false;
  bool readAgain_ = false;
  std::optional<std::size_t> innField_;  // the index of the header's ИНН field
  std::size_t headerFields_ = 0;         // the fields the header has
  std::string scratch_;                  // a line without its tabs
  std::string innScratch_;               // a taxpayer number without its tabs
  std::string name_;                     // a UTF-8 record's operator name in Windows-1251, when it is wanted
  std::string line_;                     // room for its tab-free line's conversion
};

// Reads a file in the shape its header shows: the header decides which reader reads on, as
// it decided how `copy` hands the lines on.
class ShapeReader {
 public:
  ShapeReader(RecordSink& sink, const ResavedCopy& copy) : sink_(sink), copy_(copy) {}

  void Header(std::string_view line) {
    if (copy_.mends()) {
      current_.emplace(false, sink_).Header(line);
    } else {
      legacy_.emplace(sink_).Header(line);
    }
  }
  ScanMode Mode() const { return legacy_ ? legacy_->Mode() : current_ ? current_->Mode() : ScanMode{}; }
  void Line(std::string_view line, std::size_t number) {
    legacy_ ? legacy_->Line(line, number) : current_->Line(line, number);
  }
  void Fields(const ScannedRecord& record) { legacy_ ? legacy_->Fields(record) : current_->Fields(record); }
  bool ReadOn(std::size_t lines) const {
    return legacy_ ? legacy_->ReadOn(lines) : current_ ? current_->ReadOn(lines) : true;
  }
  bool headerMarked() const { return legacy_ && legacy_->headerMarked(); }

  /// The reader of the current shape, when the header showed it.
  const CurrentReader* current() const { return current_ ? &*current_ : nullptr; }

 private:
  RecordSink& sink_;
  const ResavedCopy& copy_;
  std::optional<LegacyReader> legacy_;
  std::optional<CurrentReader> current_;
};

// Reads the file through the reader, scanned once per piece, the pieces passing through
// `copy`; returns the lines read and which file the open found. The open tells the sink the
// file's size; a folder is no registry file.
template <class Reader>
RegistryRead ScanFile(const std::string& sourceName, Reader& reader, RecordSink& sink, platform::FileSystem& fs,
                      ResavedCopy& copy) {
  RecordScanner scanner(simd::DefaultPath());
  const ResavedCopy::Feed feed = [&](std::string_view text) {
    return scanner.Feed(text, reader) && reader.ReadOn(scanner.lines());
  };
  bool folder = false;
  RegistryRead read;
  const platform::ErrorCode error = fs.ReadPieces(
      sourceName,
      [&](const platform::FileFacts& facts) {
        folder = facts.kind != platform::PathKind::File;
        if (!folder) sink.SourceSize(facts.size);
        read.fileId = facts.id;
        return !folder;
      },
      [&](std::string_view piece) { return copy.Pass(piece, feed); });
  if (folder) FailMissing(sourceName);
  if (error != 0) FailRead(sourceName, error, fs);
  copy.Finish(feed);
  scanner.Finish(reader);
  read.linesRead = scanner.lines();
  return read;
}

RegistryRead ReadLegacy(const std::string& sourceName, RecordSink& sink, platform::FileSystem& fs) {
  LegacyReader reader(sink);
  ResavedCopy asItIs(ResavedCopy::Reading::AsItIs);
  RegistryRead read = ScanFile(sourceName, reader, sink, fs, asItIs);
  CheckRead(read, reader.headerMarked());
  read.todaysHeader = reader.todaysHeader();
  return read;
}

// The checks of a read in the current shape that need not be read again.
RegistryRead CurrentRead(const CurrentReader& reader, RegistryRead read, const ResavedCopy& copy) {
  read.shape = RegistryShape::Current;
  read.resaved = copy.counts();
  CheckRead(read, reader.headerMarked());
  if (!reader.current().failure().empty()) throw tools::Error(reader.current().failure());
  read.encoding = reader.current().encoding();
  read.innField = reader.innField();
  return read;
}

// A text that turns out to be Windows-1251 only after UTF-8 has been read from it is read a
// second time.
RegistryRead ReadCurrent(const std::string& sourceName, const SinkMaker& makeSink, platform::FileSystem& fs,
                         bool windows1251 = false) {
  RecordSink& sink = makeSink();
  CurrentReader reader(windows1251, sink);
  ResavedCopy copy(ResavedCopy::Reading::AsSpreadsheet);
  const RegistryRead read = ScanFile(sourceName, reader, sink, fs, copy);
  if (reader.readAgain()) return ReadCurrent(sourceName, makeSink, fs, true);
  return CurrentRead(reader, read, copy);
}

RegistryRead ReadInItsShape(const std::string& sourceName, const SinkMaker& makeSink, platform::FileSystem& fs) {
  RecordSink& sink = makeSink();
  ResavedCopy copy(ResavedCopy::Reading::AsHeaderShows);
  ShapeReader reader(sink, copy);
  const RegistryRead read = ScanFile(sourceName, reader, sink, fs, copy);
  if (const CurrentReader* current = reader.current()) {
    if (!current->readAgain()) return CurrentRead(*current, read, copy);
    return ReadCurrent(sourceName, makeSink, fs, true);
  }
  CheckRead(read, reader.headerMarked());
  return read;
}

}  // namespace

RegistryRead ReadRegistry(const std::string& sourceName, SourceFormat format, const SinkMaker& makeSink,
                          platform::FileSystem& fs) {
  switch (format) {
    case SourceFormat::Legacy: return ReadLegacy(sourceName, makeSink(), fs);
    case SourceFormat::Current: return ReadCurrent(sourceName, makeSink, fs);
    case SourceFormat::Auto: break;
  }
  return ReadInItsShape(sourceName, makeSink, fs);
}

}  // namespace conversion
