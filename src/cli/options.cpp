#include "cli/options.h"

#include <string_view>

namespace cli {

const char* const kUsage =
    "Usage: defconv SOURCE RESULT [--bindings FILE] [--bind NAME=ID]... [--quiet]\n"
    "       defconv --help\n"
    "\n"
    "Converts the registry of mobile number ranges SOURCE (Kody_DEF-9kh.csv) into the\n"
    "result file RESULT (DEFCodes.set): only the records of the bound operators are kept,\n"
    "each with \";\" and its provider ID appended.\n"
    "\n"
    "  --bindings FILE  binding lines NAME=ID, one per line, UTF-8 or Windows-1251\n"
    "  --bind NAME=ID   one more binding line, after those of FILE; may be repeated\n"
    "  --quiet          print nothing on success\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 saved, 1 the conversion failed (the message is on stderr),\n"
    "2 wrong usage.\n";

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::string& value, std::string& error) {
  const std::string_view arg = args[i];
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size()) {
    error = std::string(name) + " needs a value";
    return false;
  }
  value = args[++i];
  return true;
}

bool IsOption(std::string_view arg, std::string_view name) {
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                         arg[name.size()] == '=');
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  std::string& error = parsed.error;
  std::vector<std::string> names;
  bool onlyNames = false;
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string_view arg = args[i];
    if (onlyNames || arg.size() < 2 || arg[0] != '-') {
      names.push_back(args[i]);
    } else if (arg == "--") {
      onlyNames = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--quiet" || arg == "-q") {
      o.quiet = true;
    } else if (IsOption(arg, "--bindings")) {
      std::string file;
      if (!TakeValue(args, i, "--bindings", file, error)) break;
      if (o.bindingsFile) error = "--bindings may be given once";
      o.bindingsFile = file;
    } else if (IsOption(arg, "--bind")) {
      std::string value;
      if (!TakeValue(args, i, "--bind", value, error)) break;
      if (value.find('=') == std::string::npos) {
        error = "--bind takes NAME=ID, got \"" + value + "\"";
      } else if (value.find_first_of("\r\n") != std::string::npos) {
        error = "--bind value holds a line break";
      }
      o.binds.push_back(value);
    } else {
      error = "unknown option " + std::string(arg);
    }
  }
  if (error.empty() && !o.help && names.size() != 2) {
    error = names.size() < 2 ? "SOURCE and RESULT are needed" : "too many file names";
  }
  if (error.empty() && names.size() == 2) {
    o.source = names[0];
    o.result = names[1];
  }
  return parsed;
}

}  // namespace cli
