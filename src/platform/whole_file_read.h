// Filling a buffer with a whole file, for both systems' ReadWholeFile (process.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kav::platform {

// Fills bytes with the file that read(to, n) reads (the number of bytes read, 0 at its end, -1
// on an error), sized by `size`, the file's size when it was opened: the buffer is reused, and
// only its growth is cleared before the bytes are read straight into it. A file that has grown
// since is read up to that size only. False on an error, bytes then empty.
template <typename Read>
bool FillWithWholeFile(std::string& bytes, std::uint64_t size, Read&& read) {
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  bool ok = true;
  // Copying into memory that lies a few bytes further into its page than the bytes copied lie
  // in theirs is several times slower on some processors. The system's file cache holds a file
  // from the start of a page, and large buffers from the allocator start 16 bytes into one:
  // those are filled through a chunk that starts half a page into one, away from both.
  const auto pageOffset = reinterpret_cast<std::uintptr_t>(bytes.data()) & 4095;
  if (pageOffset == 0 || pageOffset >= 64) {
    while (got < bytes.size()) {
      const std::int64_t n = read(bytes.data() + got, bytes.size() - got);
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
  } else {
    alignas(4096) char pages[(1 << 16) + 4096];
    char* const chunk = pages + 2048;
    constexpr std::size_t kChunk = 1 << 16;
    while (got < bytes.size()) {
      const std::int64_t n = read(chunk, std::min(kChunk, bytes.size() - got));
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      std::memcpy(bytes.data() + got, chunk, static_cast<std::size_t>(n));
      got += static_cast<std::size_t>(n);
    }
  }
  // What a file grew by after it was opened is left unread: a file that another program keeps
  // writing would otherwise be read for as long as it grows, and memory with it.
  bytes.resize(got);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace kav::platform
