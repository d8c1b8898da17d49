// The characters still in a text that stretches are only removed from, as a linked list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kav::database {

// The characters still in a text from which stretches are only ever removed, kept as a doubly
// linked list over the text's positions, so that removing a stretch costs no copy and a search
// can go on from where the last one left off. Positions 0..n-1 are the characters; `head` and
// `tail` are the list's ends and are never removed. The list keeps the text's order, so
// positions still in it compare as in the text.
struct CharacterList {
  explicit CharacterList(std::size_t n) : head(n), tail(n + 1), next(n + 2), prev(n + 2) {
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = i + 1;
      prev[i] = i == 0 ? head : i - 1;
    }
    next[head] = n == 0 ? tail : 0;
    prev[tail] = n == 0 ? head : n - 1;
    if (n > 0) next[n - 1] = tail;
  }

  // Removes from..to, both still in the list, `to` at or after `from` in list order.
  void Unlink(std::size_t from, std::size_t to) {
    next[prev[from]] = next[to];
    prev[next[to]] = prev[from];
  }

  // The characters of `text` still in the list.
  std::string Collect(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = next[head]; i != tail; i = next[i]) out.push_back(text[i]);
    return out;
  }

  std::size_t head, tail;
  std::vector<std::size_t> next, prev;
};

}  // namespace kav::database
