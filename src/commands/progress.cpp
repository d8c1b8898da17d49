// Progress of a command on standard error.
#include "commands/progress.h"

namespace kav::commands {

// Shows a command's progress stage by stage. Start closes a stage that is still open, and Set and
// Finish do nothing without one, so the destructor may call Finish again.
void Progress::Start(std::string_view caption, int steps) {
  Finish();
  caption_ = caption;
  steps_ = steps;
  step_ = 0;
  drawnPercent_ = -1;
  open_ = true;
  if (terminal_)
    Draw();
  else
    std::fprintf(stream_, "kavplugin: %s\n", caption_.c_str());
}

void Progress::Set(int step) {
  if (!open_) return;
  step_ = step;
  if (terminal_) Draw();
}

void Progress::Finish() {
  if (!open_) return;
  open_ = false;
  if (terminal_) {
    step_ = steps_;
    Draw();
    std::fputc('\n', stream_);
  }
  std::fflush(stream_);
}

void Progress::Draw() {
  constexpr int kWidth = 30;
  // Step 7 of 12 gives 58 percent and 17 filled places. A stage without steps counts as complete.
  const int percent = steps_ > 0 ? (step_ >= steps_ ? 100 : step_ * 100 / steps_) : 100;
  // Start resets drawnPercent_ to -1, so a new stage's first draw passes.
  if (percent == drawnPercent_) return;
  drawnPercent_ = percent;
  const int filled = percent * kWidth / 100;
  std::fprintf(stream_, "\r%s [%s%s] %3d%%", caption_.c_str(), std::string(filled, '#').c_str(),
               std::string(kWidth - filled, '.').c_str(), percent);
  std::fflush(stream_);
}

}  // namespace kav::commands
