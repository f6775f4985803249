// Today's registry (DEF-9xx.csv) in the proportions of a real publication: the operators'
// shares of the records and their spellings under one taxpayer number, the regions as the
// registry and the address register (ГАР) name them, and the ranges' capacities.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"

// Picks an index by integer weights.
class WeightedPick {
 public:
  void Add(std::uint64_t weight);
  std::size_t Pick(Random& random) const;

 private:
  std::vector<std::uint64_t> ends_;  // the running sums of the weights
};

class TodayRecords {
 public:
  TodayRecords();

  /// The capacity of a range before it is fitted into what its code has left: mostly round
  /// hundreds and thousands, as the regulator hands them out.
  static std::uint64_t PickCapacity(Random& random);

  /// Appends a record's last four fields, `Оператор;Регион;Территория ГАР;ИНН`, in UTF-8.
  void AppendOperatorAndPlace(Random& random, std::string& out) const;

 private:
  struct Operator {
    std::string taxpayerNumber;
    std::vector<std::string> spellings;
    WeightedPick spelling;
    bool donetsk;  // its ranges lie in the Donetsk republic
  };
  struct Place {
    std::string_view region;
    std::string_view territory;
  };
  struct Places {
    std::vector<Place> places;
    WeightedPick pick;
  };

  std::vector<Operator> operators_;
  WeightedPick operator_;
  Places national_;
  Places donetsk_;
};
