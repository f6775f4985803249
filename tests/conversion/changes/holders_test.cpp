#include "conversion/changes/holders.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"
#include "support/registry_text.h"

namespace {

using conversion::Changes;
using conversion::Holder;
using conversion::RemovedRange;
using testing_support::Cp1251;
using testing_support::MemoryFileSystem;

// The changes of the new result `result` against the old one, their holders placed in the
// registry `registry`.
Changes Placed(const std::string& registry, const std::string& old, const std::string& result,
               conversion::SourceFormat format) {
  MemoryFileSystem fs;
  fs.Put("src.csv", registry);
  fs.Put("old.set", old);
  Changes changes =
      conversion::CompareWithOld("old.set", fs.FactsOf("old.set"), result, conversion::ChangeDetail::Ranges, fs);
  conversion::PlaceInRegistry(changes, "src.csv", format, fs);
  return changes;
}

// Numbers that leave the result go to the unbound operator whose record holds them, named as
// most of those records spell it, or to no record at all.
TEST(Holders, an_unbound_operator_or_no_record) {
  const std::string registry = testing_support::RegistryText({
      "901;0;9;10;Mega;M",
      "901;10;19;10;Tele;M",
      "901;20;24;5;TELE;M",
      "901;25;29;5;Tele;M",
      "901;40;49;10;Bee;M",
  });
  const Changes changes =
      Placed(registry, "901;0;59;60;Mega;M;1\r\n", "901;0;9;10;Mega;M;1\r\n", conversion::SourceFormat::Legacy);
  ASSERT_EQ(changes.providers.size(), 1u);
  const conversion::ProviderChanges& p = changes.providers[0];
  EXPECT_EQ(p.removed, 50u);
  EXPECT_EQ(p.holders, (std::vector<Holder>{{Holder::Kind::Unbound, "", "Tele", "", 20},
                                            {Holder::Kind::NotInRegistry, "", "", "", 20},
                                            {Holder::Kind::Unbound, "", "Bee", "", 10}}));
  EXPECT_EQ(p.removedRanges, (std::vector<RemovedRange>{{{9010000010, 9010000029}, 0},
                                                        {{9010000030, 9010000039}, 1},
                                                        {{9010000040, 9010000049}, 2},
                                                        {{9010000050, 9010000059}, 1}}));
}

// In a registry with an ИНН field an operator is its number, whatever its names.
TEST(Holders, an_operator_by_its_taxpayer_number) {
  std::string registry =
      "\xEF\xBB\xBF"
      "АВС/ DEF;От;До;Емкость;Оператор;Регион;Территория ГАР;ИНН\n"
      "900;0000000;0000009;10;ООО \"Т2 Мобайл\";М;М;7743895280\n"
      "900;0000010;0000019;10;ООО \"Т2 МОБАЙЛ\";М;М;7743895280\n"
      "900;0000020;0000029;10;ООО \"Т2 Мобайл\";М;М;7743895280\n";
  for (int i = 4; i < 4000; ++i) registry += "999;0000000;0000099;100;ООО \"Заполнитель\";Р;Р;7700000000\n";
  const Changes changes =
      Placed(registry, "900;0;29;30;Tele;M;3\r\n", "999;0;99;100;X;M;4\r\n", conversion::SourceFormat::Current);
  ASSERT_EQ(changes.providers.size(), 2u);
  EXPECT_EQ(changes.providers[0].holders,
            (std::vector<Holder>{{Holder::Kind::Unbound, "", Cp1251("ООО \"Т2 Мобайл\""), "7743895280", 30}}));
  EXPECT_EQ(changes.providers[0].removedRanges, (std::vector<RemovedRange>{{{9000000000, 9000000029}, 0}}));
}

}  // namespace
