// Copies that LibreOffice Calc and Gnumeric saved of samples of the publications
// (spreadsheet_copies/README.md): each converts as the publication it was made from, or as
// the legacy rules read it where nothing shows a copy, or names the field it damaged.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/nothing_to_save.h"
#include "conversion/run.h"
#include "support/memory_file_system.h"
#include "support/registry_text.h"
#include "tools/error.h"

namespace testing_support {
const std::map<std::string_view, std::string_view>& SpreadsheetCopies();
}  // namespace testing_support

namespace {

using conversion::SourceFormat;

const std::vector<std::string>& Bindings() {
  static const std::vector<std::string> kBindings = [] {
    std::vector<std::string> lines;
    for (const char* b : {"ООО \"Т2 Мобайл\"=1", "ИНН 0274018377=2", "ИНН 7707049388=3", "Телеком Евразия=4",
                          "ТМ \"САТ=5", "\"ТМ \"\"САТ\"=6", "\"ООО \"\"Т2 Мобайл\"\"\"=7"}) {
      lines.push_back(testing_support::Cp1251(b));
    }
    return lines;
  }();
  return kBindings;
}

// A sample or a copy, made long enough for the run's least-lines check by empty lines.
std::string File(std::string_view name) {
  std::string text(testing_support::SpreadsheetCopies().at(name));
  for (int i = 0; i < 4000; ++i) text += "\r\n";
  return text;
}

conversion::Conversion Convert(const std::string& text, SourceFormat format, std::size_t pieceSize = 4096,
                               const std::vector<std::string>& bindings = Bindings()) {
  testing_support::MemoryFileSystem fs;
  fs.Put("src.csv", text);
  fs.pieceSize = pieceSize;
  return conversion::ConvertRegistry("src.csv", bindings, format, fs);
}

bool Noted(const conversion::Conversion& conversion) {
  const std::vector<conversion::Finding>& findings = conversion.summary.findings;
  return !findings.empty() && findings.front().kind == conversion::Finding::Kind::Resaved;
}

TEST(SpreadsheetCopies, each_reads_as_its_publication_or_as_it_stands) {
  enum class As {
    Published,  // the publication's result, with the note
    Today,      // the publication read in today's reading (zeros put back), with the note
    ItStands,   // the legacy rules' result on the copy's bytes, without a note
  };
  const struct {
    std::string_view copy;
    As as;
  } kCases[] = {
      {"def8.libreoffice-utf8-quoted.csv", As::Published},
      {"def8.libreoffice-utf8.csv", As::Published},
      {"def8.libreoffice-cp1251-quoted.csv", As::Published},
      {"def8.libreoffice-cp1251.csv", As::Published},
      {"def8.gnumeric-utf8.csv", As::Published},
      {"def8.gnumeric-cp1251.csv", As::Published},
      {"def6.libreoffice-utf8-quoted.csv", As::Published},
      {"def6.libreoffice-utf8.csv", As::Published},
      {"def6.libreoffice-cp1251-quoted.csv", As::Published},
      {"def6.libreoffice-cp1251.csv", As::ItStands},
      {"def6.gnumeric-utf8.csv", As::Published},
      {"def6.gnumeric-cp1251.csv", As::Published},
      {"kody.libreoffice-utf8-quoted.csv", As::Today},
      {"kody.libreoffice-utf8.csv", As::Today},
      {"kody.libreoffice-cp1251-quoted.csv", As::Today},
      {"kody.libreoffice-cp1251.csv", As::ItStands},
      {"kody.gnumeric-utf8.csv", As::Today},
      {"kody.gnumeric-cp1251.csv", As::Today},
  };
  for (const auto& c : kCases) {
    const std::string publication = File(std::string(c.copy.substr(0, 4)) + ".publication.csv");
    const std::string copy = File(c.copy);
    const conversion::Conversion expected = c.as == As::Published ? Convert(publication, SourceFormat::Auto)
                                            : c.as == As::Today   ? Convert(publication, SourceFormat::Current)
                                                                  : Convert(copy, SourceFormat::Legacy);
    for (const std::size_t pieceSize : {7, 4096}) {
      const conversion::Conversion converted = Convert(copy, SourceFormat::Auto, pieceSize);
      EXPECT_EQ(converted.result, expected.result) << c.copy;
      EXPECT_EQ(converted.summary.linesRead, expected.summary.linesRead) << c.copy;
      EXPECT_EQ(Noted(converted), c.as != As::ItStands) << c.copy;
    }
    if (c.as != As::ItStands) EXPECT_EQ(Convert(copy, SourceFormat::Current).result, expected.result) << c.copy;
  }
}

TEST(SpreadsheetCopies, publications_read_as_before) {
  // Today's publications read byte for byte as their fields stand, without a note; the 2014
  // one keeps its names in quotes as they stand.
  for (const std::string_view sample : {"def8.publication.csv", "def6.publication.csv"}) {
    const conversion::Conversion conversion = Convert(File(sample), SourceFormat::Auto);
    EXPECT_FALSE(Noted(conversion)) << sample;
    EXPECT_NE(std::string(conversion.result.view()).find(testing_support::Cp1251("900;0000000;0061999;62000;")),
              std::string::npos);
  }
  const conversion::Conversion kody = Convert(File("kody.publication.csv"), SourceFormat::Auto);
  EXPECT_TRUE(kody.summary.findings.empty() || !Noted(kody));
  EXPECT_NE(std::string(kody.result.view()).find(testing_support::Cp1251("904;9500000;9509999;10000;\"ТМ \"\"САТ\";")),
            std::string::npos);
  EXPECT_NE(std::string(kody.result.view()).find("900;0;99999;100000;"), std::string::npos);
}

TEST(SpreadsheetCopies, an_inn_saved_as_shown_is_named) {
  const std::string copy = File("def8.gnumeric-utf8-as-shown.csv");
  // The ИНН that keeps all its digits still binds; those written as 7.744E+09 are named.
  const conversion::Conversion conversion = Convert(copy, SourceFormat::Auto);
  EXPECT_EQ(conversion.summary.recordsKept, 4u + 73u);  // ИНН 0274018377, and ООО "Т2 Мобайл" in either case
  const std::string finding =
      "Поле ИНН испорчено табличной программой в 195 записях (первая — строка 2: «7.744E+09»): "
      "скачайте опубликованный файл";
  std::vector<std::string> described;
  for (const conversion::Finding& f : conversion.summary.findings) described.push_back(conversion::DescribeFinding(f));
  ASSERT_GE(described.size(), 2u);
  EXPECT_EQ(described[1], finding);
  EXPECT_EQ(conversion::EnglishFinding(conversion.summary.findings[1]),
            "The ИНН field was damaged by a spreadsheet program in 195 records (first at line 2: \"7.744E+09\"): "
            "download the published file");
  // Where nothing is kept, the cause goes with the run's message.
  try {
    Convert(copy, SourceFormat::Auto, 4096, {testing_support::Cp1251("ИНН 7743895280=1")});
    ADD_FAILURE() << "no error";
  } catch (const conversion::NothingToSave& e) {
    const std::string message = e.what();
    EXPECT_TRUE(message.starts_with(std::string(conversion::kNothingToSave) + "\n\n")) << message;
    EXPECT_NE(message.find("\n" + finding + "\n"), std::string::npos) << message;
  }
}

}  // namespace
