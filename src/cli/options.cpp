/*
 * Reads defconv's command line and holds its help text. ParseOptions goes through the arguments
 * once, left to right, filling the options and collecting file names, and stops at the first
 * fault. Only then does CheckCombination judge the whole, so options and file names may come in
 * any order. Last, the names are assigned to source and result according to the mode. Faults
 * travel as plain text in ParsedOptions::error, empty meaning none, and Main wraps them with
 * UsageFault and exits with 2.
 */
#include "cli/options.h"

#include <algorithm>
#include <string_view>

namespace cli {

// The help exists twice, once per language, each as one literal. A new or changed option has to be
// described in both, besides being read in ParseOptions and given its place in CheckCombination.
std::string Usage(Language language) {
  if (language == Language::Russian) {
    // The exit statuses told near the end are those that Main, Convert, Restore and RunLookup
    // return, so a status changed there must be changed here and in the English text.
    return "Использование: defconv ИСТОЧНИК РЕЗУЛЬТАТ [--source-format auto|legacy|current]\n"
           "                 [--bindings ФАЙЛ]... [--bind ИМЯ=ИД]... [--changes] [--dry-run]\n"
           "                 [--accept-loss] [--quiet]\n"
           "               defconv --operators ИСТОЧНИК [--bindings-template]\n"
           "                 [--source-format auto|legacy|current]\n"
           "               defconv --lookup НОМЕР [--lookup НОМЕР]... ФАЙЛ\n"
           "                 [--source-format auto|legacy|current] [--bindings ФАЙЛ]...\n"
           "                 [--bind ИМЯ=ИД]...\n"
           "               defconv --restore РЕЗУЛЬТАТ [--quiet]\n"
           "               defconv --help | --version\n"
           "\n"
           "Превращает реестр диапазонов мобильных номеров ИСТОЧНИК в результирующий\n"
           "файл РЕЗУЛЬТАТ (DEFCodes.set): остаются только записи привязанных операторов,\n"
           "каждая с «;» и ИД поставщика на конце. РЕЗУЛЬТАТ «-» выводит результат на\n"
           "стандартный вывод, сводку тогда на стандартный вывод ошибок. Прежний файл\n"
           "РЕЗУЛЬТАТ сравнивается с новым результатом, и сводка говорит, сколько номеров\n"
           "добавлено и убрано у каждого ИД и к кому ушли убранные. Если какой-то ИД\n"
           "теряет не меньше двадцатой части своих номеров или прежний файл не похож\n"
           "на результат, он не заменяется без --accept-loss. Заменённый файл остаётся\n"
           "рядом как РЕЗУЛЬТАТ.bak (прежний .bak заменяется). Чего в результате нет\n"
           "из привязанного, выводится на стандартный вывод ошибок.\n"
           "Нынешний реестр, файл DEF-9xx.csv, публикуется на странице открытых данных\n"
           "https://opendata.digital.gov.ru/registry/numeric/downloads\n"
           "\n"
           "  --source-format auto     вид реестра по его первой строке (по умолчанию)\n"
           "  --source-format legacy   реестр, как его публиковали примерно до 2016 года:\n"
           "                           Windows-1251, шесть полей (Kody_DEF-9kh.csv),\n"
           "                           читается как есть\n"
           "  --source-format current  нынешний реестр (DEF-9xx.csv) и реестры между ними:\n"
           "                           UTF-8 или Windows-1251, шесть или восемь полей;\n"
           "                           каждая строка урезается до первых шести полей\n"
           "                           и переводится в Windows-1251\n"
           "  --bindings ФАЙЛ          строки привязок ИМЯ=ИД, по одной в строке, в UTF-8,\n"
           "                           Windows-1251 или UTF-16 с меткой порядка байтов;\n"
           "                           пробелы вокруг ИМЕНИ, «=» и ИД не в счёт, строка\n"
           "                           без ИД ничего не привязывает, строка с «#» в начале\n"
           "                           — комментарий; строка «ИНН 7740000076=ИД» (или INN)\n"
           "                           привязывает все записи с этим ИНН под любым\n"
           "                           именем; можно повторять, файлы читаются по очереди\n"
           "  --bind ИМЯ=ИД            ещё одна строка привязки, после строк файлов;\n"
           "                           можно повторять\n"
           "  --changes                перед сводкой вывести по ИД каждый добавленный\n"
           "                           («+ ») и убранный («- », с тем, к кому он ушёл)\n"
           "                           диапазон номеров: «код от-до (число)»\n"
           "  --accept-loss            заменить прежний файл, даже если новый отнимает\n"
           "                           номера у ИД или прежний не похож на результат\n"
           "  --dry-run                преобразовать и сравнить, но ничего не удалять\n"
           "                           и не записывать; сказать, что было бы сохранено\n"
           "                           как .bak; папка РЕЗУЛЬТАТА должна быть и быть\n"
           "                           доступна для записи\n"
           "  --quiet                  при успехе не выводить сводку, только строки\n"
           "                           --changes; чего в результате нет, всё равно\n"
           "                           выводится на стандартный вывод ошибок\n"
           "  --operators              вывести имена операторов ИСТОЧНИКА с числом их\n"
           "                           записей, от большего к меньшему; имена, которые\n"
           "                           отличаются только регистром букв, идут одной\n"
           "                           строкой; в реестре с полем ИНН - по ИНН\n"
           "  --bindings-template      вместе с --operators: вывести файл привязок для\n"
           "                           правки (строки ИМЯ= или ИНН ЧИСЛО=)\n"
           "  --lookup НОМЕР           какой диапазон ФАЙЛА (реестра или результирующего\n"
           "                           файла) содержит НОМЕР, какой ИД поставщика он\n"
           "                           получает и почему; можно повторять; «-» читает\n"
           "                           номера со стандартного ввода, по одному в строке,\n"
           "                           пропуская пустые строки\n"
           "  --restore РЕЗУЛЬТАТ      вернуть РЕЗУЛЬТАТ.bak на место РЕЗУЛЬТАТА, а файл,\n"
           "                           который он заменяет, сохранить как РЕЗУЛЬТАТ.bak:\n"
           "                           второй --restore отменяет первый\n"
           "  --help                   показать эту справку\n"
           "  --version                показать версию и коммит, из которого она собрана\n"
           "  --                       все следующие аргументы — имена файлов\n"
           "\n"
           "Код выхода: 0 сохранено (или выведено, или пробный запуск удался, или файл\n"
           "возвращён), 1 преобразование не удалось или для --restore нет РЕЗУЛЬТАТ.bak\n"
           "(сообщение в стандартном выводе ошибок), 2 неверный вызов, 3 прежний файл\n"
           "не заменён: новый отнимает номера у ИД или прежний не похож на результат\n"
           "(вопрос в стандартном выводе ошибок; --accept-loss заменяет его).\n"
           "С --lookup: 0 каждый номер прочитан и есть в диапазоне ФАЙЛА, 1 какого-то\n"
           "номера нет ни в одном диапазоне или ФАЙЛ не прочитан, 2 какой-то номер\n"
           "не прочитан.\n"
           "\n"
           "Например,\n"
           "  defconv --lookup '+7 912 345-67-89' DEF-9xx.csv \\\n"
           "    --bind 'ИНН 7740000076=540792152'\n"
           "выводит через табуляцию номер, +79123456789, ИД, диапазон, оператора, его ИНН,\n"
           "регион и почему, а\n"
           "  defconv --lookup - DEFCodes.set <номера.txt\n"
           "отвечает на каждую строку номера.txt по результирующему файлу. Реестр называет\n"
           "оператора, которому выделен диапазон: о номере, перенесённом к другому\n"
           "оператору, здесь не узнать.\n";
  }
  // Any language but Russian gets this text. The word ИНН stays in Cyrillic in the examples
  // because that is how a binding line spells it, with INN as the other accepted form. Limits told
  // here, such as the twentieth of a provider ID's numbers, are only described by this text and
  // have to be kept in step with the code that applies them.
  return "Usage: defconv SOURCE RESULT [--source-format auto|legacy|current]\n"
         "               [--bindings FILE]... [--bind NAME=ID]... [--changes] [--dry-run]\n"
         "               [--accept-loss] [--quiet]\n"
         "       defconv --operators SOURCE [--source-format auto|legacy|current]\n"
         "               [--bindings-template]\n"
         "       defconv --lookup NUMBER [--lookup NUMBER]... FILE\n"
         "               [--source-format auto|legacy|current] [--bindings FILE]...\n"
         "               [--bind NAME=ID]...\n"
         "       defconv --restore RESULT [--quiet]\n"
         "       defconv --help | --version\n"
         "\n"
         "Converts the registry of mobile number ranges SOURCE into the result file RESULT\n"
         "(DEFCodes.set): only the records of the bound operators are kept, each with \";\"\n"
         "and its provider ID appended. RESULT \"-\" writes the result to standard output,\n"
         "the summary then to standard error. An old RESULT file is compared with the new\n"
         "result first, and the summary tells the numbers added and removed by provider\n"
         "ID and who holds the removed ones. Where a provider ID loses at least a\n"
         "twentieth of its numbers, or the old file does not look like a result, it is\n"
         "not replaced without --accept-loss. The file replaced is kept beside the\n"
         "result as RESULT.bak (an older .bak replaced). What the result lacks of the\n"
         "bindings goes to standard error.\n"
         "Today's registry, the file DEF-9xx.csv, is published on the regulator's\n"
         "open-data downloads page\n"
         "https://opendata.digital.gov.ru/registry/numeric/downloads\n"
         "\n"
         "  --source-format auto     the shape the file's first line shows (the default)\n"
         "  --source-format legacy   the registry as published until about 2016:\n"
         "                           Windows-1251, six fields (Kody_DEF-9kh.csv),\n"
         "                           read as it is\n"
         "  --source-format current  today's registry (DEF-9xx.csv) and those between:\n"
         "                           UTF-8 or Windows-1251, six or eight fields; each line\n"
         "                           is cut to its first six fields and converted to\n"
         "                           Windows-1251\n"
         "  --bindings FILE          binding lines NAME=ID, one per line, in UTF-8,\n"
         "                           Windows-1251 or UTF-16 with its byte-order mark;\n"
         "                           blanks around NAME, \"=\" and ID do not count, a line\n"
         "                           without an ID binds nothing, a line beginning with\n"
         "                           \"#\" is a comment; a line \"ИНН 7740000076=ID\" (or\n"
         "                           INN) binds every record of that taxpayer number,\n"
         "                           whatever its name; may be repeated, the files are\n"
         "                           read in turn\n"
         "  --bind NAME=ID           one more binding line, after those of the files; may\n"
         "                           be repeated\n"
         "  --changes                before the summary, print by provider ID every range\n"
         "                           of numbers added (\"+ \") and removed (\"- \", with\n"
         "                           who holds it now), as \"code from-to (count)\"\n"
         "  --accept-loss            replace the old file even where the new one takes\n"
         "                           numbers from a provider ID or the old one does not\n"
         "                           look like a result\n"
         "  --dry-run                convert and compare, but delete and write nothing;\n"
         "                           say what would be kept as .bak; RESULT's folder\n"
         "                           must be there and writable\n"
         "  --quiet                  print no summary on success, only the lines of\n"
         "                           --changes; what the result lacks still goes to\n"
         "                           standard error\n"
         "  --operators              list the operator names of SOURCE with their numbers\n"
         "                           of records, most first; names that differ only in\n"
         "                           letter case are one entry; by taxpayer number (ИНН)\n"
         "                           in a registry that has that field\n"
         "  --bindings-template      with --operators: print a bindings file to edit\n"
         "                           (NAME= or ИНН NUMBER= lines)\n"
         "  --lookup NUMBER          which range of FILE (a registry or a result file)\n"
         "                           holds NUMBER, the provider ID it gets and why; may\n"
         "                           be repeated; \"-\" reads numbers one per line from\n"
         "                           standard input, blank lines passed over\n"
         "  --restore RESULT         put RESULT.bak back in RESULT's place and keep the\n"
         "                           file it replaces as RESULT.bak: a second --restore\n"
         "                           undoes the first\n"
         "  --help                   show this help\n"
         "  --version                show the version and the commit it was built from\n"
         "  --                       every further argument is a file name\n"
         "\n"
         "Exit status: 0 saved (or listed, or the dry run succeeded, or put back), 1 the\n"
         "conversion failed or --restore found no RESULT.bak (the message is on stderr),\n"
         "2 wrong usage, 3 the old file was not replaced: the new one takes numbers from\n"
         "a provider ID or the old one does not look like a result (the question is on\n"
         "stderr; --accept-loss replaces it).\n"
         "With --lookup: 0 every number was read and lies in a range of FILE, 1 some\n"
         "number lies in none or FILE cannot be read, 2 some number cannot be read.\n"
         "\n"
         "For instance\n"
         "  defconv --lookup '+7 912 345-67-89' DEF-9xx.csv \\\n"
         "    --bind 'ИНН 7740000076=540792152'\n"
         "prints, tab-separated, the number, +79123456789, the provider ID, the range, the\n"
         "operator, its INN, the region and why, and\n"
         "  defconv --lookup - DEFCodes.set <numbers.txt\n"
         "answers each line of numbers.txt from a result file. The registry names the\n"
         "operator a range is allocated to: a number ported to another operator is not\n"
         "known here.\n";
}

// Also used by RunLookup, for bindings given with a result file, which cannot be known until the
// file has been read.
std::string UsageFault(std::string fault) {
  // A fault may quote an argument as it was typed, line breaks included. Each break character
  // becomes one blank, so CR LF turns into two, and the fault keeps to a single line ahead of the
  // hint.
  for (char& c : fault) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return "defconv: " + fault + "\nTry 'defconv --help'.\n";
}

namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name, std::string& value,
               std::string& error) {
  // The caller has matched the argument with IsOption, so it is either the bare name or the name
  // and "=". The cut is made at the length of the name, not at the last "=": "--bind=A=1" gives
  // "A=1". "--bind=" succeeds with an empty value, which is left for the caller to judge.
  const std::string_view arg = args[i];
  if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  // The bare name was the last argument, so there is nothing to take; the index stays where it is
  // and the caller leaves its loop on false.
  if (i + 1 >= args.size()) {
    error = std::string(name) + " needs a value";
    return false;
  }
  // Moving the caller's index on keeps the loop from reading the value again as a file name or
  // option. The next argument is taken whatever it looks like, which is what lets "--lookup -"
  // work; it also means that "--bind --quiet" takes "--quiet" as the value.
  value = args[++i];
  return true;
}

bool IsOption(std::string_view arg, std::string_view name) {
  // The character after the name must be "=", so a longer option that begins with the same letters
  // does not match: for "--bindings" tested against "--bind" that character is "i". The order in
  // which ParseOptions tests --bind, --bindings and --bindings-template therefore does not matter.
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

// The file names and the options that go with them, for a conversion or a listing.
std::string CheckCombination(const Options& o, const std::vector<std::string>& names) {
  // Help and version go with everything, even with no file name or too many, since Main answers
  // them before it looks at the rest. A fault found while reading the arguments still comes first,
  // because this check is then not run.
  if (o.help || o.version) return "";
  // The modes are tested in a fixed order: restore, lookup, operators, then conversion. Each
  // refuses the modes that come after it, so a later branch need not name an earlier one. A new
  // mode has to be added to the refusals of those before it.
  if (o.restore) {
    // --quiet is not refused, as Restore obeys it by leaving out its message on success.
    if (o.listOperators || o.bindingsTemplate || !o.lookups.empty() || !o.bindingsFiles.empty() ||
        !o.binds.empty() || o.changes || o.dryRun || o.acceptLoss) {
      return "--restore takes no --operators, --bindings-template, --lookup, --bindings, --bind, --changes, "
             "--dry-run or --accept-loss";
    }
    if (names.size() != 1) return names.empty() ? "--restore needs RESULT" : "--restore takes one file name, RESULT";
    // The backup is put back in place of a named file, so "-" has no meaning here. An empty string
    // means the combination is accepted.
    return names[0] == kStandardOutput ? "--restore puts back a RESULT file, not standard output" : "";
  }
  if (!o.lookups.empty()) {
    // --bindings and --bind are left out of this test because a lookup in a registry uses them.
    // Whether the file is a registry or a result file shows only when it is read, so RunLookup
    // makes that check.
    if (o.listOperators || o.bindingsTemplate || o.quiet || o.changes || o.dryRun || o.acceptLoss) {
      return "--lookup takes no --operators, --bindings-template, --changes, --dry-run, --accept-loss or --quiet";
    }
    // Standard input is read once into one string, and GivenNumbers puts its lines in place of
    // each "-"; a second "-" would answer the same numbers twice. Numbers given directly may stand
    // beside a single "-" and may repeat.
    if (std::count(o.lookups.begin(), o.lookups.end(), kStandardInput) > 1) return "--lookup - may be given once";
    return names.size() == 1 ? "" : names.empty() ? "--lookup needs FILE" : "--lookup takes one file name, FILE";
  }
  if (o.listOperators) {
    // --bindings-template is accepted here, as it only changes what this mode prints. Bindings are
    // refused because a listing applies none.
    if (!o.bindingsFiles.empty() || !o.binds.empty() || o.quiet || o.changes || o.dryRun || o.acceptLoss) {
      return "--operators takes no --bindings, --bind, --changes, --dry-run, --accept-loss or --quiet";
    }
    return names.size() == 1 ? ""
           : names.empty()   ? "--operators needs SOURCE"
                             : "--operators takes one file name, SOURCE";
  }
  // The --operators branch has returned by now, so a set flag means it was given without its
  // partner.
  if (o.bindingsTemplate) return "--bindings-template goes with --operators";
  // What is left is a conversion, which needs both names. None or one gives the first message,
  // three or more the second.
  if (names.size() != 2) return names.size() < 2 ? "SOURCE and RESULT are needed" : "too many file names";
  // With "-" Convert writes the result straight out and does not call ReplaceResult, so there
  // would be no old file to compare and no changes to list. --quiet and --accept-loss pass.
  if ((o.changes || o.dryRun) && names[1] == kStandardOutput) {
    return "--changes and --dry-run compare with an old RESULT file, not standard output";
  }
  return "";
}

}  // namespace

// The options are fit for use only when the returned error is empty: after a fault they hold
// whatever was read before it, and source and result have not been set.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  std::string& error = parsed.error;
  std::vector<std::string> names;
  // Set by "--" and not cleared again, so a file whose name begins with "-" can be given after it.
  // A second "--" is then a file name itself.
  bool onlyNames = false;
  // The format alone cannot show that it was given, since "auto" typed out is the same as the
  // default.
  bool formatGiven = false;
  // The loop ends at the first argument that sets an error, so the user hears of the earliest
  // fault. TakeValue may move the index one further within a turn.
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string_view arg = args[i];
    // A lone "-" is shorter than two characters and so counts as a name, which lets RESULT be "-"
    // for standard output. An empty argument counts as a name too, and the length test keeps the
    // first character from being read when there is none.
    if (onlyNames || arg.size() < 2 || arg[0] != '-') {
      names.push_back(args[i]);
    } else if (arg == "--") {
      onlyNames = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--quiet" || arg == "-q") {
      o.quiet = true;
    } else if (arg == "--changes") {
      o.changes = true;
    } else if (arg == "--dry-run") {
      o.dryRun = true;
    } else if (arg == "--accept-loss") {
      o.acceptLoss = true;
    } else if (arg == "--restore") {
      o.restore = true;
    } else if (arg == "--operators") {
      o.listOperators = true;
    } else if (arg == "--bindings-template") {
      o.bindingsTemplate = true;
    } else if (IsOption(arg, "--source-format")) {
      std::string format;
      // The error is already set when this fails; leaving at once keeps the empty format from
      // being judged below and replacing the message with a less fitting one.
      if (!TakeValue(args, i, "--source-format", format, error)) break;
      // The words are compared exactly, so "Auto" is refused, and "--source-format=" is refused as
      // an empty format.
      if (format == "auto") {
        o.sourceFormat = conversion::SourceFormat::Auto;
      } else if (format == "legacy") {
        o.sourceFormat = conversion::SourceFormat::Legacy;
      } else if (format == "current") {
        o.sourceFormat = conversion::SourceFormat::Current;
      } else {
        error = "--source-format takes auto, legacy or current, got \"" + format + "\"";
      }
      // A second --source-format is a fault even when it repeats the same word. Coming after the
      // test of the value, this message replaces the one for an unknown word.
      if (formatGiven) error = "--source-format may be given once";
      formatGiven = true;
    } else if (IsOption(arg, "--lookup")) {
      std::string number;
      if (!TakeValue(args, i, "--lookup", number, error)) break;
      // Kept as typed, with its blanks and signs: the number is read later by RunLookup, and it is
      // printed in the form given. "-" is stored like any other value.
      o.lookups.push_back(number);
    } else if (IsOption(arg, "--bindings")) {
      std::string file;
      if (!TakeValue(args, i, "--bindings", file, error)) break;
      // The order given is kept, since GatherBindings reads the files in turn and puts their lines
      // before the --bind values.
      o.bindingsFiles.push_back(file);
    } else if (IsOption(arg, "--bind")) {
      std::string value;
      if (!TakeValue(args, i, "--bind", value, error)) break;
      // Only the presence of "=" is asked for. "NAME=" passes, and like a line without an ID in a
      // bindings file it binds nothing.
      if (value.find('=') == std::string::npos) {
        error = "--bind takes NAME=ID, got \"" + value + "\"";
      } else if (value.find_first_of("\r\n") != std::string::npos) {
        // One value stands for one binding line, as GatherBindings adds it to the lines of the
        // files without splitting it.
        error = "--bind value holds a line break";
      }
      // A faulty value is stored as well, which has no effect: the loop ends on the error and Main
      // returns before it uses the options.
      o.binds.push_back(value);
    } else {
      // Flags that take no value end up here when one is attached, as in "--quiet=1", and so do
      // short options run together, as in "-qh". A file name beginning with "-" needs "--" before
      // it.
      error = "unknown option " + std::string(arg);
    }
  }
  // Run after the last argument, because a later option can change what an earlier one or a file
  // name means.
  if (error.empty()) error = CheckCombination(o, names);
  // CheckCombination has made sure of at least one name for every mode but help and version, which
  // are skipped here because the list may then be empty. The single name of --restore is its
  // RESULT; in the other modes the first name is the file to read.
  if (error.empty() && !o.help && !o.version) {
    (o.restore ? o.result : o.source) = names[0];
    // Only a conversion gets this far with two names; a lookup or listing leaves the result unset.
    if (names.size() > 1) o.result = names[1];
  }
  return parsed;
}

}  // namespace cli
