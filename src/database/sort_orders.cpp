// The stable orders of the database's tables.
#include "database/sort_orders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/byte_words.h"

namespace kav::database {

namespace {

struct Keyed {
  std::uint64_t key;
  std::int32_t entry;
};

// Sorts items[0..n) by key, keeping the order of equal keys: a radix sort from the most
// significant digit down. Each range is spread by the top digit (at most 11 bits) of its keys'
// distance from its smallest key, so digits that all its keys share cost nothing, and each
// bucket is sorted the same way on; a few items are sorted by insertion. A bucket's keys are
// closer than the range's, so every level takes a digit's worth of bits off.
void SortKeyed(Keyed* items, Keyed* scratch, std::size_t n) {
  constexpr int kMaxDigitBits = 11;
  constexpr std::size_t kFewItems = 24;
  if (n <= kFewItems) {
    for (std::size_t i = 1; i < n; ++i) {
      const Keyed item = items[i];
      std::size_t j = i;
      for (; j > 0 && items[j - 1].key > item.key; --j) items[j] = items[j - 1];
      items[j] = item;
    }
    return;
  }
  std::uint64_t lo = items[0].key, hi = lo;
  for (std::size_t i = 1; i < n; ++i) {
    lo = std::min(lo, items[i].key);
    hi = std::max(hi, items[i].key);
  }
  const int bits = static_cast<int>(std::bit_width(hi - lo));
  if (bits == 0) return;  // every key alike: the order stays
  // About as many buckets as items, at most 2^11.
  const int digitBits = std::min({bits, kMaxDigitBits, static_cast<int>(std::bit_width(n))});
  const int shift = bits - digitBits;
  std::array<std::uint32_t, (std::size_t{1} << kMaxDigitBits) + 1> start;
  const std::size_t buckets = std::size_t{1} << digitBits;
  std::fill_n(start.begin(), buckets + 1, 0);
  for (std::size_t i = 0; i < n; ++i) ++start[((items[i].key - lo) >> shift) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
  std::array<std::uint32_t, (std::size_t{1} << kMaxDigitBits)> next;
  std::copy_n(start.begin(), buckets, next.begin());
  for (std::size_t i = 0; i < n; ++i) scratch[next[(items[i].key - lo) >> shift]++] = items[i];
  std::copy_n(scratch, n, items);
  if (shift == 0) return;  // the digit was the whole distance: each bucket holds one key
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t count = start[b + 1] - start[b];
    if (count > 1) SortKeyed(items + start[b], scratch + start[b], count);
  }
}

}  // namespace

// Entry indexes 1..n sorted by key, smallest first, equal keys in entry order: a stable radix
// sort over the digits (at most 11 bits) of each key's distance from the smallest key, with only
// as many digits as the largest distance needs (one for the small numbers of losses and
// streaks), passing over the digits that all keys share. Keys bunched in a few fields (wins,
// losses, draws and streak in one number) take fewer passes this way than from the top down.
std::vector<std::int32_t> OrderByKey(const std::vector<std::uint64_t>& keys) {
  constexpr int kMaxDigitBits = 11;
  const std::size_t n = keys.size() - 1;
  std::vector<std::int32_t> order(n + 1, 0);
  std::uint64_t lo = n > 0 ? keys[1] : 0, hi = lo;
  for (std::size_t i = 2; i <= n; ++i) {
    lo = std::min(lo, keys[i]);
    hi = std::max(hi, keys[i]);
  }
  const int bits = static_cast<int>(std::bit_width(hi - lo));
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

// From the top digit down: fewer passes than OrderByKey when the keys are spread over their
// range, as ratings are.
std::vector<std::int32_t> OrderBySpreadKey(const std::vector<std::uint64_t>& keys) {
  const std::size_t n = keys.size() - 1;
  std::vector<std::int32_t> order(n + 1, 0);
  // Every item is written before it is read: no zero-filling of the buffers.
  const auto buffers = std::make_unique_for_overwrite<Keyed[]>(2 * n);
  Keyed* const items = buffers.get();
  for (std::size_t i = 1; i <= n; ++i) items[i - 1] = {keys[i], static_cast<std::int32_t>(i)};
  SortKeyed(items, items + n, n);
  for (std::size_t r = 0; r < n; ++r) order[r + 1] = items[r].entry;
  return order;
}

bool CountColumn(const std::vector<std::int32_t>& values, CountedColumn& column) {
  constexpr std::int64_t kMaxSpread = 4096;  // values per counting pass
  const std::size_t n = values.size() - 1;
  std::int32_t lo = n > 0 ? values[1] : 0, hi = lo;
  for (std::size_t i = 2; i <= n; ++i) {
    lo = std::min(lo, values[i]);
    hi = std::max(hi, values[i]);
  }
  if (static_cast<std::int64_t>(hi) - lo >= kMaxSpread) return false;
  const auto spread = static_cast<std::size_t>(hi - lo) + 1;
  column.values = &values;
  column.lowest = lo;
  column.below.assign(spread + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) ++column.below[static_cast<std::size_t>(values[i] - lo) + 1];
  for (std::size_t v = 1; v <= spread; ++v) column.below[v] += column.below[v - 1];
  return true;
}

void OrderByColumn(const CountedColumn& column, std::vector<std::int32_t>& order,
                   std::vector<std::int32_t>& scratch) {
  if (column.below.size() <= 2) return;  // one value: the order stays
  const std::vector<std::int32_t>& values = *column.values;
  const std::int32_t lo = column.lowest;
  std::vector<std::uint32_t> next(column.below.begin(), column.below.end() - 1);
  const std::size_t n = order.size() - 1;
  scratch.resize(order.size());
  scratch[0] = 0;
  for (std::size_t r = 1; r <= n; ++r) {
    const std::int32_t entry = order[r];
    scratch[1 + next[static_cast<std::size_t>(values[entry] - lo)]++] = entry;
  }
  order.swap(scratch);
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

// a to z as A to Z in the eight bytes of a word, other bytes as they are: the high bit of each
// byte of the sums marks the bytes from a on and the bytes past z (no sum carries into the next
// byte, since the high bits are taken off first).
std::uint64_t FoldWord(std::uint64_t w) {
  using platform::bytes::kHighs, platform::bytes::kOnes;
  const std::uint64_t low = w & ~kHighs;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'a');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
  const std::uint64_t letters = fromA & ~pastZ & ~w & kHighs;
  return w - (letters >> 2);  // 0x80 >> 2 is the 32 between a and A
}

// Eight (folded) bytes of a name from `from` on, big end first, zeros after its end.
inline std::uint64_t Chunk(std::string_view name, std::size_t from,
                           const std::array<unsigned char, 256>& fold) {
  if (from >= name.size()) return 0;
  const std::size_t size = std::min<std::size_t>(name.size() - from, 8);
  if constexpr (std::endian::native == std::endian::little) {
    if (size == 8) {  // a whole word at once
      std::uint64_t w;
      std::memcpy(&w, name.data() + from, 8);
      if (&fold == &kFolded) w = FoldWord(w);
      return __builtin_bswap64(w);
    }
  }
  std::uint64_t p = 0;
  for (std::size_t k = 0; k < size; ++k)
    p = (p << 8) | fold[static_cast<unsigned char>(name[from + k])];
  return p << (8 * (8 - size));
}

// Orders order[first..last) (names alike in their first `depth` bytes, in entry order) by the
// rest of the names, eight bytes at a time: by the next eight bytes, a name that ends among them
// before a longer one (a name may hold zero bytes, which the zeros after its end would match),
// then on to the next eight bytes for the names alike so far. Names alike to their end keep
// entry order.
struct Tie {
  std::uint64_t chunk;
  std::size_t size;  // the name's size, up to depth + 9 (beyond: it goes on past the chunk)
  std::int32_t entry;
  bool operator<(const Tie& o) const {
    if (chunk != o.chunk) return chunk < o.chunk;
    if (size != o.size) return size < o.size;
    return entry < o.entry;
  }
};

// `chunks`, when given, holds each name's chunk at `depth` (read in entry order, which is
// kinder to the cache than reading the names in their sorted order).
void OrderTies(const std::vector<std::string_view>& names,
               const std::array<unsigned char, 256>& fold, std::int32_t* first, std::int32_t* last,
               std::size_t depth, const std::uint64_t* chunks, std::vector<Tie>& scratch) {
  const std::size_t base = scratch.size();  // deeper levels use the room after this one's
  for (std::int32_t* p = first; p != last; ++p) {
    const auto entry = static_cast<std::size_t>(*p);
    const std::string_view name = names[entry];
    scratch.push_back(
        {chunks ? chunks[entry] : Chunk(name, depth, fold), std::min(name.size(), depth + 9), *p});
  }
  const std::size_t count = scratch.size() - base;
  Tie* ties = scratch.data() + base;
  if (count <= 16) {  // most ties are a handful of names: an insertion sort
    for (std::size_t i = 1; i < count; ++i)
      for (std::size_t j = i; j > 0 && ties[j] < ties[j - 1]; --j) std::swap(ties[j], ties[j - 1]);
  } else {
    std::sort(ties, ties + count);
  }
  for (std::size_t i = 0; i < count; ++i) first[i] = ties[i].entry;
  for (std::size_t r = 0; r < count;) {
    std::size_t end = r + 1;
    while (end < count && scratch[base + end].chunk == scratch[base + r].chunk &&
           scratch[base + end].size == scratch[base + r].size)
      ++end;
    if (end - r > 1 && scratch[base + r].size == depth + 9)
      OrderTies(names, fold, first + r, first + end, depth + 8, nullptr, scratch);
    r = end;
  }
  scratch.resize(base);
}

}  // namespace

// A radix sort on the first eight bytes, then the names alike in those eight bytes ordered by
// the rest of theirs. The first eight bytes are sorted from the top digit down: the names'
// first letters spread them over the buckets at once, where a sort from the bottom up would
// pass over every digit of the eight bytes.
std::vector<std::int32_t> OrderByName(const std::vector<std::string_view>& names,
                                      bool foldLetters) {
  const std::array<unsigned char, 256>& fold = foldLetters ? kFolded : kSame;
  const std::size_t n = names.size() - 1;
  // Every item and chunk is written before it is read: no zero-filling of the buffers.
  const auto buffers = std::make_unique_for_overwrite<Keyed[]>(2 * n);
  Keyed* const items = buffers.get();
  const auto seconds = std::make_unique_for_overwrite<std::uint64_t[]>(n + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    items[i - 1] = {Chunk(names[i], 0, fold), static_cast<std::int32_t>(i)};
    seconds[i] = Chunk(names[i], 8, fold);
  }
  SortKeyed(items, items + n, n);
  std::vector<std::int32_t> order(n + 1, 0);
  for (std::size_t r = 0; r < n; ++r) order[r + 1] = items[r].entry;
  // The names alike in their first eight bytes lie together, their keys side by side.
  std::vector<Tie> scratch;
  scratch.reserve(n);
  for (std::size_t r = 0; r < n;) {
    std::size_t end = r + 1;
    while (end < n && items[end].key == items[r].key) ++end;
    if (end - r > 1)
      OrderTies(names, fold, order.data() + r + 1, order.data() + end + 1, 8, seconds.get(),
                scratch);
    r = end;
  }
  return order;
}

}  // namespace kav::database
