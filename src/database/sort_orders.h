// The stable orders of the database's tables: entry indexes 1..n (slot 0 unused), sorted with
// equal keys in entry order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kav::database {

// Indexes 1..n sorted by keys[1..n], smallest first (a radix sort: keys are compared as
// unsigned numbers; descending orders pass the complements).
std::vector<std::int32_t> OrderByKey(const std::vector<std::uint64_t>& keys);
// The same order by a radix sort from the most significant digit down, for keys spread over
// their range (ratings), where it takes fewer passes.
std::vector<std::int32_t> OrderBySpreadKey(const std::vector<std::uint64_t>& keys);

// A column of small numbers (values[1..n]) counted once, for every order that takes a counting
// pass by it: several orders of a table share their columns (and their first passes).
struct CountedColumn {
  const std::vector<std::int32_t>* values = nullptr;
  std::int32_t lowest = 0;
  std::vector<std::uint32_t> below;  // per value from the lowest on, the entries of smaller ones
};
// Counts the column's values; false when they are too far apart for a counting pass.
bool CountColumn(const std::vector<std::int32_t>& values, CountedColumn& column);
// One stable counting pass: order[1..n] (entry indexes) reordered by the column's values,
// smallest first, equal values keeping their order. `scratch` is room for the pass.
void OrderByColumn(const CountedColumn& column, std::vector<std::int32_t>& order,
                   std::vector<std::int32_t>& scratch);

// Indexes 1..n sorted by names[1..n] byte by byte as unsigned bytes, a shorter name before a
// longer one that begins with it; with `foldLetters`, a to z compare as A to Z.
std::vector<std::int32_t> OrderByName(const std::vector<std::string_view>& names, bool foldLetters);

}  // namespace kav::database
