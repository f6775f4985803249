#include "conversion/run.h"

#include <algorithm>

#include "conversion/lines.h"
#include "conversion/scan.h"
#include "tools/error.h"
#include "tools/tools.h"

namespace conversion {
namespace {

constexpr std::size_t kLeastLines = 4000;  // the header and empty lines included
constexpr std::string_view kHeaderMark = "DEF";

[[noreturn]] void FailFile(const char* what, const std::string& name, platform::ErrorCode error,
                           platform::FileSystem& fs) {
  throw tools::Error(std::string(what) + " \"" + fs.FullPath(name) + "\". " + fs.ErrorText(error));
}

}  // namespace

Summary RunConversion(const std::string& sourceName, const std::string& resultName,
                      const std::vector<std::string>& bindingLines, platform::FileSystem& fs) {
  if (fs.Kind(sourceName) != platform::PathKind::File) {
    throw tools::Error("Файл не найден: " + sourceName);
  }

  // The file is read and split in one pass; the checks of its length and header come after
  // it, and nothing reaches the result file before they have passed.
  BindingMap operators(bindingLines);
  Summary summary;
  bool headerMarked = false;
  std::string result;
  const auto onHeader = [&](std::string_view line) {
    headerMarked = line.find(kHeaderMark) != std::string_view::npos;
  };
  const auto onRecord = [&](const Record& record) {
    if (!headerMarked) return;  // only counted: the run fails whatever the records hold
    Binding* binding = operators.Find(*record.operatorName);
    if (!binding) return;
    // Room for the whole line at once, so that a huge line is not copied again by the
    // appends; growth by doubling keeps many short lines cheap.
    const std::size_t needed =
        result.size() + record.tabFree.size() + 1 + binding->providerId.size() + kLineBreak.size();
    if (needed > result.capacity()) result.reserve(std::max(needed, 2 * result.capacity()));
    result.append(record.tabFree).append(";").append(binding->providerId).append(kLineBreak);
    ++binding->kept;
    ++summary.recordsKept;
  };
  RecordScanner scanner;
  const platform::ErrorCode readError = fs.ReadPieces(sourceName, [&](std::string_view piece) {
    // Without its header the file fails as soon as it is known to be long enough.
    return scanner.Feed(piece, onHeader, onRecord) && (headerMarked || scanner.lines() < kLeastLines);
  });
  if (readError != 0) FailFile("Cannot open file", sourceName, readError, fs);
  scanner.Finish(onHeader, onRecord);
  summary.linesRead = scanner.lines();

  if (summary.linesRead < kLeastLines) {
    throw tools::Error("В исходном файле слишком мало информации!");
  }
  if (!headerMarked) throw tools::Error("Исходный файл не содержит необходимый заголовок!");
  if (summary.recordsKept == 0) {
    throw tools::Error("Нет данных для сохранения в результирующий файл!");
  }

  tools::RemoveFile(resultName, true, fs);
  const platform::WriteResult written = fs.CreateAndWrite(resultName, result);
  if (written.status == platform::WriteStatus::CreateFailed) {
    FailFile("Cannot create file", resultName, written.error, fs);
  }
  if (written.status == platform::WriteStatus::WriteFailed) {
    // A truncated table must never be loaded: the partial file goes.
    fs.Delete(resultName);
    throw tools::Error("Stream write error");
  }
  summary.bindings = operators.bindings();
  return summary;
}

}  // namespace conversion
