#include "cli/operator_listing.h"

#include <gtest/gtest.h>

namespace {

conversion::OperatorList Sample() {
  conversion::OperatorList list;
  list.entries = {
      {{{"\xCF\xC0\xCE \"\xCC\xC5\xC3\xC0\xD4\xCE\xCD\"", 1286}, {"\xCF\xC0\xCE \"\xCC\xE5\xE3\xE0\xD4\xEE\xED\"", 121}},
       1407},                    // ПАО "МЕГАФОН", ПАО "МегаФон"
      {{{"A=B", 12}}, 12},       // can never be bound
      {{{"\xCC\xD2\xD1", 9}}, 9},  // МТС
      {{{"", 1}}, 1},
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

}  // namespace
