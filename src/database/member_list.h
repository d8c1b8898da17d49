// The wrestlers of one points entry, in text order. Nearly every entry names one, two or three
// people (singles, tag teams, trios), held in place; a longer list (a record naming more people,
// or teams expanded into their members) is held on the heap. A load makes thousands of entries:
// held in place, they cost no allocation each.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kav::database {

class MemberList {
 public:
  using value_type = std::int32_t;
  using const_iterator = const std::int32_t*;
  using iterator = const_iterator;

  MemberList() = default;
  MemberList(std::initializer_list<std::int32_t> members) {
    Assign(members.begin(), members.end());
  }
  MemberList(const std::vector<std::int32_t>& members) {  // NOLINT: lists convert freely
    Assign(members.data(), members.data() + members.size());
  }
  MemberList(const MemberList&) = default;
  MemberList& operator=(const MemberList&) = default;
  // A list moved from is left empty (its heap members went with the move).
  MemberList(MemberList&& other) noexcept
      : size_(other.size_), inPlace_(other.inPlace_), overflow_(std::move(other.overflow_)) {
    other.size_ = 0;
  }
  MemberList& operator=(MemberList&& other) noexcept {
    if (this == &other) return *this;
    size_ = other.size_;
    inPlace_ = other.inPlace_;
    overflow_ = std::move(other.overflow_);
    other.size_ = 0;
    return *this;
  }
  MemberList& operator=(const std::vector<std::int32_t>& members) {
    Assign(members.data(), members.data() + members.size());
    return *this;
  }

  void Assign(const std::int32_t* first, const std::int32_t* last) {
    size_ = static_cast<std::uint32_t>(last - first);
    if (size_ <= kInPlace) {
      overflow_.clear();
      std::copy(first, last, inPlace_.begin());
    } else {
      overflow_.assign(first, last);
    }
  }

  const std::int32_t* begin() const {
    return size_ <= kInPlace ? inPlace_.data() : overflow_.data();
  }
  const std::int32_t* end() const { return begin() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::int32_t front() const { return *begin(); }
  std::int32_t operator[](std::size_t i) const { return begin()[i]; }

  friend bool operator==(const MemberList& a, const MemberList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const MemberList& a, const std::vector<std::int32_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr std::size_t kInPlace = 3;
  std::uint32_t size_ = 0;
  std::array<std::int32_t, kInPlace> inPlace_{};
  std::vector<std::int32_t> overflow_;  // the members when there are more than kInPlace
};

}  // namespace kav::database
