// Every occurrence of a fixed set of texts in a card file, found in one pass over its bytes: the
// contender scoring looks for the title's note and the entries' names in the whole archive on
// every title selection, and reads in full only the few segments that hold one.
//
// Where the processor has 32-byte vectors, each position of the bytes is tested against the first
// four characters of all texts at once: every text is put in one of eight groups, and for each of
// the four characters a 16-entry table by its low four bits (for the first, one by its high four
// bits too) gives the groups whose texts may have it there. A position that some group passes is
// sifted by a bit for its first four characters (one set for each text's), and one still in is
// compared with the texts that begin with those four characters and with the texts shorter than
// four. Elsewhere each text is looked for on its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kav::ratings {

class TextOccurrences {
 public:
  TextOccurrences();

  // Adds a text to look for and returns its number (the same number when it was added before);
  // an empty text is never found and gets -1.
  int Add(std::string_view text);
  int Size() const { return static_cast<int>(texts_.size()); }

  struct Occurrence {
    std::size_t start;
    int text;
  };
  // Every occurrence of every text in bytes, by ascending start (overlapping ones included).
  // Replaces the contents of found.
  void Find(std::string_view bytes, std::vector<Occurrence>& found) const;
  // The same, each text looked for on its own: what processors without the vectors do (tests
  // compare the two).
  void FindOneByOne(std::string_view bytes, std::vector<Occurrence>& found) const;

 private:
  static constexpr int kGroups = 8;
  static constexpr int kMaxLead = 4;  // characters tested at once
  void Prepare() const;
  void PrepareKeys() const;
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
  // What the search is made of, from the texts: made again on the first search after a text is
  // added (so that adding many texts one by one does not make it each time), hence mutable.
  mutable bool prepared_ = true;
  mutable int lead_ = 0;  // characters tested at once: min(4, the longest text's length)
  // No text is shorter than lead_ and none begins with a byte above 127 (a cheaper look-up).
  mutable bool plainLead_ = false;
  // [character][low or high four bits, twice (once per 16-byte half)]: the groups that pass. A
  // group of texts shorter than lead_ passes any character after their ends.
  alignas(32) mutable std::uint8_t low_[kMaxLead][32] = {};
  alignas(32) mutable std::uint8_t high_[kMaxLead][32] = {};
  // [character][byte]: the same, both halves together, for one position at a time.
  mutable std::uint8_t groupsOf_[kMaxLead][256] = {};
  // The texts of fewer than four characters, by group; their groups. Those of four or more are
  // found by their first four characters, by buckets of a hash of them.
  mutable std::array<std::vector<Candidate>, kGroups> shortByGroup_;  // by ascending number
  mutable std::vector<Candidate> shortTexts_;                         // all, by ascending number
  static constexpr std::size_t kFewShortTexts = 16;                   // compared all at once
  mutable unsigned shortGroups_ = 0;
  mutable unsigned longGroups_ = 0;  // the groups of the others
  static constexpr std::size_t kBuckets = 1024;
  mutable std::vector<std::uint32_t> bucketFirst_;  // where each bucket's texts begin in keyed_
  mutable std::vector<Candidate> keyed_;            // each bucket's texts, by ascending number
  mutable std::size_t mostAtOneStart_ = 0;          // texts that may begin at one position
  // When that is one: by bucket, its text, or one that begins nowhere (of size SIZE_MAX).
  mutable std::vector<Candidate> onlyInBucket_;
  // A bit for the first four characters of each text of four or more, by a hash of them.
  mutable std::array<std::uint64_t, 64> keyBits_{};
};

}  // namespace kav::ratings
