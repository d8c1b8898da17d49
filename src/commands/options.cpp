// The options of a command.
#include "commands/options.h"

namespace kav::commands {

// Sorts a command's arguments into values, flags and positionals, and returns a message for the
// first problem, or nullopt when there is none. ParseOptions has to run first, since the lookups
// read only what it stored. After an error, the output keeps what was read up to that point.
std::string Options::Value(std::string_view name, std::string_view fallback) const {
  const auto it = values.find(name);
  return it == values.end() ? std::string(fallback) : it->second;
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args,
                                        const std::vector<OptionSpec>& specs, Options& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is a positional argument like any other and does not end the options.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
      out.positional.push_back(arg);
      continue;
    }
    const auto equals = arg.find('=');
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* known = nullptr;
    for (const auto& s : specs)
      if (s.name == name) known = &s;
    if (!known) return "unknown option --" + name;
    if (out.Has(name)) return "the option --" + name + " is given twice";
    if (!known->takesValue) {
      if (equals != std::string::npos) return "the option --" + name + " takes no value";
      out.flags.insert(name);
      continue;
    }
    if (equals != std::string::npos) {
      // Only the first "=" separates, so "--output=a=b" stores "a=b" and "--output=" stores an
      // empty value.
      out.values[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Advancing i consumes the value, which would otherwise be read again as an argument of its
      // own.
      out.values[name] = args[++i];
    } else {
      return "the option --" + name + " needs a value";
    }
  }
  return std::nullopt;
}

std::optional<std::string> CheckChoice(const Options& options, std::string_view name,
                                       const std::vector<std::string_view>& choices) {
  // An option that was not given passes, which leaves the default to the caller.
  if (!options.values.count(name)) return std::nullopt;
  const std::string value = options.Value(name);
  std::string list;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == value) return std::nullopt;
    list += (i ? (i + 1 == choices.size() ? " or " : ", ") : "") + std::string(choices[i]);
  }
  return "--" + std::string(name) + " " + value + " is not one of " + list;
}

}  // namespace kav::commands
