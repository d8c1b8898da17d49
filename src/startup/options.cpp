// The plugin's own options on its command line, and the help text made from them.
#include "startup/options.h"

#include <algorithm>

#include "startup/command_line.h"

namespace kav::startup {

namespace {

// Turns the argument list into one Options value in a single left-to-right pass, and builds the
// help and version texts. The pass only gathers flags, words and the first error; the action is
// chosen after the last argument, so a --help near the end still outranks an earlier mistake.
// AppendTable lays out the command and option tables alike.
constexpr std::string_view kScript = "--script";

// The entries as two columns, the texts lined up after the longest usage.
void AppendTable(std::string& out, std::string_view heading, std::span<const HelpEntry> rows) {
  if (rows.empty()) return;
  std::size_t width = 0;
  for (const HelpEntry& row : rows) width = std::max(width, row.usage.size());
  out += "\n";
  out += heading;
  out += ":\n";
  for (const HelpEntry& row : rows) {
    std::string_view text = row.text;
    // width is the longest usage, so the subtraction cannot wrap. With "--script FILE" (13) as the
    // longest, "--help" (6) gets 7 spaces.
    std::string lead = "  " + std::string(row.usage) + std::string(width - row.usage.size(), ' ');
    for (;;) {
      const auto cut = text.find('\n');
      out += lead + "  " + std::string(text.substr(0, cut)) + "\n";
      if (cut == std::string_view::npos) break;
      text.remove_prefix(cut + 1);
      // Later lines of a text get blanks in place of the usage: 15 for a width of 13, so they
      // start under the first line's text.
      lead = std::string(width + 2, ' ');
    }
  }
}

}  // namespace

Options ReadOptions(std::span<const std::string> args, std::span<const HelpEntry> commands) {
  Options o;
  bool help = false, version = false, optionsEnd = false;
  std::string error;
  // A usage without a space is compared whole, since substr then takes everything up to npos.
  const auto namesCommand = [&](const std::string& word) {
    return std::any_of(commands.begin(), commands.end(), [&](const HelpEntry& c) {
      return c.usage.substr(0, c.usage.find(' ')) == word;
    });
  };
  bool commandWords = false;  // the words after a command's name are its own
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || !arg.starts_with("--")) {
      // Only the first word can name a command. After it, unknown "--" words are kept, but --help,
      // --version, --script and "--" are still taken here because their branches come first.
      if (o.words.empty() && namesCommand(arg)) commandWords = true;
      o.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == kScript || arg.starts_with(std::string(kScript) + "=")) {
      std::string file;
      if (arg != kScript) {
        file = arg.substr(kScript.size() + 1);
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        // The extra step of i keeps the file name from being read again as a word. A next argument
        // starting with "--" is not taken, so "--script --help" still shows the help.
        file = args[++i];
      }
      if (file.empty()) {
        if (error.empty()) error = "--script needs the name of a file (or - for standard input)";
      } else if (o.haveScript) {
        if (error.empty()) error = "--script is given twice";
      } else {
        o.haveScript = true;
        o.scriptFile = file;
      }
    } else if (commandWords) {
      o.words.push_back(arg);
    } else if (error.empty()) {
      error = "unknown option " + arg;
    }
  }
  if (help) {
    o.action = Options::Action::Help;
  } else if (version) {
    o.action = Options::Action::Version;
  } else if (!error.empty()) {
    o.action = Options::Action::Error;
    o.error = error;
  }
  return o;
}

std::string HelpText(std::span<const HelpEntry> commands) {
  std::string out = "usage: kavplugin [--script FILE] HOSTPATH DATAFOLDER [N]\n";
  if (!commands.empty())
    out += "       kavplugin COMMAND ...   (kavplugin COMMAND -h: its options)\n";
  out +=
      "       kavplugin --help | --version\n"
      "\n"
      "The game starts the plugin in the running game's folder (the one that holds\n"
      "circdb.dat and card.inf) with the words HOSTPATH DATAFOLDER N: the plugin's\n"
      "path, its data folder (KAVRNKLT runs the Ranklet, KAVCHRNX the Chronix) and a\n"
      "number that is not used.\n";
  AppendTable(out, "Commands", commands);
  AppendTable(out, "Options", kOptionHelp);
  return out;
}

std::string VersionText() {
  return "KAV Ranklet " + FormatVersion(kRankletVersion) + "\nKAV Chronix " +
         FormatVersion(kChronixVersion) + "\n";
}

}  // namespace kav::startup
