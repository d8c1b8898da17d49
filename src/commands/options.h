// The options of a command: "--name VALUE", "--name=VALUE" and flags, checked against the
// command's own list, with a clear message for anything it does not know.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kav::commands {

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  bool takesValue = true;
  std::string_view value = "X";  // what the value is, for the command's help
};

struct Options {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> positional;

  bool Has(std::string_view name) const { return values.count(name) || flags.count(name); }
  std::string Value(std::string_view name, std::string_view fallback = {}) const;
};

// The arguments read against the list; the error message when one is unknown, lacks its value
// or is given twice.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args,
                                        const std::vector<OptionSpec>& specs, Options& out);

// The value when it is one of the choices; else the message naming the choices.
std::optional<std::string> CheckChoice(const Options& options, std::string_view name,
                                       const std::vector<std::string_view>& choices);

}  // namespace kav::commands
