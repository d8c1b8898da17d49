// What the command-line tools need from the system: terminals, the program's own path, the
// working folder and the bytes of the arguments as the game's files write names.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::platform {

// True when the stream is a terminal (a progress bar is drawn there, plain lines elsewhere).
bool IsTerminal(std::FILE* stream);

// The running executable's own path; empty when the system does not tell.
std::filesystem::path ProgramPath();

// Makes folder the process's working folder; false when it cannot.
bool SetWorkingFolder(const std::filesystem::path& folder);

// A command-line argument in the game's code page: arguments arrive in UTF-8 on this system's
// terminals and in the ANSI code page (the game's) on Windows.
std::string ArgumentBytes(std::string_view argument);

}  // namespace kav::platform
