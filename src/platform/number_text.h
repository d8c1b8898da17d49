// A number's decimal text as std::to_string writes it, held on the stack for the length of one
// append: for log and history lines made of pieces, without a string per number.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kav::platform {

class NumberText {
 public:
  explicit NumberText(std::int64_t n)
      : size_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, n).ptr -
                                       digits_)) {}
  std::string_view View() const { return {digits_, size_}; }
  operator std::string_view() const { return View(); }

 private:
  char digits_[20];  // the digits of any 64-bit number and its sign
  std::size_t size_;
};

}  // namespace kav::platform
