// Runs the real kavplugin executable with the script backend, as the end-to-end tests do.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/json.h"

namespace kav::testing {

struct PluginRun {
  int exitCode = -1;
  std::string output;             // standard output
  std::vector<JsonValue> events;  // one per output line
  std::string errors;             // standard error

  // The events of one kind ("dialog", "msgbox", "dump", ...), in order.
  std::vector<const JsonValue*> Events(const std::string& kind) const;
  // The last dump of a control; nullptr when there is none.
  const JsonValue* LastDump(int id) const;
  // The last dump of a control, read where the test needs it: when there is none (the run
  // ended early, or printed nothing), the test fails saying so and sees a null value.
  const JsonValue& Dump(int id) const;
};

// The words that start the plugin: KAV_PLUGIN_EXE, or those of $KAV_PLUGIN_EXE_OVERRIDE.
std::vector<std::string> PluginCommand();

// Runs `kavplugin --script FILE ARGS...` in workingFolder with the script text. The executable
// is KAV_PLUGIN_EXE, or the command in $KAV_PLUGIN_EXE_OVERRIDE (blank-separated words, for
// example "wine /path/kavplugin.exe").
PluginRun RunPluginScript(const std::filesystem::path& workingFolder, const std::string& script,
                          const std::vector<std::string>& args);

// A path that the plugin printed, as a path of this system: when the plugin runs under Wine it
// reports Windows paths, and Wine's drive Z: is the root of the Linux file system.
std::filesystem::path HostPath(const std::string& reported);

// Runs the plugin as RunPluginScript does (KAV_PLUGIN_EXE or the override) with these words
// alone, and input as its standard input (a pipe).
PluginRun RunPluginWords(const std::filesystem::path& workingFolder,
                         const std::vector<std::string>& args, const std::string& input = {});

// The folders that a run's cleaner deletes after it (NAME.kavdel.ID) still in gameFolder once
// every cleaner has ended, waiting up to 30 s for them (a cleaner under Wine starts slowly).
std::vector<std::string> MovedFoldersLeft(const std::filesystem::path& gameFolder);

// Runs any command (program and arguments, no shell) and returns its exit code and output.
// Standard input is the input given through a pipe, or /dev/null without one.
PluginRun RunCommand(const std::filesystem::path& workingFolder,
                     const std::vector<std::string>& argv,
                     const std::optional<std::string>& input = std::nullopt);

}  // namespace kav::testing
