// The game's line and number reads on any bytes: an operations prefix chooses the reads, the
// rest is the file. Every read ends, keeps the position inside the file, and never hands out a
// line holding a carriage return or the end-of-file byte.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text_reader.h"

using kav::platform::TextReader;

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t opCount = std::min<std::size_t>(data[0] % 32, size - 1);
  const std::uint8_t* ops = data + 1;
  const std::string contents(reinterpret_cast<const char*>(data + 1 + opCount), size - 1 - opCount);
  const std::size_t eof = contents.find('\x1a');
  const std::size_t end = eof == std::string::npos ? contents.size() : eof;

  TextReader reader(contents);
  // Keep reading after the operations run out, so that every input is read to its end.
  for (std::size_t step = 0; step < opCount + contents.size() + 2; ++step) {
    const std::uint8_t op = step < opCount ? ops[step] : static_cast<std::uint8_t>(step % 3);
    const std::uint64_t before = reader.Position();
    switch (op % 6) {
      case 0: {
        const std::string line = reader.ReadLine();
        Check(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos);
        Check(before >= end || reader.Position() > before);
        break;
      }
      case 1: {
        const double n = reader.ReadNumber();
        Check(std::isfinite(n));
        Check(before >= end || reader.Position() > before);
        break;
      }
      case 2:
        reader.ReadInt();
        Check(before >= end || reader.Position() > before);
        break;
      case 3:
        reader.SkipLines(op / 6);
        break;
      case 4:
        reader.Seek(static_cast<std::uint64_t>(op) * 7 % (contents.size() + 3));
        break;
      case 5:
        reader.Seek(~std::uint64_t{0} - op);
        Check(reader.AtEnd());
        reader.Seek(0);
        break;
    }
    Check(reader.Position() <= end);
    Check(reader.AtEnd() == (reader.Position() >= end));
    if (step >= opCount && reader.AtEnd()) break;
  }
  if (reader.AtEnd()) Check(reader.ReadLine().empty() && reader.ReadNumber() == 0);

  // The conversion alone, on the file's first bytes.
  const std::string_view text(contents.data(), std::min<std::size_t>(contents.size(), 64));
  const double value = kav::platform::ParseDecimal(text);
  Check(std::isfinite(value));
  kav::platform::RoundToInt32(value);
  TextReader closed;
  Check(closed.ReadLine().empty() && closed.ReadNumber() == 0 && closed.AtEnd());
  return 0;
}
