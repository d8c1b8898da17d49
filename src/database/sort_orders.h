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

// Indexes 1..n sorted by several numbers, `columns` from the least significant on (each
// columns[c][1..n], smallest first), by one counting pass per column. Gives false, leaving
// `order` as it is, when a column's values are too far apart for a counting pass.
bool OrderByColumns(const std::vector<const std::vector<std::int32_t>*>& columns,
                    std::vector<std::int32_t>& order);

// Indexes 1..n sorted by names[1..n] byte by byte as unsigned bytes, a shorter name before a
// longer one that begins with it; with `foldLetters`, a to z compare as A to Z.
std::vector<std::int32_t> OrderByName(const std::vector<std::string_view>& names, bool foldLetters);

}  // namespace kav::database
