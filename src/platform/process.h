// Starting other programs, and the few system calls the file layer needs.
#pragma once

#include <cstdio>
#include <string>

namespace kav::platform {

// Starts program with one argument, without a shell and without waiting for it.
// False when it could not be started.
bool StartDetached(const std::string& program, const std::string& argument);

// True when program can be started: a path to an executable file, or a name found on PATH.
bool ProgramExists(const std::string& program);

// Forces a written file's bytes to the disk.
bool SyncFile(std::FILE* file);

}  // namespace kav::platform
