#include "database/sort_orders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

namespace kav::database {

// Entry indexes 1..n sorted by key, smallest first, equal keys in entry order: a stable radix
// sort over the digits (at most 11 bits) of each key's distance from the smallest key, with only
// as many digits as the largest distance needs (one for the small numbers of losses and
// streaks), passing over the digits that all keys share.
std::vector<std::int32_t> OrderByKey(const std::vector<std::uint64_t>& keys) {
  constexpr int kMaxDigitBits = 11;
  const std::size_t n = keys.size() - 1;
  std::vector<std::int32_t> order(n + 1, 0);
  std::uint64_t lo = n > 0 ? keys[1] : 0, hi = lo;
  for (std::size_t i = 2; i <= n; ++i) {
    lo = std::min(lo, keys[i]);
    hi = std::max(hi, keys[i]);
  }
  const int bits = std::bit_width(hi - lo);
  if (bits == 0) {  // every key alike (or fewer than two entries): entry order
    for (std::size_t i = 1; i <= n; ++i) order[i] = static_cast<std::int32_t>(i);
    return order;
  }
  // The distance's bits shared out evenly among the fewest digits of at most 11 bits.
  const int digits = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
  const int digitBits = (bits + digits - 1) / digits;
  const std::size_t digitValues = std::size_t{1} << digitBits;
  struct Item {
    std::uint64_t key;
    std::int32_t entry;
  };
  // Every item is written before it is read: no zero-filling of the buffers.
  const auto buffers = std::make_unique_for_overwrite<Item[]>(2 * n);
  Item* items = buffers.get();
  Item* scratch = items + n;
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(digits) * digitValues, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::uint64_t key = keys[i] - lo;
    items[i - 1] = {key, static_cast<std::int32_t>(i)};
    for (int d = 0; d < digits; ++d)
      ++counts[d * digitValues + ((key >> (d * digitBits)) & (digitValues - 1))];
  }
  for (int d = 0; d < digits; ++d) {
    std::uint32_t* count = &counts[d * digitValues];
    const int shift = d * digitBits;
    if (count[(items[0].key >> shift) & (digitValues - 1)] == n) continue;  // shared digit
    std::uint32_t sum = 0;
    for (std::size_t v = 0; v < digitValues; ++v) {
      const std::uint32_t c = count[v];
      count[v] = sum;
      sum += c;
    }
    for (std::size_t r = 0; r < n; ++r)
      scratch[count[(items[r].key >> shift) & (digitValues - 1)]++] = items[r];
    std::swap(items, scratch);
  }
  for (std::size_t r = 0; r < n; ++r) order[r + 1] = items[r].entry;
  return order;
}

namespace {

constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> folded{};
  for (int c = 0; c < 256; ++c)
    folded[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return folded;
}();

constexpr std::array<unsigned char, 256> kSame = [] {
  std::array<unsigned char, 256> same{};
  for (int c = 0; c < 256; ++c) same[c] = static_cast<unsigned char>(c);
  return same;
}();

}  // namespace

std::vector<std::int32_t> OrderByName(const std::vector<std::string_view>& names,
                                      bool foldLetters) {
  const std::array<unsigned char, 256>& fold = foldLetters ? kFolded : kSame;
  const auto Fold = [&](unsigned char c) { return fold[c]; };
  const std::size_t n = names.size() - 1;
  std::vector<std::uint64_t> prefix(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    // The first eight (folded) bytes, big end first, zeros after a shorter name.
    const std::size_t size = std::min<std::size_t>(names[i].size(), 8);
    std::uint64_t p = 0;
    for (std::size_t k = 0; k < size; ++k)
      p = (p << 8) | Fold(static_cast<unsigned char>(names[i][k]));
    prefix[i] = size == 0 ? 0 : p << (8 * (8 - size));
  }
  std::vector<std::int32_t> order = OrderByKey(prefix);
  auto less = [&](std::int32_t a, std::int32_t b) {
    const std::string_view x = names[a], y = names[b];
    const std::size_t common = std::min(x.size(), y.size());
    for (std::size_t k = 8; k < common; ++k) {
      const unsigned char u = Fold(static_cast<unsigned char>(x[k]));
      const unsigned char v = Fold(static_cast<unsigned char>(y[k]));
      if (u != v) return u < v;
    }
    return x.size() < y.size();
  };
  for (std::size_t r = 1; r <= n;) {
    std::size_t end = r + 1;
    while (end <= n && prefix[order[end]] == prefix[order[r]]) ++end;
    if (end - r > 1)
      std::sort(order.begin() + r, order.begin() + end, [&](std::int32_t a, std::int32_t b) {
        return less(a, b) || (!less(b, a) && a < b);
      });
    r = end;
  }
  return order;
}

}  // namespace kav::database
