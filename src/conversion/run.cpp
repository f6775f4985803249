#include "conversion/run.h"

#include "conversion/lines.h"
#include "conversion/record.h"
#include "tools/error.h"
#include "tools/tools.h"

namespace conversion {
namespace {

constexpr std::size_t kLeastLines = 4000;  // the header and empty lines included
constexpr std::string_view kHeaderMark = "DEF";

bool HasLeastLines(std::string_view text) {
  LineSplitter lines(text);
  std::string_view line;
  std::size_t count = 0;
  while (count < kLeastLines && lines.Next(line)) ++count;
  return count == kLeastLines;
}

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
  const platform::ReadResult source = fs.ReadAll(sourceName);
  if (source.error != 0) FailFile("Cannot open file", sourceName, source.error, fs);
  if (!HasLeastLines(source.bytes)) {
    throw tools::Error("В исходном файле слишком мало информации!");
  }
  LineSplitter lines(source.bytes);
  std::string_view line;
  lines.Next(line);
  if (line.find(kHeaderMark) == std::string_view::npos) {
    throw tools::Error("Исходный файл не содержит необходимый заголовок!");
  }

  BindingMap operators(bindingLines);
  Summary summary;
  summary.linesRead = 1;
  std::string result;
  std::string scratch;
  while (lines.Next(line)) {
    ++summary.linesRead;
    const std::string_view tabFree = RemoveTabs(line, scratch);
    const std::optional<std::string_view> name = OperatorName(tabFree);
    if (!name) continue;
    Binding* binding = operators.Find(*name);
    if (!binding) continue;
    result.append(tabFree).append(";").append(binding->providerId).append(kLineBreak);
    ++binding->kept;
    ++summary.recordsKept;
  }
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
