// The shared carriage-return scan against a plain find, at every position and length.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/carriage_returns.h"

namespace kav::platform {
namespace {

TEST(CarriageReturns, TheScansGiveWhatFindGives) {
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    std::string bytes(random() % 300, 'a');
    // Rounds range from crowded to sparse: on average one byte in 2 to 61 is a carriage return.
    const auto density = static_cast<unsigned>(2 + random() % 60);
    for (char& c : bytes) c = random() % density == 0 ? '\r' : random() % 9 == 0 ? '\n' : 'x';
    const std::size_t n = bytes.size();
    // Each block must fit whole, so buffers under 64 bytes skip this check.
    for (std::size_t at = 0; at + 64 <= n; at += 13) {
      std::uint64_t plain = 0;
      // Bit k stands for byte at + k: carriage returns at offsets 0 and 3 give 9. Widening
      // precedes the shift because k reaches 63.
      for (std::size_t k = 0; k < 64; ++k) plain |= std::uint64_t{bytes[at + k] == '\r'} << k;
      ASSERT_EQ(CarriageReturns64(bytes.data() + at), plain) << round << " " << at;
    }
    // At from == n find gives npos, which min turns into n.
    for (std::size_t from = 0; from <= n; ++from)
      ASSERT_EQ(NextCarriageReturn(bytes, from), std::min(bytes.find('\r', from), n))
          << round << " " << from;
    // Guards against a remainder by zero.
    const std::size_t start = n == 0 ? 0 : random() % n;
    CarriageReturnScan scan(bytes, start);
    for (std::size_t at = bytes.find('\r', start); at != std::string::npos;
         at = bytes.find('\r', at + 1))
      ASSERT_EQ(scan.Next(), at) << round;
    ASSERT_EQ(scan.Next(), n) << round;
    // A finished scan must keep answering n.
    ASSERT_EQ(scan.Next(), n) << round;
  }
}

}  // namespace
}  // namespace kav::platform
