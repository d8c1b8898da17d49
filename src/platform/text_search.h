// The one text search: a single pattern (FindText), or a fixed set of texts (TextSearch).
//
// A set is made once by TextSearchBuilder and searched for all at once. Where the processor has
// 32-byte vectors, each position of the bytes is tested against the first four characters of all
// texts at once: every text is put in one of eight groups, and for each of the four characters a
// 16-entry table by its low four bits (for the first, one by its high four bits too) gives the
// groups whose texts may have it there. A position that some group passes is sifted by a bit for
// its first four characters (one set for each text's), and one still in is compared with the texts
// that begin with those four characters and with the texts shorter than four. Elsewhere each text
// is looked for on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_words.h"

namespace kav::platform {

namespace text_search_detail {

// text.find(pattern, from): each place of the pattern's first byte found by the C library's
// byte search, the rest compared inline.
inline std::size_t FindPlain(std::string_view text, std::string_view pattern, std::size_t from) {
  const std::size_t m = pattern.size();
  if (m < 2 || from > text.size() || m > text.size() - from) return text.find(pattern, from);
  const char* const t = text.data();
  const char* const last = t + (text.size() - m);  // the last place the pattern may start
  for (const char* p = t + from;; ++p) {
    p = static_cast<const char*>(
        std::memchr(p, pattern[0], static_cast<std::size_t>(last - p) + 1));
    if (p == nullptr) return std::string_view::npos;
    if (bytes::SameBytes(p + 1, pattern.data() + 1, m - 1)) return static_cast<std::size_t>(p - t);
    if (p == last) return std::string_view::npos;
  }
}

// The first occurrence of a long pattern (a holder of a damaged line can be a megabyte) by its
// prefix table (Knuth-Morris-Pratt): linear in the text, where a plain search could compare the
// pattern again at every position.
inline std::size_t FindLinear(std::string_view text, std::string_view pattern, std::size_t from) {
  std::vector<std::size_t> border(pattern.size(), 0);
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    border[i] = k;
  }
  for (std::size_t i = from, k = 0; i < text.size(); ++i) {
    while (k > 0 && text[i] != pattern[k]) k = border[k - 1];
    if (text[i] == pattern[k]) ++k;
    if (k == pattern.size()) return i + 1 - k;
  }
  return std::string_view::npos;
}

inline constexpr std::size_t kLongPattern = 64;

}  // namespace text_search_detail

// The index of the first occurrence of pattern in text at or after `from`, npos when there is
// none: exactly text.find(pattern, from). A pattern that begins with blanks (" pinned ") is
// found by its first other byte, since a plain find stops at every blank of the text.
inline std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from = 0) {
  if (pattern.size() > text_search_detail::kLongPattern)
    return from > text.size() ? std::string_view::npos
                              : text_search_detail::FindLinear(text, pattern, from);
  std::size_t blanks = 0;
  while (blanks < pattern.size() && pattern[blanks] == ' ') ++blanks;
  if (blanks == 0 || blanks == pattern.size() || from > text.size())
    return text_search_detail::FindPlain(text, pattern, from);
  // Each occurrence of the rest that leaves room for the blanks after `from`: the first preceded
  // by the blanks starts the first occurrence of the whole.
  const std::string_view rest = pattern.substr(blanks);
  for (std::size_t at = text_search_detail::FindPlain(text, rest, from + blanks);
       at != std::string_view::npos; at = text_search_detail::FindPlain(text, rest, at + 1)) {
    std::size_t b = 1;
    while (b <= blanks && text[at - b] == ' ') ++b;
    if (b > blanks) return at - blanks;
  }
  return std::string_view::npos;
}

inline bool HasText(std::string_view text, std::string_view pattern) {
  return FindText(text, pattern) != std::string_view::npos;
}

class TextSearch {
 public:
  TextSearch() : TextSearch(std::vector<std::string>{}) {}  // finds nothing
  int Size() const { return static_cast<int>(texts_.size()); }

  struct Occurrence {
    std::size_t start;
    int text;
  };
  // Every occurrence of every text in bytes, by ascending start (overlapping ones included).
  // Replaces the contents of found.
  void FindAll(std::string_view bytes, std::vector<Occurrence>& found) const;
  // The same, each text looked for on its own: what processors without the vectors do, and the
  // tests' oracle.
  void FindAllOneByOne(std::string_view bytes, std::vector<Occurrence>& found) const;
  // Whether some text occurs in bytes.
  bool AnyIn(std::string_view bytes) const;
  // The first occurrence of each text: first.at[t] is 1 + the index of text t's first
  // occurrence in bytes, 0 when it does not occur (what bytes.find gives, plus one); first.found
  // lists every occurrence. Left as the last search left them, they are cleared the faster.
  struct FirstPlaces {
    std::vector<int> at;
    std::vector<Occurrence> found;
  };
  void FindFirst(std::string_view bytes, FirstPlaces& first) const;

 private:
  friend class TextSearchBuilder;
  explicit TextSearch(std::vector<std::string> texts);

  static constexpr int kGroups = 8;
  static constexpr int kMaxLead = 4;  // characters tested at once
  void Prepare();
  void PrepareKeys();
  void FindWide(std::string_view bytes, std::vector<Occurrence>& found) const;
  // The groups whose tables pass the characters from start on (those before the end); the
  // same where four characters are left.
  unsigned GroupsAt(std::string_view bytes, std::size_t start) const;
  unsigned GroupsWithin(const char* at) const;
  // Whether some text may begin at (where eight bytes are left): false for nearly every
  // position that passes the tables but holds no text, and found without a branch.
  bool MayBeginAt(const char* at) const;
  // Compare for positions that some text may begin at, each with eight bytes or more after it.
  void CompareSifted(std::string_view bytes, const std::uint32_t* positions, std::size_t count,
                     std::vector<Occurrence>& found) const;
  void Compare(std::string_view bytes, std::size_t start, unsigned groups,
               std::vector<Occurrence>& found) const;

  // A text as the compare reads it: its first eight characters (fewer when it is shorter) as
  // one word, for a quick compare, and for a text of 9 to 16 its last eight.
  struct Candidate {
    std::uint64_t head = 0;
    std::uint64_t mask = 0;
    std::uint64_t tail = 0;
    std::size_t size = 0;
    int text = 0;
  };
  // Compare for positions where at most one text may begin, that of their bucket (no text is
  // shorter than four characters, and no two share a bucket): one compare each, no loop.
  void CompareSiftedOne(std::string_view bytes, const std::uint32_t* positions, std::size_t count,
                        std::vector<Occurrence>& found) const;
  Candidate CandidateOf(int text) const;

  bool wide_ = false;  // the processor has the 32-byte vectors
  std::vector<std::string> texts_;
  // What the search is made of, from the texts.
  int lead_ = 0;  // characters tested at once: min(4, the longest text's length)
  // No text is shorter than lead_ and none begins with a byte above 127 (a cheaper look-up).
  bool plainLead_ = false;
  // [character][low or high four bits, twice (once per 16-byte half)]: the groups that pass. A
  // group of texts shorter than lead_ passes any character after their ends.
  alignas(32) std::uint8_t low_[kMaxLead][32] = {};
  alignas(32) std::uint8_t high_[kMaxLead][32] = {};
  // [character][byte]: the same, both halves together, for one position at a time.
  std::uint8_t groupsOf_[kMaxLead][256] = {};
  // The texts of fewer than four characters, by group; their groups. Those of four or more are
  // found by their first four characters, by buckets of a hash of them.
  std::array<std::vector<Candidate>, kGroups> shortByGroup_;  // by ascending number
  std::vector<Candidate> shortTexts_;                         // all, by ascending number
  static constexpr std::size_t kFewShortTexts = 16;           // compared all at once
  unsigned shortGroups_ = 0;
  unsigned longGroups_ = 0;  // the groups of the others
  static constexpr std::size_t kBuckets = 1024;
  std::vector<std::uint32_t> bucketFirst_;  // where each bucket's texts begin in keyed_
  std::vector<Candidate> keyed_;            // each bucket's texts, by ascending number
  std::size_t mostAtOneStart_ = 0;          // texts that may begin at one position
  // When that is one: by bucket, its text, or one that begins nowhere (of size SIZE_MAX).
  std::vector<Candidate> onlyInBucket_;
  // A bit for the first four characters of each text of four or more, by a hash of them.
  std::array<std::uint64_t, 64> keyBits_{};
};

// Collects the texts of a TextSearch.
class TextSearchBuilder {
 public:
  // Adds a text to look for and returns its number in the search (the same number when it was
  // added before); an empty text is never found and gets -1.
  int Add(std::string_view text);
  TextSearch Build() const { return TextSearch(texts_); }

 private:
  std::vector<std::string> texts_;
};

}  // namespace kav::platform
