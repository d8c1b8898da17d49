#include "ratings/text_occurrences.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define KAV_WIDE_TEXT_SEARCH 1
#endif

namespace kav::ratings {

TextOccurrences::TextOccurrences() {
#if KAV_WIDE_TEXT_SEARCH
  wide_ = __builtin_cpu_supports("avx2");
#endif
}

int TextOccurrences::Add(std::string_view text) {
  if (text.empty()) return -1;
  const auto known = std::find(texts_.begin(), texts_.end(), text);
  if (known != texts_.end()) return static_cast<int>(known - texts_.begin());
  texts_.emplace_back(text);
  Prepare();
  return static_cast<int>(texts_.size()) - 1;
}

void TextOccurrences::Prepare() {
  std::size_t shortest = texts_.front().size();
  for (const std::string& t : texts_) shortest = std::min(shortest, t.size());
  lead_ = static_cast<int>(std::min<std::size_t>(shortest, kMaxLead));
  // Texts that begin alike share a group, so that a group's tables pass few other beginnings.
  std::vector<int> order(texts_.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return texts_[a].compare(0, lead_, texts_[b], 0, lead_) < 0; });
  heads_.assign(texts_.size(), Head{});
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    const std::size_t n = std::min<std::size_t>(texts_[t].size(), 8);
    std::memcpy(&heads_[t].bytes, texts_[t].data(), n);
    heads_[t].mask = n == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  }
  for (auto& g : groupTexts_) g.clear();
  std::memset(low_, 0, sizeof low_);
  std::memset(high_, 0, sizeof high_);
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const int group = static_cast<int>(rank * kGroups / order.size());
    const std::string& text = texts_[order[rank]];
    groupTexts_[group].push_back(order[rank]);
    for (int k = 0; k < lead_; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      for (int half = 0; half < 2; ++half) {
        low_[k][half * 16 + (c & 15)] |= static_cast<std::uint8_t>(1u << group);
        high_[k][half * 16 + (c >> 4)] |= static_cast<std::uint8_t>(1u << group);
      }
    }
  }
}

void TextOccurrences::Find(std::string_view bytes, std::vector<Occurrence>& found) const {
  if (wide_) {
    FindWide(bytes, found);
  } else {
    FindOneByOne(bytes, found);
  }
}

void TextOccurrences::FindOneByOne(std::string_view bytes, std::vector<Occurrence>& found) const {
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

inline void TextOccurrences::CompareGroups(std::string_view bytes, std::size_t start,
                                           unsigned groups, std::vector<Occurrence>& found) const {
  const std::size_t left = bytes.size() - start;
  const char* const at = bytes.data() + start;
  std::uint64_t head = 0;
  std::memcpy(&head, at, std::min<std::size_t>(left, 8));
  const std::size_t before = found.size();
  for (; groups != 0; groups &= groups - 1) {
    for (const int t : groupTexts_[std::countr_zero(groups)]) {
      if (((head ^ heads_[t].bytes) & heads_[t].mask) != 0) continue;
      const std::string& text = texts_[t];
      if (text.size() <= left &&
          (text.size() <= 8 || std::memcmp(at + 8, text.data() + 8, text.size() - 8) == 0))
        found.push_back({start, t});
    }
  }
  // By ascending text number within one start, as FindOneByOne lists them.
  if (found.size() - before > 1) {
    std::sort(found.begin() + static_cast<std::ptrdiff_t>(before), found.end(),
              [](const Occurrence& a, const Occurrence& b) { return a.text < b.text; });
  }
}

#if KAV_WIDE_TEXT_SEARCH
namespace {

// The groups that pass at each of the 32 positions from p on, for texts tested by their first
// `lead` characters.
template <int lead>
__attribute__((target("avx2"))) inline __m256i GroupsAt(const char* p, const __m256i* low,
                                                        const __m256i* high) {
  const __m256i nibble = _mm256_set1_epi8(15);
  __m256i groups = _mm256_set1_epi8(-1);
  for (int k = 0; k < lead; ++k) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    const __m256i lo = _mm256_shuffle_epi8(low[k], _mm256_and_si256(c, nibble));
    const __m256i hi =
        _mm256_shuffle_epi8(high[k], _mm256_and_si256(_mm256_srli_epi16(c, 4), nibble));
    groups = _mm256_and_si256(groups, _mm256_and_si256(lo, hi));
  }
  return groups;
}

// Hands every position that some group passes to compare(position, groups), up to the last
// position that a whole vector reaches; returns the first position not looked at.
//
// Positions that pass are rare but come in no pattern, so the vector loop decides nothing for
// them: it notes every vector's groups in a list that grows only by the vectors some group
// passes, and the positions are compared from the list once a stretch of the bytes is done.
// Nor does it call anything, so that the tables stay in registers.
template <int lead, typename Compare>
__attribute__((target("avx2"))) std::size_t ScanWide(std::string_view bytes,
                                                     const std::uint8_t (*lowTables)[32],
                                                     const std::uint8_t (*highTables)[32],
                                                     Compare&& compare) {
  __m256i low[lead], high[lead];
  for (int k = 0; k < lead; ++k) {
    low[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lowTables[k]));
    high[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(highTables[k]));
  }
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  constexpr std::size_t kStretch = 64;  // vectors a stretch
  struct Noted {
    std::uint32_t mask;    // the positions of the vector that some group passes
    std::uint32_t vector;  // its number within the stretch
  };
  alignas(32) std::uint8_t passed[kStretch + 1][32];
  Noted noted[kStretch + 1];
  std::size_t i = 0;
  while (i + 32 + lead - 1 <= n) {
    std::size_t count = 0;
    const std::size_t from = i;
    for (std::uint32_t v = 0; v < kStretch && i + 32 + lead - 1 <= n; ++v, i += 32) {
      const __m256i groups = GroupsAt<lead>(data + i, low, high);
      const auto mask = ~static_cast<std::uint32_t>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi8(groups, _mm256_setzero_si256())));
      _mm256_store_si256(reinterpret_cast<__m256i*>(passed[count]), groups);
      noted[count] = {mask, v};
      count += mask != 0;
    }
    for (std::size_t c = 0; c < count; ++c) {
      const std::size_t base = from + 32 * std::size_t{noted[c].vector};
      for (std::uint32_t mask = noted[c].mask; mask != 0; mask &= mask - 1) {
        const int j = std::countr_zero(mask);
        compare(base + static_cast<std::size_t>(j), passed[c][j]);
      }
    }
  }
  return i;
}

}  // namespace
#endif

void TextOccurrences::FindWide(std::string_view bytes, std::vector<Occurrence>& found) const {
  found.clear();
  if (texts_.empty()) return;
  std::size_t i = 0;
#if KAV_WIDE_TEXT_SEARCH
  auto compare = [&](std::size_t start, unsigned groups) {
    CompareGroups(bytes, start, groups, found);
  };
  switch (lead_) {
    case 1:
      i = ScanWide<1>(bytes, low_, high_, compare);
      break;
    case 2:
      i = ScanWide<2>(bytes, low_, high_, compare);
      break;
    case 3:
      i = ScanWide<3>(bytes, low_, high_, compare);
      break;
    default:
      i = ScanWide<4>(bytes, low_, high_, compare);
      break;
  }
#endif
  // The last positions, too close to the end for a whole vector, one at a time.
  for (; i < bytes.size(); ++i) {
    unsigned groups = 0xFF;
    for (int k = 0; k < lead_; ++k) {
      if (i + k >= bytes.size()) {
        groups = 0;
        break;
      }
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      groups &= low_[k][c & 15] & high_[k][c >> 4];
    }
    if (groups != 0) CompareGroups(bytes, i, groups, found);
  }
}

}  // namespace kav::ratings
