/*
 * Answers whether some text occurs by sampling blocks at a fixed stride and confirming each hit
 * with a full compare. Add rebuilds the tables for every new text, so AnyIn changes nothing and
 * needs no preparing call. Hash collisions cost extra compares but cannot produce a false yes.
 */
#include "ratings/text_set_search.h"

#include <algorithm>
#include <cstring>

namespace kav::ratings {

void TextSetSearch::Add(std::string_view text) {
  if (text.empty()) return;
  if (std::find(texts_.begin(), texts_.end(), text) != texts_.end()) return;
  texts_.emplace_back(text);
  Prepare();
}

// Needs at least one text. window_ and block_ are set first because BlockHash reads block_; a
// shorter text can change both, so the slots of earlier texts are made again too.
void TextSetSearch::Prepare() {
  window_ = texts_.front().size();
  for (const std::string& t : texts_) window_ = std::min(window_, t.size());
  block_ = std::min<std::size_t>(window_, 3);
  blocks_.reset();
  places_.clear();
  for (std::uint32_t k = 0; k < texts_.size(); ++k) {
    for (std::size_t q = 0; q + block_ <= window_; ++q) {
      const auto slot = static_cast<std::uint32_t>(BlockHash(texts_[k].data() + q));
      blocks_.set(slot);
      places_.push_back({slot, k, q});
    }
  }
  std::sort(places_.begin(), places_.end(),
            [](const Place& a, const Place& b) { return a.slot < b.slot; });
}

bool TextSetSearch::AnyIn(std::string_view bytes) const {
  if (texts_.empty() || bytes.size() < window_) return false;
  const char* const data = bytes.data();
  const std::size_t n = bytes.size();
  // Texts of 5 and 8 bytes give window 5, block 3 and stride 3: an occurrence at 4 is met by the
  // block at 6, whose offset in the text is 2.
  const std::size_t stride = window_ - block_ + 1;
  for (std::size_t m = 0; m + block_ <= n; m += stride) {
    const std::size_t slot = BlockHash(data + m);
    if (!blocks_[slot]) continue;
    auto place = std::lower_bound(places_.begin(), places_.end(), slot,
                                  [](const Place& p, std::size_t s) { return p.slot < s; });
    for (; place != places_.end() && place->slot == slot; ++place) {
      // Here the text would have to begin before the bytes do, and the subtraction below would
      // wrap.
      if (place->offset > m) continue;
      const std::size_t start = m - place->offset;
      const std::string& t = texts_[place->text];
      if (t.size() <= n - start && std::memcmp(data + start, t.data(), t.size()) == 0) return true;
    }
  }
  return false;
}

}  // namespace kav::ratings
