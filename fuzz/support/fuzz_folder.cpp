/*
 * Cuts one fuzz input into pieces and lays them out as real files for the loaders to open.
 * SplitInput returns views into the input, so its bytes must outlive the pieces. Place empties the
 * folders and hands each piece to Write, which turns the game path into a native one. One folder
 * object serves the whole process, so without the emptying a loader could read files left by an
 * earlier input.
 */
#include "support/fuzz_folder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace kav::fuzz {

namespace fs = std::filesystem;

// With maxParts 2, the text a, separator, b, separator, c gives "a" and then b, separator, c as
// one piece. An empty input still gives one empty piece, so callers may use parts[0] unchecked.
std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size,
                                         std::size_t maxParts) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < maxParts) {
    const auto cut = input.find(kFileSeparator, start);
    if (cut == std::string_view::npos) break;
    parts.push_back(input.substr(start, cut - start));
    start = cut + kFileSeparator.size();
  }
  parts.push_back(input.substr(start));
  return parts;
}

namespace {

void RemoveRoot(const fs::path* root) {
  std::error_code ec;
  fs::remove_all(*root, ec);
}

// Empty parts are dropped, so a leading or doubled separator has no effect. "..\data\x" becomes
// game/../data/x, which normalises to data/x beside the game folder.
fs::path NativeBelow(const fs::path& game, std::string_view gamePath) {
  fs::path p = game;
  std::string part;
  auto flush = [&] {
    if (!part.empty()) p /= part;
    part.clear();
  };
  for (char c : gamePath) {
    if (c == '\\' || c == '/')
      flush();
    else
      part.push_back(c);
  }
  flush();
  return p.lexically_normal();
}

}  // namespace

FuzzFolder& FuzzFolder::Get() {
  static FuzzFolder folder;
  return folder;
}

FuzzFolder::FuzzFolder() {
  std::random_device rd;
  // A memory-backed folder where there is one: the loaders and savers open, write, sync and
  // rename files for every input.
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
  root_ = base / ("kavfuzz-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  game_ = root_ / "game";
  data_ = root_ / "data";
  Clear();
  static const fs::path* kRoot = &root_;
  std::atexit([] { RemoveRoot(kRoot); });
}

void FuzzFolder::Clear() {
  std::error_code ec;
  // Everything below the temporary folder goes, but the two folders themselves stay.
  for (fs::directory_iterator d(root_, ec), end; !ec && d != end; d.increment(ec)) {
    // The outer loop stops once ec is set, so deletions report into their own codes and one
    // failure does not end the sweep.
    std::error_code inner;
    if (d->path() == game_ || d->path() == data_) {
      for (fs::directory_iterator f(d->path(), inner), fend; !inner && f != fend;
           f.increment(inner)) {
        std::error_code one;
        fs::remove_all(f->path(), one);
      }
    } else {
      fs::remove_all(d->path(), inner);
    }
  }
  // On the first call the root does not exist yet: the loop above ends at once and the folders are
  // created here.
  for (const fs::path& p : {root_, game_, data_}) fs::create_directories(p, ec);
}

void FuzzFolder::Write(std::string_view gamePath, std::string_view bytes) {
  const fs::path p = NativeBelow(game_, gamePath);
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

void FuzzFolder::Place(std::initializer_list<std::string_view> names,
                       const std::vector<std::string_view>& parts) {
  Clear();
  std::size_t i = 0;
  for (std::string_view name : names) {
    if (i < parts.size()) Write(name, parts[i]);
    ++i;
  }
}

}  // namespace kav::fuzz
