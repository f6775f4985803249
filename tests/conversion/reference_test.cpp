// The product against the step-by-step reference on generated registries.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "conversion/nothing_to_save.h"
#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/reference_conversion.h"
#include "text/cp1251.h"
#include "tools/error.h"

namespace {

// Operator names in Windows-1251 capitals; together they hold every Cyrillic capital.
const std::vector<std::string> kOperators = {
    "MEGA",
    "\xCE\xC0\xCE \"\xCC\xC5\xC3\xC0\xD4\xCE\xCD\"",                         // ОАО "МЕГАФОН"
    "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE",      // А..О with Ё
    "\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF",  // П..Я
    "\x80\x81\x8A\x8C\x8D\x8E\x8F\xA1\xA3\xA5\xAA\xAF\xB2\xBD",  // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Є Ї І Ѕ
    "T2 (\xCC\xEE\xF1\xEA\xE2\xE0)",                             // T2 (Москва)
    "",
    "A=B",
};

// Taxpayer numbers of records, some no number a binding line can name.
const std::vector<std::string> kNumbers = {"7740000076", "770704938800", "7707049388", "123", "", "77400x0076"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  bool Chance(std::size_t percent) { return Below(100) < percent; }
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(v.size())];
  }

  // The name with each letter in a random case.
  std::string MixCase(const std::string& capitals) {
    static const std::array<unsigned char, 256> kLower = [] {
      std::array<unsigned char, 256> lower{};
      for (int c = 0; c < 256; ++c) lower[c] = static_cast<unsigned char>(c);
      for (int c = 0; c < 256; ++c) {
        const unsigned char upper = text::UpperCp1251(static_cast<unsigned char>(c));
        if (upper != c) lower[upper] = static_cast<unsigned char>(c);
      }
      return lower;
    }();
    std::string s = capitals;
    for (char& c : s) {
      if (Chance(50)) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    }
    return s;
  }

  std::string Padding() {
    static const std::vector<std::string> kPads = {"", " ", "  ", "\t", "\x01", "\x1F ", "\xA0"};
    return Pick(kPads);
  }

  // A record, with `wide` eight fields or more, the last one a taxpayer number.
  std::string Record(bool wide = false) {
    std::string op = Padding() + MixCase(Pick(kOperators)) + Padding();
    if (Chance(10)) op.insert(Below(op.size() + 1), "\t");
    std::vector<std::string> fields = {"9" + std::to_string(Below(100)), "0", "99", "100", op, "Region"};
    if (Chance(5)) fields.pop_back();
    if (Chance(5)) fields.push_back("extra");
    if (Chance(5)) fields[Below(fields.size())].clear();
    if (wide) {
      fields.push_back(Chance(50) ? "Territory" : "");
      fields.push_back(Padding() + Pick(kNumbers) + Padding());
    }
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    if (Chance(10)) line += ";";
    if (Chance(5)) line += ";;";
    if (Chance(5)) line.insert(Below(line.size() + 1), "\t");
    return line;
  }

  std::string Break() {
    static const std::vector<std::string> kBreaks = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    return Pick(kBreaks);
  }

  // A registry; `wide`, with a territory and a taxpayer number (ИНН) behind each record.
  std::string Registry(bool wide = false) {
    std::string text = Chance(95) ? "ABC/ DEF;From;To;Capacity;Operator;Region" : "abc/ def";
    if (wide) text += Pick(std::vector<std::string>{";Territory;INN", ";Territory;\xC8\xCD\xCD", "; \xE8\xED\xCD\t;"});
    const std::size_t records = 3990 + Below(30);
    for (std::size_t i = 0; i < records; ++i) {
      text += Break();
      if (Chance(2)) continue;  // an empty line
      text += Record(wide);
    }
    if (Chance(50)) text += Break();
    if (Chance(5)) text.insert(Below(text.size()), std::string(1, '\0'));
    return text;
  }

  std::vector<std::string> Bindings() {
    std::vector<std::string> lines;
    const std::size_t n = Below(6);
    for (std::size_t i = 0; i < n; ++i) {
      std::string name = MixCase(Pick(kOperators));
      if (Chance(10)) name = " " + name;
      std::string id = Chance(10) ? "" : std::to_string(Below(1000000000));
      if (Chance(5)) id += "=x";
      lines.push_back(Chance(5) ? name : name + "=" + id);
    }
    if (Chance(20)) lines.push_back("=" + std::to_string(Below(100)));
    // Bindings by taxpayer number, in any letter case, some not quite of that form.
    static const std::vector<std::string> kInn = {"\xC8\xCD\xCD ", "\xE8\xED\xED  ", "\xC8\xCD\xCD", " \xC8\xCD\xCD "};
    for (std::size_t k = Below(3); k > 0; --k) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(Below(lines.size() + 1)),
                   Pick(kInn) + Pick(kNumbers) + "=" + std::to_string(Below(100)));
    }
    return lines;
  }

 private:
  std::mt19937 random_;
};

TEST(Run, matches_the_reference_on_generated_registries) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Generator gen(seed);
    const std::string registry = gen.Registry();
    const std::vector<std::string> bindings = gen.Bindings();
    const testing_support::ReferenceOutcome expected = testing_support::ReferenceConvertInItsShape(registry, bindings);

    testing_support::MemoryFileSystem fs;
    fs.Put("src.csv", registry);
    fs.pieceSize = gen.Pick(std::vector<std::size_t>{1, 3, 16, 100, 4096, 1 << 20});
    std::string error;
    try {
      conversion::RunConversion(
          "src.csv", "r.set", bindings, [](const conversion::Changes&) { return true; }, fs);
    } catch (const conversion::NothingToSave&) {  // the sentence; the findings beside it are tested apart
      error = conversion::kNothingToSave;
    } catch (const tools::Error& e) {
      error = e.what();
    }
    ASSERT_EQ(error, expected.error) << "seed " << seed;
    if (error.empty()) {
      ASSERT_EQ(fs.files["r.set"].bytes, expected.result) << "seed " << seed;
    }
  }
}

// The current format on the same registries, in Windows-1251 or turned into UTF-8 (with or
// without a byte-order mark), some with eight fields, some with a character Windows-1251
// lacks or with a stray Windows-1251 byte.
TEST(CurrentFormat, matches_the_reference_on_generated_registries) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Generator gen(seed);
    const bool wide = gen.Chance(40);
    std::string registry = gen.Registry(wide);
    const std::vector<std::string> bindings = gen.Bindings();
    const std::size_t encoding = gen.Below(3);  // as generated, UTF-8, UTF-8 with a byte-order mark
    if (encoding > 0) {
      registry = text::Cp1251ToUtf8(registry);
      if (gen.Chance(20)) registry.insert(gen.Below(registry.size()), "\xE4\xB8\xAD");  // 中
      if (gen.Chance(20)) registry.insert(gen.Below(registry.size()), "\xCC");
      if (encoding == 2) registry.insert(0, "\xEF\xBB\xBF");
    }
    const testing_support::ReferenceOutcome expected = testing_support::ReferenceConvertCurrent(registry, bindings);

    testing_support::MemoryFileSystem fs;
    fs.Put("src.csv", registry);
    fs.pieceSize = gen.Pick(std::vector<std::size_t>{1, 3, 16, 100, 4096, 1 << 20});
    const auto convert = [&](conversion::SourceFormat format) {
      try {
        return std::string(conversion::ConvertRegistry("src.csv", bindings, format, fs).result.view());
      } catch (const conversion::NothingToSave&) {
        return "error: " + std::string(conversion::kNothingToSave);
      } catch (const tools::Error& e) {
        return "error: " + std::string(e.what());
      }
    };
    const std::string current = convert(conversion::SourceFormat::Current);
    ASSERT_EQ(current, expected.error.empty() ? expected.result : "error: " + expected.error) << "seed " << seed;
    const testing_support::ReferenceOutcome shaped = testing_support::ReferenceConvertInItsShape(registry, bindings);
    ASSERT_EQ(convert(conversion::SourceFormat::Auto), shaped.error.empty() ? shaped.result : "error: " + shaped.error)
        << "seed " << seed;
    // A legacy file whose lines read the same as a spreadsheet writes them.
    if (encoding == 0 && !wide && !testing_support::ReferenceWellFormedUtf8(registry) &&
        testing_support::ReferenceSpreadsheetText(registry) == registry.substr(0, registry.find('\0'))) {
      ASSERT_EQ(current, convert(conversion::SourceFormat::Legacy)) << "seed " << seed;
    }
  }
}

}  // namespace
