#include "cli/report.h"

#include <gtest/gtest.h>

namespace {

TEST(Report, summary) {
  conversion::Summary summary;
  summary.linesRead = 4000;
  summary.recordsKept = 7;
  summary.bindings = {{"\xCC\xD2\xD1", "540792152", 7}, {"Typo", "1", 0}};
  EXPECT_EQ(cli::FormatSummary(summary),
            "Данные сохранены в указанный файл!\n"
            "Lines read: 4000\n"
            "Records kept: 7\n"
            "  МТС = 540792152: 7 kept\n"
            "  Typo = 1: 0 kept (no such operator in the registry: misspelt?)\n");
}

}  // namespace
