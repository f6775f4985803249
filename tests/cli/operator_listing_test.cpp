#include "cli/operator_listing.h"

#include <gtest/gtest.h>

namespace {

conversion::OperatorList Sample() {
  conversion::OperatorList list;
  list.entries = {
      {{{"\xCF\xC0\xCE \"\xCC\xC5\xC3\xC0\xD4\xCE\xCD\"", 1286},
        {"\xCF\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\"", 121}},
       1407,
       ""},                            // ПАО "МЕГАФОН", ПАО "МегаФон"
      {{{"A=B", 12}}, 12, ""},         // can never be bound
      {{{"\xCC\xD2\xD1", 9}}, 9, ""},  // МТС
      {{{"", 1}}, 1, ""},
  };
  return list;
}

// A registry with an ИНН field: МТС under two names of one number, a name under a number
// no line can bind, and records without a number.
conversion::OperatorList SampleByInn() {
  conversion::OperatorList list;
  list.read.innField = true;
  list.entries = {
      {{{"\xCF\xC0\xCE \"\xCC\xD2\xD1\"", 606}}, 606, "7740000076"},  // ПАО "МТС"
      {{{"Beta", 400}, {"BETA", 20}}, 420, ""},
      {{{"\xCF\xC0\xCE \"\xCC\xCE\xC1\xC8\xCB\xDC\xCD\xDB\xC5\"", 300}, {"A=B", 19}},
       319,
       "7740000076"},  // ПАО "МОБИЛЬНЫЕ"
      {{{"Short", 5}}, 5, "123"},
  };
  return list;
}

TEST(OperatorListing, names_with_their_spellings) {
  EXPECT_EQ(cli::FormatOperatorList(Sample()),
            "1407  ПАО \"МЕГАФОН\"\n"
            "      1286  ПАО \"МЕГАФОН\"\n"
            "       121  ПАО \"МегаФон\"\n"
            "  12  A=B\n"
            "   9  МТС\n"
            "   1  \n");
  EXPECT_EQ(cli::FormatOperatorList({}), "");
}

TEST(OperatorListing, bindings_template_leaves_out_names_with_equals) {
  const cli::BindingsTemplate bindings = cli::MakeBindingsTemplate(Sample());
  EXPECT_EQ(bindings.text, "ПАО \"МЕГАФОН\"=\nМТС=\n=\n");
  EXPECT_EQ(bindings.unbindable, std::vector<std::string>{"A=B"});
}

TEST(OperatorListing, by_taxpayer_number_where_the_registry_has_one) {
  EXPECT_EQ(cli::FormatOperatorList(SampleByInn()),
            "925  ИНН 7740000076\n"
            "     606  ПАО \"МТС\"\n"
            "     319  ПАО \"МОБИЛЬНЫЕ\"\n"
            "          300  ПАО \"МОБИЛЬНЫЕ\"\n"
            "           19  A=B\n"
            "420  без ИНН\n"
            "     420  Beta\n"
            "          400  Beta\n"
            "           20  BETA\n"
            "  5  ИНН 123\n"
            "       5  Short\n");
  // A number binds all of its names; names holding "=" stay out of the comment, which must
  // hold none: records without a bindable number get name lines.
  const cli::BindingsTemplate bindings = cli::MakeBindingsTemplate(SampleByInn());
  EXPECT_EQ(bindings.text,
            "# ПАО \"МТС\", ПАО \"МОБИЛЬНЫЕ\"\n"
            "ИНН 7740000076=\n"
            "Beta=\n"
            "Short=\n");
  EXPECT_TRUE(bindings.unbindable.empty());
}

}  // namespace
