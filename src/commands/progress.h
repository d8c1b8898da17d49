// Progress of a command on standard error: a bar redrawn in place on a terminal, one line per
// stage elsewhere (so logs of scripted runs stay short).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kav::commands {

class Progress {
 public:
  Progress(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Start(std::string_view caption, int steps);
  void Set(int step);
  void Finish();  // ends the stage's line

 private:
  void Draw();
  std::FILE* stream_;
  bool terminal_;
  std::string caption_;
  int steps_ = 0, step_ = 0, drawnPercent_ = -1;
  bool open_ = false;
};

}  // namespace kav::commands
