// Our own commands beside the game's command line.
#include "startup/commands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "commands/export_command.h"
#include "commands/game.h"
#include "commands/output_formats.h"
#include "commands/progress.h"
#include "commands/site.h"
#include "history/parser.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/game_copy.h"
#include "platform/process.h"
#include "session/session.h"
#include "startup/command_line.h"
#include "startup/game_folder.h"
#include "startup/startup.h"

namespace kav::startup {

namespace {

namespace fs = std::filesystem;

// Finds the command named by the first word and carries it out. The tool commands only check the
// game folder, enter it and rewrite the arguments, after which main goes on as if the host had
// started it. Export and site instead load a temporary copy of the game, build their output from
// the loaded state and end with an exit code. Refused arguments or folders end with this code,
// while failures in copying, entering a folder or writing end with 1.
constexpr int kUsageError = 2;

// Returns the code it is given, so a caller can print and leave in one statement. The names are
// string views without a terminating zero, hence the printed length.
int Fail(std::string_view command, const std::string& message, int code = kUsageError) {
  std::fprintf(stderr, "kavplugin %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return code;
}

// The match is exact, letter case included. The pointer leads into the static table and stays
// valid for the whole run; null means that the word is no command of ours.
const CommandInfo* FindCommand(std::string_view name) {
  for (const auto& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

void PrintUsage(const CommandInfo& c) {
  std::printf("usage: kavplugin %.*s %.*s\n  %.*s\n", static_cast<int>(c.name.size()),
              c.name.data(), static_cast<int>(c.usage.size()), c.usage.data(),
              static_cast<int>(c.help.size()), c.help.data());
  // Export alone has kinds with options of their own, so its help goes on with the list that
  // ExportKinds holds.
  if (c.name == "export") {
    std::printf("\nWHAT and its options:\n");
    for (const auto& k : commands::ExportKinds()) {
      std::printf("  %-11.*s %.*s\n", static_cast<int>(k.name.size()), k.name.data(),
                  static_cast<int>(k.help.size()), k.help.data());
      for (const auto& o : k.options) {
        const std::string text = "--" + std::string(o.name) +
                                 (o.takesValue ? " " + std::string(o.value) : std::string());
        std::printf("      %s\n", text.c_str());
      }
    }
  }
}

// Every word is looked at, so a request for help wins wherever it stands and before any other
// argument is checked.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// The running game's folder named by --game (the current folder without it); empty, with the
// refusal printed, when it holds no game.
fs::path GameFolderOf(const std::string& given) {
  const fs::path tried = platform::PathFromBytes(given.empty() ? std::string(".") : given);
  // This may step into the game's inner folder, so the result is tested again; the refusal names
  // the folder the user gave, not the inner one.
  const fs::path folder = RunningGameFolder(tried);
  if (HoldsRunningGame(folder)) return folder;
  std::fprintf(stderr, "%s\n", NotAGameFolderLine(tried).c_str());
  return {};
}

// The host's path of the installed plugin as the game gives it: relative to the folder above
// the running game, pointing at the folder that holds the help page (readmewc.htm) beside the
// executable or in its share folder. The game's own plugins folder when none is found, or
// when the path holds a blank (the host's argument text is split at blanks).
std::string HostPathFor(const fs::path& game) {
  // The overloads taking an error code report file system failures as values instead of throwing,
  // so a folder that cannot be examined only leads to the next candidate or the fallback.
  std::error_code ec;
  const fs::path program = platform::ProgramPath();
  // For the game folder /games/kav/game this is /games/kav.
  const fs::path top = fs::absolute(game, ec).parent_path();
  if (!program.empty()) {
    const fs::path dir = program.parent_path();
    // The order matters: the first candidate with the help page and a usable path wins, and one
    // whose path holds a blank is passed over for the next.
    for (const fs::path& candidate :
         {dir, dir / ".." / "share" / "kavplugin", dir / ".." / "share" / "doc" / "kavplugin",
          dir / ".." / "docs"}) {
      if (!fs::exists(candidate / "readmewc.htm", ec)) continue;
      // Both sides are made canonical first, because lexically_relative compares names only and
      // would be misled by links or by the ".." in the candidates. It gives an empty path when no
      // relative one exists, as between two Windows drives.
      const fs::path relative =
          fs::weakly_canonical(candidate, ec).lexically_relative(fs::weakly_canonical(top, ec));
      std::string text = platform::NameBytes(relative);
      for (char& c : text)
        if (c == '/') c = '\\';
      // With /games/kav above the game and the page in /games/kavplugin, the relative path
      // ../kavplugin becomes .\..\kavplugin. A lone "." is dropped, since the prefix already says
      // it.
      if (!relative.empty() && text.find(' ') == std::string::npos)
        return ".\\" + (text == "." ? std::string() : text);
    }
  }
  return ".\\plugins";
}

// Gives an exit code when the command is refused, or -1 when the run is to go on with the
// rewritten args; RunCommand tells the two apart by the sign.
int ToolCommand(std::string_view name, std::vector<std::string>& args,
                const std::vector<std::string*>& keptPaths) {
  std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const auto& a : rest)
    if (a.rfind("--", 0) == 0) return Fail(name, "unknown option " + a);
  if (rest.size() > 1)
    return Fail(name, "takes one game folder, not " + std::to_string(rest.size()));
  const fs::path game = GameFolderOf(rest.empty() ? std::string() : rest[0]);
  if (game.empty()) return kUsageError;
  // Must be worked out before the working folder changes: a relative game path such as "game"
  // would afterwards be resolved inside the game folder itself.
  const std::string host = HostPathFor(game);
  for (std::string* path : keptPaths) {
    std::error_code ec;
    if (*path != "-") *path = platform::NameBytes(fs::absolute(platform::PathFromBytes(*path), ec));
  }
  if (!platform::SetWorkingFolder(game))
    return Fail(name, "cannot enter the folder " + platform::NameBytes(game), 1);
  // The id stands in for the data folder: main joins these words with blanks and ChooseTool then
  // finds the id in the second one. This is why the host path must hold no blank.
  args = {host, name == "ranklet" ? std::string(kRankletId) : std::string(kChronixId), "1"};
  return -1;
}

// The engines on a private copy of the game, loaded as the Ranklet loads it.
struct LoadedGame {
  // Declared first and so destroyed last, after the file system that works inside it.
  platform::TemporaryFolder scratch{"kavplugin"};
  std::unique_ptr<platform::FileSystem> fs;
  database::NameStore names;
  database::RunState run;
  database::Database db;
  ratings::RatingsState ratings;
  history::HistoryState history;
  // Dereferences fs, so it may be called only once LoadCopy has created the file system.
  commands::Game Game() { return {*fs, db, run, ratings, history}; }
  // The body runs before any member is destroyed, so the logs are flushed while the copy's folder
  // object still exists. The test is needed because LoadCopy can fail before fs is set.
  ~LoadedGame() {
    if (fs) fs->FlushLogs();
    names.TearDown();
  }
};

// Copies and loads the game; false with the message printed.
bool LoadCopy(std::string_view command, const fs::path& game, LoadedGame& loaded,
              commands::Progress& progress, bool parse) {
  if (loaded.scratch.Path().empty()) {
    Fail(command, "cannot create a temporary folder", 1);
    return false;
  }
  std::string error;
  const fs::path copy = platform::CopyGameForReading(game, loaded.scratch.Path(), error);
  if (copy.empty()) {
    Fail(command, error, 1);
    return false;
  }
  // Opened on the copy, so the loading, parsing and log flushing that follow go there and not to
  // the player's own folder.
  loaded.fs = std::make_unique<platform::FileSystem>(copy);
  loaded.names.Start();
  // The title is derived from this id, so it must be set first; it gives the Ranklet's caption.
  loaded.run.pluginDataFolder = std::string(kRankletId);
  loaded.run.toolTitle = ToolTitleFor(loaded.run.pluginDataFolder);
  loaded.run.showRecord = 1;
  progress.Start("Loading the game", 9);
  LoadGameFiles(*loaded.fs, loaded.names, loaded.db, loaded.run,
                [&](int step) { progress.Set(step); });
  progress.Finish();
  // Export asks for the archive only when the chosen kind needs history; site always does.
  if (parse) {
    auto ctx = loaded.Game().Chronix();
    history::ParseCardArchive(
        ctx,
        {[&](std::string_view, int steps) { progress.Start("Parsing the card archive", steps); },
         [&](int step) { progress.Set(step); }, [&] { progress.Finish(); }});
    loaded.fs->FlushLogs();
  }
  return true;
}

bool WriteOutput(const std::string& file, const std::string& bytes) {
  if (file.empty() || file == "-") {
    // Output is buffered, so a full disk or a closed pipe may show only at the flush; both results
    // count.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  }
  // A separate file system rather than the loaded copy's, since the output file belongs where the
  // user named it and not in the temporary folder.
  platform::FileSystem here;
  here.WriteWhereNamed();
  return here.ReplaceAtomically(file, bytes);
}

int ExportCommand(std::vector<std::string>& args) {
  constexpr std::string_view name = "export";
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // An option in the kind's place is caught here, so "export --format json" is asked which export
  // it wants instead of being told that --format is unknown.
  if (rest.empty() || rest[0].rfind("--", 0) == 0)
    return Fail(name, "which export? one of ratings, contenders, records, matches, titles");
  const commands::ExportKind* kind = commands::FindExportKind(rest[0]);
  if (!kind)
    return Fail(name, "unknown export " + rest[0] +
                          "; one of ratings, contenders, records, matches, titles");
  // The kind has to be known before the options are parsed, because the accepted list is the
  // common options plus that kind's own.
  std::vector<commands::OptionSpec> specs = commands::CommonExportOptions();
  specs.insert(specs.end(), kind->options.begin(), kind->options.end());
  commands::Options options;
  if (auto e = commands::ParseOptions({rest.begin() + 1, rest.end()}, specs, options))
    return Fail(name, *e + " (see kavplugin export --help)");
  if (!options.positional.empty())
    return Fail(name, "unexpected argument " + options.positional[0]);
  // All argument checks come before the game is copied and loaded, so a mistyped option is
  // reported without that wait.
  if (auto e = commands::CheckExportOptions(*kind, options)) return Fail(name, *e);
  const fs::path game = GameFolderOf(options.Value("game"));
  if (game.empty()) return kUsageError;

  // Progress goes to the error stream, which leaves standard output to the table alone when it is
  // piped or redirected.
  commands::Progress progress(stderr, platform::IsTerminal(stderr));
  LoadedGame loaded;
  if (!LoadCopy(name, game, loaded, progress, kind->needsHistory)) return 1;
  commands::Game g = loaded.Game();
  std::string error;
  const auto table = commands::BuildExport(g, *kind, options, error);
  // A table that cannot be built counts as a usage error, unlike a failed load or write, which
  // gives 1.
  if (!table) return Fail(name, error);
  const auto format =
      options.Value("format", "csv") == "json" ? commands::Format::Json : commands::Format::Csv;
  if (!WriteOutput(options.Value("output"), commands::FormattedText(*table, format)))
    return Fail(name, "cannot write " + options.Value("output", "the standard output"), 1);
  return 0;
}

int SiteCommand(std::vector<std::string>& args) {
  constexpr std::string_view name = "site";
  commands::Options options;
  if (auto e = commands::ParseOptions({args.begin() + 1, args.end()}, {{"game"}}, options))
    return Fail(name, *e);
  // Checked before the game folder, so a missing or second output folder is refused before
  // anything is loaded.
  if (options.positional.size() != 1) return Fail(name, "needs one output folder: site OUTDIR");
  const fs::path game = GameFolderOf(options.Value("game"));
  if (game.empty()) return kUsageError;
  commands::Progress progress(stderr, platform::IsTerminal(stderr));
  LoadedGame loaded;
  if (!LoadCopy(name, game, loaded, progress, true)) return 1;
  commands::Game g = loaded.Game();
  std::string error;
  // The working folder has not been changed, so a relative output folder still means the one the
  // user sees.
  if (!commands::WriteSite(g, platform::PathFromBytes(options.positional[0]), progress, error))
    return Fail(name, error, 1);
  return 0;
}

}  // namespace

const std::vector<CommandInfo>& Commands() {
  // Entries without a fourth text take their usage as the brief one; export gives a shorter one to
  // keep the overall help to a line. FindCommand and CommandHelp hand out pointers and views into
  // this table, so it must not change after it is built.
  static const std::vector<CommandInfo> commands = {
      {"ranklet", "[GAME]", "open the Ranklet on a game folder (the current folder by default)"},
      {"chronix", "[GAME]", "open the Chronix on a game folder (the current folder by default)"},
      {"export", "WHAT [--game GAME] [--format csv|json] [--output FILE] [OPTIONS]",
       "ratings, contenders, records, matches or titles as CSV or JSON", "WHAT [OPTIONS]"},
      {"site", "[--game GAME] OUTDIR", "write the promotion's history as a static website"},
  };
  return commands;
}

std::span<const HelpEntry> CommandHelp() {
  // Built once from the table: the entries view the usage texts kept beside them.
  static const std::vector<std::string> usages = [] {
    std::vector<std::string> out;
    for (const auto& c : Commands())
      out.push_back(std::string(c.name) + " " + std::string(c.brief));
    return out;
  }();
  static const std::vector<HelpEntry> entries = [] {
    std::vector<HelpEntry> out;
    // Both lists follow the table's order, so one index pairs a usage with its help. The usages
    // must be complete before this, as growing that vector later could leave the views dangling.
    for (std::size_t i = 0; i < Commands().size(); ++i)
      out.push_back({usages[i], Commands()[i].help});
    return out;
  }();
  return entries;
}

// An outcome not taken leaves args untouched, and main reads them as the host's words. A taken one
// with an exit code ends the program; one without it means that args now hold the host's form and
// the run goes on.
CommandOutcome RunCommand(std::vector<std::string>& args,
                          const std::vector<std::string*>& keptPaths) {
  if (args.empty()) return {};
  const CommandInfo* command = FindCommand(args[0]);
  if (!command) return {};
  if (WantsHelp(args)) {
    PrintUsage(*command);
    return {true, 0};
  }
  if (command->name == "export") return {true, ExportCommand(args)};
  if (command->name == "site") return {true, SiteCommand(args)};
  const int code = ToolCommand(command->name, args, keptPaths);
  if (code >= 0) return {true, code};
  return {true, std::nullopt};
}

}  // namespace kav::startup
