// The program's entry and exit: the host's argument text, the tool choice, the load sequence
// behind the progress window, the tool's window, and the saves at shutdown.
#pragma once

#include <functional>
#include <string_view>

#include "session/session.h"

namespace kav::startup {

// Runs one whole plugin run on the session; the process's exit code (always 0).
int RunPlugin(Session& session, std::string_view argumentText);

// The steps, for callers that drive them one by one.
void LoadDatabase(Session& session);  // progress positions 1 to 9
// The same load on any files and tables, telling each position to step.
void LoadGameFiles(platform::FileSystem& fs, database::NameStore& names, database::Database& db,
                   database::RunState& run, const std::function<void(int)>& step);
void Shutdown(Session& session);  // saves, the temporary folder, the name store

inline constexpr std::string_view kNoDataFolderText =
    "KAV plugins can't be run on their own. Please run this plugin from within KAV.";
inline constexpr std::string_view kLoadingCaption = "Loading And Parsing Data... Please Wait...";

}  // namespace kav::startup
