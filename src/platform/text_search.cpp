// The one text search.
#include "platform/text_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define KAV_WIDE_TEXT_SEARCH 1
#endif

namespace kav::platform {

int TextSearchBuilder::Add(std::string_view text) {
  if (text.empty()) return -1;
  const auto known = std::find(texts_.begin(), texts_.end(), text);
  if (known != texts_.end()) return static_cast<int>(known - texts_.begin());
  texts_.emplace_back(text);
  return static_cast<int>(texts_.size()) - 1;
}

TextSearch::TextSearch(std::vector<std::string> texts) : texts_(std::move(texts)) {
#if KAV_WIDE_TEXT_SEARCH
  wide_ = __builtin_cpu_supports("avx2");
#endif
  if (!texts_.empty()) Prepare();
}

namespace {

// Texts of four characters or more are told apart by their first four in one look-up; shorter
// ones are compared one by one, in their own groups so that they weaken no other group's tables.
constexpr std::size_t kKeyLength = 4;

std::uint32_t KeyOf(const char* at) {
  std::uint32_t key;
  std::memcpy(&key, at, sizeof key);
  return key;
}

// Where a text's first four characters set a bit of the sieve of 4,096 bits.
std::uint32_t KeyBitOf(std::uint32_t key) { return (key * std::uint32_t{0x2545F491}) >> 20; }

// The texts are looked up by the first ten of those bits.
std::uint32_t BucketOf(std::uint32_t keyBit) { return keyBit >> 2; }

// The group of each text: each goes, in the order of their beginnings, to the group of its length
// where it adds the fewest combinations of tested bits (a group passes all of its texts').
template <int kMostLead>
std::vector<int> GroupsOfTexts(const std::vector<std::string>& texts, int lead, int groups) {
  struct Bits {
    std::array<std::uint16_t, 4> low{}, high{};
  };
  auto bitsOf = [&](const std::string& text) {
    Bits b;
    for (int k = 0; k < lead; ++k) {
      if (static_cast<std::size_t>(k) >= text.size()) {
        b.low[k] = b.high[k] = 0xFFFF;
        continue;
      }
      const auto c = static_cast<unsigned char>(text[k]);
      b.low[k] = static_cast<std::uint16_t>(1u << (c & 15));
      b.high[k] = static_cast<std::uint16_t>(1u << (c >> 4));
    }
    return b;
  };
  // (The vector test takes the high bits of the first character only.)
  auto combinations = [&](const Bits& b) {
    std::uint64_t n = std::popcount(b.high[0]);
    for (int k = 0; k < lead; ++k) n *= std::popcount(b.low[k]);
    return n;
  };
  auto joined = [&](Bits a, const Bits& b) {
    for (int k = 0; k < lead; ++k) a.low[k] |= b.low[k], a.high[k] |= b.high[k];
    return a;
  };
  // Texts of each length up to `lead` (a class) have groups of their own, shared out by the
  // number of texts (a group a text while there are groups to spare).
  auto classOf = [&](int t) { return std::min<int>(static_cast<int>(texts[t].size()), lead); };
  std::array<int, kMostLead + 1> inClass{}, groupsOfClass{}, firstOfClass{};
  for (std::size_t t = 0; t < texts.size(); ++t) ++inClass[classOf(static_cast<int>(t))];
  int shared = 0;
  for (int c = 1; c <= lead; ++c) {
    if (inClass[c] > 0) groupsOfClass[c] = 1, ++shared;
  }
  while (shared < groups) {
    int best = 0;
    for (int c = 1; c <= lead; ++c) {
      if (groupsOfClass[c] < inClass[c] &&
          (best == 0 || inClass[c] * groupsOfClass[best] > inClass[best] * groupsOfClass[c]))
        best = c;
    }
    if (best == 0) break;
    ++groupsOfClass[best];
    ++shared;
  }
  for (int c = 1; c <= lead; ++c)
    firstOfClass[c] = c == 1 ? 0 : firstOfClass[c - 1] + groupsOfClass[c - 1];
  std::vector<int> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return texts[a].compare(0, lead, texts[b], 0, lead) < 0; });
  std::vector<Bits> bits(groups);
  std::vector<bool> used(groups, false);
  std::vector<int> groupOf(texts.size(), 0);
  for (const int t : order) {
    const Bits b = bitsOf(texts[t]);
    const int c = classOf(t);
    int best = -1;
    std::uint64_t bestAdded = 0;
    for (int g = firstOfClass[c]; g < firstOfClass[c] + groupsOfClass[c]; ++g) {
      const std::uint64_t added =
          used[g] ? combinations(joined(bits[g], b)) - combinations(bits[g]) : combinations(b);
      // An empty group before a used one that the text adds as much to.
      if (best < 0 || added < bestAdded || (added == bestAdded && !used[g] && used[best])) {
        best = g;
        bestAdded = added;
      }
    }
    bits[best] = used[best] ? joined(bits[best], b) : b;
    used[best] = true;
    groupOf[t] = best;
  }
  return groupOf;
}

}  // namespace

void TextSearch::Prepare() {
  lead_ = 0;
  for (const std::string& t : texts_) {
    lead_ = std::max(lead_, static_cast<int>(std::min<std::size_t>(t.size(), kMaxLead)));
  }
  const std::vector<int> groupOf = GroupsOfTexts<kMaxLead>(texts_, lead_, kGroups);
  for (auto& g : shortByGroup_) g.clear();
  shortTexts_.clear();
  shortGroups_ = 0;
  longGroups_ = 0;
  plainLead_ = true;
  std::memset(low_, 0, sizeof low_);
  std::memset(high_, 0, sizeof high_);
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    const int group = groupOf[t];
    const auto bit = static_cast<std::uint8_t>(1u << group);
    const std::string& text = texts_[t];
    if (text.size() < kKeyLength) {
      shortByGroup_[group].push_back(CandidateOf(static_cast<int>(t)));
      shortTexts_.push_back(CandidateOf(static_cast<int>(t)));
      shortGroups_ |= bit;
    } else {
      longGroups_ |= bit;
    }
    const int tested = static_cast<int>(std::min<std::size_t>(text.size(), lead_));
    if (tested < lead_) plainLead_ = false;
    for (int k = 0; k < lead_; ++k) {
      for (int half = 0; half < 2; ++half) {
        std::uint8_t* lowHalf = low_[k] + half * 16;
        std::uint8_t* highHalf = high_[k] + half * 16;
        if (k >= tested) {  // after the text's end: any character
          for (int v = 0; v < 16; ++v) lowHalf[v] |= bit, highHalf[v] |= bit;
          continue;
        }
        const auto ch = static_cast<unsigned char>(text[k]);
        if (ch > 127) plainLead_ = false;
        lowHalf[ch & 15] |= bit;
        highHalf[ch >> 4] |= bit;
      }
    }
  }
  // Each group's short texts by ascending number, as they are listed at one start.
  auto byNumber = [](const Candidate& a, const Candidate& b) { return a.text < b.text; };
  for (auto& g : shortByGroup_) std::sort(g.begin(), g.end(), byNumber);
  std::sort(shortTexts_.begin(), shortTexts_.end(), byNumber);
  for (int k = 0; k < kMaxLead; ++k) {
    for (int ch = 0; ch < 256; ++ch) {
      groupsOf_[k][ch] = k < lead_ ? low_[k][ch & 15] & high_[k][ch >> 4] : 0xFF;
    }
  }
  PrepareKeys();
}

TextSearch::Candidate TextSearch::CandidateOf(int t) const {
  Candidate c;
  const std::string& text = texts_[t];
  const std::size_t n = std::min<std::size_t>(text.size(), 8);
  std::memcpy(&c.head, text.data(), n);
  c.mask = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  if (text.size() > 8 && text.size() <= 16) std::memcpy(&c.tail, text.data() + text.size() - 8, 8);
  c.size = text.size();
  c.text = t;
  return c;
}

void TextSearch::PrepareKeys() {
  keyBits_.fill(0);
  std::vector<std::uint32_t> inBucket(kBuckets, 0);
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    if (texts_[t].size() < kKeyLength) continue;
    const std::uint32_t h = KeyBitOf(KeyOf(texts_[t].data()));
    keyBits_[h / 64] |= std::uint64_t{1} << (h % 64);
    ++inBucket[BucketOf(h)];
  }
  // Each bucket's texts one after another, by ascending number.
  bucketFirst_.assign(kBuckets + 1, 0);
  std::uint32_t most = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    bucketFirst_[b + 1] = bucketFirst_[b] + inBucket[b];
    most = std::max(most, inBucket[b]);
  }
  mostAtOneStart_ = shortTexts_.size() + most;
  keyed_.assign(bucketFirst_[kBuckets], Candidate{});
  std::vector<std::uint32_t> next(bucketFirst_.begin(), bucketFirst_.end() - 1);
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    if (texts_[t].size() < kKeyLength) continue;
    keyed_[next[BucketOf(KeyBitOf(KeyOf(texts_[t].data())))]++] = CandidateOf(static_cast<int>(t));
  }
  onlyInBucket_.clear();
  if (shortTexts_.empty() && most == 1) {
    Candidate none;
    none.size = std::numeric_limits<std::size_t>::max();
    onlyInBucket_.assign(kBuckets, none);
    for (std::size_t b = 0; b < kBuckets; ++b)
      if (bucketFirst_[b + 1] > bucketFirst_[b]) onlyInBucket_[b] = keyed_[bucketFirst_[b]];
  }
}

void TextSearch::FindAll(std::string_view bytes, std::vector<Occurrence>& found) const {
  // The vector search lists positions in 32 bits: bytes of 4 GiB or more are searched plainly.
  if (wide_ && bytes.size() <= std::numeric_limits<std::uint32_t>::max())
    return FindWide(bytes, found);
  FindAllOneByOne(bytes, found);
}

bool TextSearch::AnyIn(std::string_view bytes) const {
  std::vector<Occurrence> found;
  FindAll(bytes, found);
  return !found.empty();
}

void TextSearch::FindFirst(std::string_view bytes, FirstPlaces& first) const {
  // Only the places the last search set are cleared: most searches of a line find nothing.
  if (first.at.size() != texts_.size()) {
    first.at.assign(texts_.size(), 0);
  } else {
    for (const Occurrence& o : first.found) first.at[static_cast<std::size_t>(o.text)] = 0;
  }
  FindAll(bytes, first.found);
  for (const Occurrence& o : first.found)
    if (first.at[static_cast<std::size_t>(o.text)] == 0)
      first.at[static_cast<std::size_t>(o.text)] = static_cast<int>(o.start) + 1;
}

void TextSearch::FindAllOneByOne(std::string_view bytes, std::vector<Occurrence>& found) const {
  found.clear();
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    for (auto at = bytes.find(texts_[t]); at != std::string_view::npos;
         at = bytes.find(texts_[t], at + 1)) {
      found.push_back({at, static_cast<int>(t)});
    }
  }
  std::sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) {
    return a.start != b.start ? a.start < b.start : a.text < b.text;
  });
}

inline unsigned TextSearch::GroupsAt(std::string_view bytes, std::size_t start) const {
  unsigned groups = 0xFF;
  const std::size_t left = bytes.size() - start;
  for (int k = 0; k < lead_ && static_cast<std::size_t>(k) < left && groups != 0; ++k)
    groups &= groupsOf_[k][static_cast<unsigned char>(bytes[start + k])];
  return groups;
}

inline unsigned TextSearch::GroupsWithin(const char* at) const {
  const auto* c = reinterpret_cast<const unsigned char*>(at);
  return groupsOf_[0][c[0]] & groupsOf_[1][c[1]] & groupsOf_[2][c[2]] & groupsOf_[3][c[3]];
}

inline bool TextSearch::MayBeginAt(const char* at) const {
  const std::uint32_t h = KeyBitOf(KeyOf(at));
  bool may = (keyBits_[h / 64] >> (h % 64)) & 1;
  if (shortGroups_ != 0) may |= (GroupsWithin(at) & shortGroups_) != 0;
  return may;
}

[[gnu::always_inline]] inline void TextSearch::Compare(std::string_view bytes, std::size_t start,
                                                       unsigned groups,
                                                       std::vector<Occurrence>& found) const {
  const std::size_t left = bytes.size() - start;
  const char* const at = bytes.data() + start;
  std::uint64_t head = 0;
  if (left >= 8) {
    std::memcpy(&head, at, 8);
  } else {
    std::memcpy(&head, at, left);
  }
  const std::size_t before = found.size();
  for (unsigned g = groups & shortGroups_; g != 0; g &= g - 1) {
    for (const Candidate& c : shortByGroup_[std::countr_zero(g)]) {
      if (c.size <= left && ((head ^ c.head) & c.mask) == 0) found.push_back({start, c.text});
    }
  }
  if ((groups & longGroups_) != 0 && left >= kKeyLength) {
    const std::uint32_t b = BucketOf(KeyBitOf(KeyOf(at)));
    for (std::uint32_t k = bucketFirst_[b]; k < bucketFirst_[b + 1]; ++k) {
      const Candidate& c = keyed_[k];
      if (c.size <= left && ((head ^ c.head) & c.mask) == 0 &&
          (c.size <= 8 || std::memcmp(at + 8, texts_[c.text].data() + 8, c.size - 8) == 0))
        found.push_back({start, c.text});
    }
  }
  // By ascending text number within one start, as FindAllOneByOne lists them.
  if (found.size() - before > 1) {
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
              [](const Occurrence& x, const Occurrence& y) { return x.text < y.text; });
  }
}

void TextSearch::CompareSiftedOne(std::string_view bytes, const std::uint32_t* positions,
                                  std::size_t count, std::vector<Occurrence>& found) const {
  constexpr std::size_t kBuffered = 256;
  Occurrence out[kBuffered];
  std::size_t end = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (end == kBuffered) {
      found.insert(found.end(), out, out + end);
      end = 0;
    }
    const std::size_t start = positions[k];
    const std::size_t left = bytes.size() - start;
    const char* const at = bytes.data() + start;
    std::uint64_t head;
    std::memcpy(&head, at, 8);
    const Candidate& text = onlyInBucket_[BucketOf(KeyBitOf(KeyOf(at)))];
    std::size_t begins = static_cast<std::size_t>(((head ^ text.head) & text.mask) == 0) &
                         static_cast<std::size_t>(text.size <= left);
    if (text.size > 8 && begins != 0) {
      if (text.size <= 16) {
        std::uint64_t tail;
        std::memcpy(&tail, at + text.size - 8, 8);
        begins = tail == text.tail;
      } else {
        begins = std::memcmp(at + 8, texts_[text.text].data() + 8, text.size - 8) == 0;
      }
    }
    out[end] = {start, text.text};
    end += begins;
  }
  found.insert(found.end(), out, out + end);
}

void TextSearch::CompareSifted(std::string_view bytes, const std::uint32_t* positions,
                               std::size_t count, std::vector<Occurrence>& found) const {
  if (!onlyInBucket_.empty()) {
    CompareSiftedOne(bytes, positions, count, found);
    return;
  }
  // Each text that may begin at a position is written, and kept by moving the end past it: no
  // branch on whether it begins there.
  constexpr std::size_t kBuffered = 256;
  if (mostAtOneStart_ > kBuffered) {
    for (std::size_t k = 0; k < count; ++k)
      Compare(bytes, positions[k], GroupsWithin(bytes.data() + positions[k]), found);
    return;
  }
  Occurrence out[kBuffered];
  std::size_t end = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (end + mostAtOneStart_ > kBuffered) {
      found.insert(found.end(), out, out + end);
      end = 0;
    }
    const std::size_t start = positions[k];
    const std::size_t left = bytes.size() - start;
    const char* const at = bytes.data() + start;
    std::uint64_t head;
    std::memcpy(&head, at, 8);
    const std::size_t first = end;
    if (shortTexts_.size() <= kFewShortTexts) {
      // Every short text fits in the eight bytes left; compared all, as few as they are.
      for (const Candidate& c : shortTexts_) {
        out[end] = {start, c.text};
        end += ((head ^ c.head) & c.mask) == 0;
      }
    } else {
      for (unsigned g = GroupsWithin(at) & shortGroups_; g != 0; g &= g - 1) {
        for (const Candidate& c : shortByGroup_[std::countr_zero(g)]) {
          out[end] = {start, c.text};
          end += ((head ^ c.head) & c.mask) == 0;
        }
      }
    }
    const std::uint32_t b = BucketOf(KeyBitOf(KeyOf(at)));
    for (std::uint32_t c = bucketFirst_[b]; c < bucketFirst_[b + 1]; ++c) {
      const Candidate& text = keyed_[c];
      std::size_t begins = static_cast<std::size_t>(((head ^ text.head) & text.mask) == 0) &
                           static_cast<std::size_t>(text.size <= left);
      if (text.size > 8 && begins != 0)
        begins = std::memcmp(at + 8, texts_[text.text].data() + 8, text.size - 8) == 0;
      out[end] = {start, text.text};
      end += begins;
    }
    // By ascending text number within one start, as FindAllOneByOne lists them.
    if (end - first > 1) {
      std::sort(out + first, out + end,
                [](const Occurrence& x, const Occurrence& y) { return x.text < y.text; });
    }
  }
  found.insert(found.end(), out, out + end);
}

#if KAV_WIDE_TEXT_SEARCH
namespace {

// The tables of the characters tested, each in a register of its own: all four by their low four
// bits, the first also by its high four bits (see PassingAt).
struct WideTables {
  __m256i low0, low1, low2, low3;
  __m256i high0;
};

__attribute__((target("avx2"))) inline __m256i Table(const std::uint8_t* t) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
}

// The groups that a character's table by its low four bits passes at each of the 32 positions
// from p on; with a plain lead a byte above 127 rightly looks up nothing, so no mask is needed.
template <bool plain>
__attribute__((target("avx2"))) inline __m256i PassedByLow(const char* p, __m256i low) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return _mm256_shuffle_epi8(low, plain ? c : _mm256_and_si256(c, _mm256_set1_epi8(15)));
}

// The positions among the 32 from p on that some group passes, as bits. Only the first character
// is tested by its high four bits too: names begin with a capital, card text is mostly small.
template <int lead, bool plain>
__attribute__((target("avx2"))) inline std::uint32_t PassingAt(const char* p, const WideTables& t) {
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i nibble = _mm256_set1_epi8(15);
  __m256i groups = _mm256_and_si256(
      _mm256_shuffle_epi8(t.low0, plain ? first : _mm256_and_si256(first, nibble)),
      _mm256_shuffle_epi8(t.high0, _mm256_and_si256(_mm256_srli_epi16(first, 4), nibble)));
  if constexpr (lead > 1) groups = _mm256_and_si256(groups, PassedByLow<plain>(p + 1, t.low1));
  if constexpr (lead > 2) groups = _mm256_and_si256(groups, PassedByLow<plain>(p + 2, t.low2));
  if constexpr (lead > 3) groups = _mm256_and_si256(groups, PassedByLow<plain>(p + 3, t.low3));
  // A byte of groups is nonzero where some group passes: adding 127 with saturation sets its
  // high bit exactly there.
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_adds_epu8(groups, _mm256_set1_epi8(127))));
}

// Writes the positions base + (each set bit of mask) to out, eight at a time so that the loop's
// end is foreseen; returns their number. out has room for seven more.
inline std::size_t PositionsOf(std::uint64_t mask, std::uint32_t base, std::uint32_t* out) {
  const auto count = static_cast<std::size_t>(std::popcount(mask));
  do {
    for (int j = 0; j < 8; ++j) {
      out[j] = base + static_cast<std::uint32_t>(std::countr_zero(mask));
      mask &= mask - 1;
    }
    out += 8;
  } while (mask != 0);
  return count;
}

// Hands the positions that some group passes, a stretch of the bytes at a time, to
// compare(positions, count), up to the last position with a whole vector and eight bytes after
// it; returns the first position not looked at. The loop branches on no passing position (they
// come in no pattern) and calls nothing, so that the tables stay in registers.
template <int lead, bool plain, typename Compare>
__attribute__((target("avx2"))) std::size_t ScanWide(std::string_view bytes,
                                                     const std::uint8_t (*lowTables)[32],
                                                     const std::uint8_t (*highTables)[32],
                                                     Compare&& compare) {
  const WideTables tables{Table(lowTables[0]), Table(lowTables[1]), Table(lowTables[2]),
                          Table(lowTables[3]), Table(highTables[0])};
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  // The last position a vector may start at: the vector reads `lead` - 1 bytes past its 32,
  // and the sifting and the compare read eight bytes at each position listed.
  constexpr std::size_t kReach = 32 + std::max(lead, 8) - 1;
  if (n < kReach) return 0;
  const std::size_t last = n - kReach;
  constexpr std::size_t kBlocks = 32;              // blocks of two vectors a stretch
  alignas(32) std::uint64_t passed[kBlocks] = {};  // each block's passing positions
  std::uint32_t positions[64 * kBlocks + 8];
  std::size_t i = 0;
  while (i <= last) {
    const std::size_t from = i;
    const std::size_t end = std::min(last + 1, i + 64 * kBlocks);
    std::uint32_t b = 0;
    for (; i + 96 < end; b += 2, i += 128) {  // two blocks at a time, then the last one
      passed[b] = PassingAt<lead, plain>(data + i, tables) |
                  std::uint64_t{PassingAt<lead, plain>(data + i + 32, tables)} << 32;
      passed[b + 1] = PassingAt<lead, plain>(data + i + 64, tables) |
                      std::uint64_t{PassingAt<lead, plain>(data + i + 96, tables)} << 32;
    }
    for (; i + 32 < end; ++b, i += 64)
      passed[b] = PassingAt<lead, plain>(data + i, tables) |
                  std::uint64_t{PassingAt<lead, plain>(data + i + 32, tables)} << 32;
    if (i < end) {  // the last vector, alone
      passed[b++] = PassingAt<lead, plain>(data + i, tables);
      i += 32;
    }
    // The blocks with passing positions; those of passed past b are an earlier stretch's.
    std::uint64_t some = 0;
    for (std::uint32_t v = 0; v < b; v += 4) {
      const __m256i four = _mm256_load_si256(reinterpret_cast<const __m256i*>(passed + v));
      const __m256i none = _mm256_cmpeq_epi64(four, _mm256_setzero_si256());
      const auto empty = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(none)));
      some |= std::uint64_t{~empty & 15u} << v;
    }
    some &= (std::uint64_t{1} << b) - 1;
    std::size_t count = 0;
    for (; some != 0; some &= some - 1) {
      const auto v = static_cast<std::uint32_t>(std::countr_zero(some));
      count += PositionsOf(passed[v], static_cast<std::uint32_t>(from) + 64 * v, positions + count);
    }
    compare(positions, count);
  }
  return i;
}

}  // namespace
#endif

void TextSearch::FindWide(std::string_view bytes, std::vector<Occurrence>& found) const {
  found.clear();
  if (texts_.empty()) return;
  std::size_t i = 0;
#if KAV_WIDE_TEXT_SEARCH
  // The positions that pass the tables are sifted first without a branch on each (see
  // MayBeginAt), and those left are compared.
  auto compare = [&](std::uint32_t* positions, std::size_t count) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t start = positions[k];
      positions[kept] = start;
      kept += MayBeginAt(bytes.data() + start);
    }
    CompareSifted(bytes, positions, kept, found);
  };
  auto scan = [&]<bool plain>() {
    switch (lead_) {
      case 1:
        return ScanWide<1, plain>(bytes, low_, high_, compare);
      case 2:
        return ScanWide<2, plain>(bytes, low_, high_, compare);
      case 3:
        return ScanWide<3, plain>(bytes, low_, high_, compare);
      default:
        return ScanWide<4, plain>(bytes, low_, high_, compare);
    }
  };
  i = plainLead_ ? scan.template operator()<true>() : scan.template operator()<false>();
#endif
  // The last positions, too close to the end for a whole vector, one at a time.
  for (; i < bytes.size(); ++i) {
    const unsigned groups = GroupsAt(bytes, i);
    if (groups != 0) Compare(bytes, i, groups, found);
  }
}

}  // namespace kav::platform
