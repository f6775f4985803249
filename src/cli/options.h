#pragma once
// defconv's command line.

#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"
#include "conversion/registry/registry.h"

namespace cli {

/// The usage text of --help, in the given language.
std::string Usage(Language language);

/// A usage fault as defconv says it on standard error: "defconv: ", the fault on one line,
/// then where to look.
std::string UsageFault(std::string fault);

/// The RESULT name that stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

/// The --lookup value that stands for the lines of standard input.
inline constexpr std::string_view kStandardInput = "-";

struct Options {
  std::string source;
  std::string result;                      ///< kStandardOutput for standard output
  std::vector<std::string> bindingsFiles;  ///< --bindings values, read in this order
  std::vector<std::string> binds;          ///< --bind values, UTF-8, in order
  conversion::SourceFormat sourceFormat = conversion::SourceFormat::Auto;
  bool listOperators = false;     ///< --operators: list the names of SOURCE, convert nothing
  bool bindingsTemplate = false;  ///< with --operators: as a bindings file to edit
  bool changes = false;           ///< --changes: list the ranges of numbers added and removed against the old RESULT
  bool dryRun = false;            ///< --dry-run: convert and compare, delete and write nothing
  bool acceptLoss = false;        ///< --accept-loss: replace even where that takes numbers or a non-result
  bool restore = false;           ///< --restore: put the backup of RESULT back in its place, convert nothing
  bool quiet = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> lookups;  ///< --lookup values, in order (kStandardInput: standard input)
};

struct ParsedOptions {
  Options options;
  std::string error;  ///< empty when the command line is valid
};

/// Parses the arguments behind the program name (UTF-8). Options may stand anywhere; "--"
/// makes every further argument a file name; an empty argument is a valid, empty name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace cli
