#include <algorithm>
#include <new>

#include "cli/bindings_file.h"
#include "cli/console.h"
#include "cli/language.h"
#include "cli/lookup_command.h"
#include "cli/operator_listing.h"
#include "cli/options.h"
#include "cli/report.h"
#include "cli/version.h"
#include "conversion/bindings/binding_lines.h"
#include "conversion/bindings/operator_list.h"
#include "conversion/messages/changes_text.h"
#include "conversion/nothing_to_save.h"
#include "conversion/run.h"
#include "tools/error.h"

namespace cli {
namespace {

// What a run writes is its result: a write that fails fails the run.
void Out(std::string_view text) {
  if (!WriteOut(text)) throw tools::Error("Stream write error");
}
void Err(std::string_view text) {
  if (!WriteErr(text)) throw tools::Error("Stream write error");
}

// An error message on one line, whatever line breaks a file name or system text brought in.
std::string OneLine(std::string message) {
  for (char& c : message) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return message + "\n";
}

// The binding lines of the run, in Windows-1251: those of each bindings file in turn, then
// each --bind value. A file's line without "=" is said on standard error, naming it.
std::vector<std::string> GatherBindings(const Options& options, Language language, platform::FileSystem& fs) {
  std::vector<std::string> lines;
  std::vector<std::string> where;  // per line, in the locative
  for (const std::string& name : options.bindingsFiles) {
    const platform::ReadResult file = platform::ReadAll(fs, name);
    if (file.error != 0) {
      throw tools::Error("Cannot open file \"" + fs.FullPath(name) + "\". " + fs.ErrorText(file.error));
    }
    BindingsFile read = ReadBindingsFile(file.bytes);
    for (const std::size_t number : read.withoutEquals) {
      Err(language == Language::Russian ? "defconv: в строке " + std::to_string(number) + " файла привязок " + name +
                                              " нет «=»: она ничего не привязывает\n"
                                        : "defconv: line " + std::to_string(number) + " of the bindings file " + name +
                                              " has no \"=\" and binds nothing\n");
    }
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
      where.push_back("строке " + std::to_string(i + 1) + " файла привязок " + name);
    }
    lines.insert(lines.end(), std::make_move_iterator(read.lines.begin()), std::make_move_iterator(read.lines.end()));
  }
  for (const std::string& bind : options.binds) {
    where.push_back("привязке --bind " + bind);
    lines.push_back(bind);
  }
  return conversion::EncodeBindingLines(lines, [&](std::size_t i) { return where[i]; });
}

void ListOperators(const Options& options, Language language, platform::FileSystem& fs) {
  const conversion::OperatorList list = conversion::ListOperators(options.source, options.sourceFormat, fs);
  Err(FormatShapeNote(list.read, language));
  if (!options.bindingsTemplate) {
    Out(FormatOperatorList(list));
    return;
  }
  const BindingsTemplate bindings = MakeBindingsTemplate(list);
  for (const std::string& name : bindings.unbindable) {
    Err(OneLine("defconv: operator name \"" + name + "\" holds \"=\", so no binding line can bind it; it is left out"));
  }
  Out(bindings.text);
}

// Converts and replaces the result; returns the exit status: 3 where the replacement needs
// the user's word and --accept-loss does not give it (a dry run says the same).
int Convert(const Options& options, Language language, platform::FileSystem& fs) {
  conversion::Conversion conversion =
      conversion::ConvertRegistry(options.source, GatherBindings(options, language, fs), options.sourceFormat, fs);
  // On standard output the result is all that is written there; the summary goes aside.
  const bool toStandardOutput = options.result == kStandardOutput;
  bool refused = false;
  if (toStandardOutput) {
    if (!WriteBytesOut(conversion.result)) throw tools::Error("Stream write error");
  } else {
    conversion::Replacement replacement = conversion::ReplaceResult(
        options.source, options.result, conversion,
        options.changes ? conversion::ChangeDetail::Ranges : conversion::ChangeDetail::Counts, !options.dryRun,
        [&](const conversion::Changes&) { return options.acceptLoss; }, fs);
    conversion.summary.changes = std::move(replacement.changes);
    refused = conversion.summary.changes.NeedsConsent() && !options.acceptLoss;
    if (!refused) conversion.summary.kept = std::move(replacement.kept);
  }
  const conversion::Changes& changes = conversion.summary.changes;
  if (options.changes) Out(conversion::ListChangedRanges(changes, language));
  if (!options.quiet && !(refused && !options.dryRun)) {
    const std::string summary = FormatSummary(conversion.summary, language, options.dryRun);
    toStandardOutput ? Err(summary) : Out(summary);
  }
  // What the result lacks is for the user even where the summary is not: a script sees it.
  Err(FormatFindings(conversion.summary.findings, language));
  if (!refused) return 0;
  Err(FormatRefusal(changes, options.result, language));
  return 3;
}

// defconv --restore: 1 where there is no backup to put back.
int Restore(const Options& options, Language language, platform::FileSystem& fs) {
  const conversion::PutBack done = conversion::PutBackResult(options.result, fs);
  if (!done.found) {
    Err(FormatPutBack(done, options.result, language));
    return 1;
  }
  if (!options.quiet) Out(FormatPutBack(done, options.result, language));
  return 0;
}

// defconv --lookup: standard input is read only when a number stands for its lines.
int LookUp(const Options& options, Language language, platform::FileSystem& fs) {
  std::string input;
  const bool fromInput =
      std::find(options.lookups.begin(), options.lookups.end(), kStandardInput) != options.lookups.end();
  if (fromInput && !ReadAllIn(input)) throw tools::Error("Cannot read standard input");
  return RunLookup(options, input, GatherBindings(options, language, fs), language, fs, Out, Err);
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  const Language language = UserLanguage();
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    // The fault on one line and where to look; the usage itself only when asked for.
    WriteErr(UsageFault(parsed.error));
    return 2;
  }
  const Options& options = parsed.options;
  try {
    if (options.help) {
      Out(Usage(language));
      return 0;
    }
    if (options.version) {
      Out(VersionText());
      return 0;
    }
    platform::FileSystem& fs = platform::RealFileSystem();
    if (!options.lookups.empty()) return LookUp(options, language, fs);
    if (options.restore) return Restore(options, language, fs);
    if (options.listOperators) {
      ListOperators(options, language, fs);
    } else {
      return Convert(options, language, fs);
    }
    return 0;
  } catch (const conversion::NothingToSave& e) {
    // The sentence and what the bindings lacked, in the user's language, a line each.
    WriteErr(std::string(conversion::kNothingToSave) + "\n" + FormatFindings(e.findings(), language));
  } catch (const tools::Error& e) {
    // Where even the message cannot be written, the exit status alone tells of the failure.
    WriteErr(OneLine(e.what()));
  } catch (const std::bad_alloc&) {
    WriteErr("Out of memory\n");
  }
  return 1;
}

}  // namespace cli
