#pragma once
// defconv's command line.

#include <optional>
#include <string>
#include <vector>

namespace cli {

extern const char* const kUsage;

struct Options {
  std::string source;
  std::string result;
  std::optional<std::string> bindingsFile;
  std::vector<std::string> binds;  ///< --bind values, UTF-8, in order
  bool quiet = false;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  ///< empty when the command line is valid
};

/// Parses the arguments behind the program name (UTF-8). Options may stand anywhere; "--"
/// makes every further argument a file name; an empty argument is a valid, empty name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace cli
