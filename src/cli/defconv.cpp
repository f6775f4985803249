#include <new>

#include "cli/bindings_file.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/report.h"
#include "conversion/binding_lines.h"
#include "conversion/run.h"
#include "tools/error.h"

namespace cli {
namespace {

// An error message on one line, whatever line breaks a file name or system text brought in.
std::string OneLine(std::string message) {
  for (char& c : message) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return message + "\n";
}

// The binding lines of the run: those of the bindings file, then each --bind value.
std::vector<std::string> GatherBindings(const Options& options, platform::FileSystem& fs) {
  std::vector<std::string> lines;
  if (options.bindingsFile) {
    const platform::ReadResult file = platform::ReadAll(fs, *options.bindingsFile);
    if (file.error != 0) {
      throw tools::Error("Cannot open file \"" + fs.FullPath(*options.bindingsFile) + "\". " +
                         fs.ErrorText(file.error));
    }
    lines = BindingFileLines(file.bytes);
  }
  lines.insert(lines.end(), options.binds.begin(), options.binds.end());
  return lines;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    WriteErr("defconv: " + parsed.error + "\n\n" + kUsage);
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) {
    WriteOut(kUsage);
    return 0;
  }
  try {
    platform::FileSystem& fs = platform::RealFileSystem();
    const std::vector<std::string> given = GatherBindings(options, fs);
    const conversion::EncodedBindings bindings = conversion::EncodeBindingLines(given);
    for (std::size_t i : bindings.rejected) {
      WriteErr(OneLine("defconv: binding line \"" + given[i] +
                       "\" holds a character that Windows-1251 cannot hold; it binds nothing"));
    }
    const conversion::Summary summary =
        conversion::RunConversion(options.source, options.result, bindings.lines, fs);
    if (!options.quiet) WriteOut(FormatSummary(summary));
    return 0;
  } catch (const tools::Error& e) {
    WriteErr(OneLine(e.what()));
  } catch (const std::bad_alloc&) {
    WriteErr("Out of memory\n");
  }
  return 1;
}

}  // namespace cli
