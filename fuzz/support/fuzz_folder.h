// What the fuzz targets share: the input cut into the files of a game folder, and one temporary
// working folder per fuzzing process, reused for every input, in which the real loaders read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kav::fuzz {

// The line that separates the files of one input: "\n--8<--\n".
inline constexpr std::string_view kFileSeparator = "\n--8<--\n";

// The input cut at every separator, at most maxParts pieces (the last keeps any further
// separators as bytes of its own).
std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size,
                                         std::size_t maxParts);

// A folder "game" (the working folder) with "data" beside it, so that "..\data\x" and
// "..\kav.cnf" stay inside the temporary folder. Created on first use, removed at exit.
class FuzzFolder {
 public:
  static FuzzFolder& Get();

  const std::filesystem::path& Game() const { return game_; }

  // Empties both folders, then writes parts[i] as the file names[i] (game paths such as
  // "..\data\wrestlrs.dat"); a name without a part is left missing.
  void Place(std::initializer_list<std::string_view> names,
             const std::vector<std::string_view>& parts);
  // Writes one file (a game path relative to the working folder).
  void Write(std::string_view gamePath, std::string_view bytes);
  // Empties both folders (and recreates them when an input removed them).
  void Clear();

 private:
  FuzzFolder();
  std::filesystem::path root_;
  std::filesystem::path game_;
  std::filesystem::path data_;
};

}  // namespace kav::fuzz
