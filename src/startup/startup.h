// The program's entry and exit: the host's argument text, the tool choice, the load sequence
// behind the progress window, the tool's window, and the saves at shutdown.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "session/session.h"

namespace kav::startup {

// Runs one whole plugin run on the session; the process's exit code (always 0).
int RunPlugin(Session& session, std::string_view argumentText);

// The steps, for callers that drive them one by one.
void LoadDatabase(Session& session);  // progress positions 1 to 9
// The same load on any files and tables, telling each position to step. A save that a run
// ended in the middle of is completed first.
void LoadGameFiles(platform::FileSystem& fs, database::NameStore& names, database::Database& db,
                   database::RunState& run, const std::function<void(int)>& step);
// Saves (all files as one set; a failure is told in a message box), the temporary folder, the
// name store.
void Shutdown(Session& session);
// The message of a save that could not be made, and its message box.
std::string SaveProblemText(const platform::SaveProblem& problem);
void ReportSaveProblem(Session& session, const platform::SaveProblem& problem);

inline constexpr std::string_view kNoDataFolderText =
    "KAV plugins can't be run on their own. Please run this plugin from within KAV.";
// The append-only logs, each bounded: over kLogBound bytes it is renamed to NAME + ".old" before
// a run first appends to it.
inline constexpr const char* kBoundedLogs[] = {
    "log.txt",    "log2.txt",    "debug.log", "parselog.txt", "parselog_leftover.txt",
    "titles.log", "titles2.log", "mylog.log"};
inline constexpr std::uint64_t kLogBound = 16u << 20;

inline constexpr std::string_view kAnotherToolText =
    "Another KAV plugin tool is open on this game. Close it first, then start this one again.";
inline constexpr std::string_view kLoadingCaption = "Loading And Parsing Data... Please Wait...";

}  // namespace kav::startup
