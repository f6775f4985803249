#include "conversion/registry.h"

#include <optional>

#include "conversion/lines.h"
#include "conversion/record.h"
#include "tools/error.h"

namespace conversion {
namespace {

constexpr std::size_t kLeastLines = 4000;  // the header and empty lines included
constexpr std::string_view kHeaderMark = "DEF";

}  // namespace

RegistryRead ReadRegistry(const std::string& sourceName, SourceFormat format, RecordSink& sink,
                          platform::FileSystem& fs) {
  if (fs.Kind(sourceName) != platform::PathKind::File) {
    throw tools::Error("Файл не найден: " + sourceName);
  }

  // The file is read and split in one pass; the checks of its length and header come after
  // it. A text in the current format that turns out to be Windows-1251 only after UTF-8 has
  // been read from it is read a second time.
  RegistryRead read;
  bool headerMarked = false;
  std::optional<CurrentFormatLines> current;
  bool readAgain = false;
  std::string scratch;
  const auto onLine = [&](std::string_view raw) {
    if (readAgain) return;
    const std::size_t number = ++read.linesRead;
    // The mark is plain ASCII: it is found alike before and after a conversion.
    if (number == 1) headerMarked = raw.find(kHeaderMark) != std::string_view::npos;
    if (!headerMarked) return;  // only counted: the run fails whatever the records hold
    std::string_view line = raw;
    if (current) {
      switch (current->Take(raw, line)) {
        case CurrentFormatLines::Step::Line:
          break;
        case CurrentFormatLines::Step::Skip:
          return;
        case CurrentFormatLines::Step::ReadAgain:
          readAgain = true;
          return;
      }
    }
    if (number == 1) return;
    const Record record = ReadRecord(line, scratch);
    if (record.operatorName) sink.Record(record.tabFree, *record.operatorName);
  };

  for (bool windows1251 = false;; windows1251 = true) {
    read.linesRead = 0;
    if (format == SourceFormat::Current) current.emplace(windows1251);
    LineAssembler lines;
    const platform::ErrorCode error = fs.ReadPieces(sourceName, [&](std::string_view piece) {
      // Without its header the file fails as soon as it is known to be long enough.
      return lines.Feed(piece, onLine) && !readAgain &&
             (headerMarked || read.linesRead < kLeastLines);
    });
    if (error != 0) {
      throw tools::Error("Cannot open file \"" + fs.FullPath(sourceName) + "\". " +
                         fs.ErrorText(error));
    }
    lines.Finish(onLine);
    if (!readAgain) break;
    readAgain = false;
    sink.Restart();
  }

  if (read.linesRead < kLeastLines) {
    throw tools::Error("В исходном файле слишком мало информации!");
  }
  if (!headerMarked) throw tools::Error("Исходный файл не содержит необходимый заголовок!");
  if (current) {
    if (!current->failure().empty()) throw tools::Error(current->failure());
    read.encoding = current->encoding();
  }
  return read;
}

}  // namespace conversion
