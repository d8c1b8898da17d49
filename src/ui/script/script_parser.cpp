// The script that drives the headless backend.
#include "ui/script/script_parser.h"

#include <charconv>

namespace kav::ui::script {
namespace {

// Turns the script text into a list of lines, each holding either a parsed action or an error
// message. ParseScript cuts the text into lines, drops blank and comment lines and hands the rest
// to ParseLine. That splits a line into tokens, looks up the first one in kGrammar and lets
// ReadArguments fill an Action from the others. A failure stays in the result of its own line, so
// parsing goes on with the next one.
struct Token {
  std::string text;
  // Keeps "5" and 5 apart: a quoted token is refused as a number, verb or answer word, and an
  // unquoted one is refused as a text.
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits one line into tokens; a quoted text may hold blanks and the escapes \" \\ \n \r \t.
std::optional<std::vector<Token>> Tokenize(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return tokens;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          token.text += c;
          continue;
        }
        // A backslash at the very end of the line leaves `closed` false, so the line is reported
        // as a text without its closing quote.
        if (i == line.size()) break;
        char e = line[i++];
        switch (e) {
          case '"':
            token.text += '"';
            break;
          case '\\':
            token.text += '\\';
            break;
          case 'n':
            token.text += '\n';
            break;
          case 'r':
            token.text += '\r';
            break;
          case 't':
            token.text += '\t';
            break;
          default:
            error = std::string("unknown escape \\") + e + " in a text";
            return std::nullopt;
        }
      }
      if (!closed) {
        error = "text without its closing quote";
        return std::nullopt;
      }
      if (i < line.size() && !IsBlank(line[i])) {
        error = "a blank must follow the closing quote of a text";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside a word; texts must be quoted as a whole";
          return std::nullopt;
        }
        token.text += line[i++];
      }
    }
    // An empty quoted text is kept as a token too, so settext 5 "" has its two arguments.
    tokens.push_back(std::move(token));
  }
}

// The whole token must be a decimal number that fits an int: -3 is read, while +3, 12x and
// 99999999999 give nothing.
std::optional<int> ToInt(const Token& token) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  int value = 0;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

struct Grammar {
  std::string_view word;
  Verb verb;
  std::string_view usage;
};

// The usage text completes the message "expected ...". A new verb needs a row here and a case in
// ReadArguments, which otherwise refuses it.
constexpr Grammar kGrammar[] = {
    {"click", Verb::Click, "click ID"},
    {"select", Verb::Select, "select ID N or select ID \"TEXT\""},
    {"dblclick", Verb::DoubleClick, "dblclick ID N or dblclick ID \"TEXT\""},
    {"settext", Verb::SetText, "settext ID \"TEXT\""},
    {"blur", Verb::Blur, "blur ID"},
    {"close", Verb::Close, "close"},
    {"answer", Verb::Answer, "answer yes|no|ok|cancel"},
    {"input", Verb::Input, "input \"TEXT\""},
    {"input-cancel", Verb::InputCancel, "input-cancel"},
    {"dump", Verb::Dump, "dump or dump ID"},
    {"wait", Verb::Wait, "wait MILLISECONDS"},
};

// Read in both directions: from word to answer in ReadArguments, from answer to word in
// AnswerWord.
constexpr struct {
  std::string_view word;
  Answer answer;
} kAnswers[] = {
    {"ok", Answer::Ok}, {"cancel", Answer::Cancel}, {"yes", Answer::Yes}, {"no", Answer::No}};

// Reads the arguments of a verb; false when they do not match its usage.
bool ReadArguments(Verb verb, const std::vector<Token>& args, Action& action) {
  // These helpers write into the action even when the line is refused later; ParseLine drops the
  // action in that case.
  auto id = [&](size_t k) {
    if (k >= args.size()) return false;
    action.id = ToInt(args[k]);
    return action.id.has_value();
  };
  auto text = [&](size_t k) {
    if (k >= args.size() || !args[k].quoted) return false;
    action.text = args[k].text;
    return true;
  };
  // The quotes decide: select 7 3 means item number 3, select 7 "3" the item whose text is 3.
  auto itemOrText = [&](size_t k) {
    if (k >= args.size()) return false;
    if (args[k].quoted) return text(k);
    action.index = ToInt(args[k]);
    return action.index.has_value();
  };
  switch (verb) {
    case Verb::Click:
    case Verb::Blur:
      return args.size() == 1 && id(0);
    case Verb::Select:
    case Verb::DoubleClick:
      return args.size() == 2 && id(0) && itemOrText(1);
    case Verb::SetText:
      return args.size() == 2 && id(0) && text(1);
    case Verb::Close:
    case Verb::InputCancel:
      return args.empty();
    case Verb::Answer:
      if (args.size() != 1 || args[0].quoted) return false;
      for (const auto& a : kAnswers) {
        if (args[0].text == a.word) {
          action.answer = a.answer;
          return true;
        }
      }
      return false;
    case Verb::Input:
      return args.size() == 1 && text(0);
    case Verb::Dump:
      // A bare dump leaves the id empty, which tells the user interface to dump the whole dialog.
      return args.empty() || (args.size() == 1 && id(0));
    case Verb::Wait:
      // itemOrText also accepts a quoted text, which leaves the index empty; the test of the index
      // refuses wait "100" before it is dereferenced. wait 0 passes, wait -1 does not.
      return args.size() == 1 && itemOrText(0) && action.index && *action.index >= 0;
  }
  return false;
}

ScriptLine ParseLine(int number, std::string_view line) {
  ScriptLine result;
  result.line = number;
  std::string error;
  auto tokens = Tokenize(line, error);
  if (!tokens) {
    result.error = error;
    return result;
  }
  // Needs at least one token; ParseScript guarantees it by skipping lines that hold only blanks.
  const Token& head = tokens->front();
  const Grammar* grammar = nullptr;
  for (const auto& g : kGrammar)
    if (!head.quoted && head.text == g.word) grammar = &g;
  if (!grammar) {
    result.error = "unknown action \"" + head.text + "\"";
    return result;
  }
  Action action;
  action.verb = grammar->verb;
  std::vector<Token> args(tokens->begin() + 1, tokens->end());
  if (!ReadArguments(grammar->verb, args, action)) {
    result.error = "expected " + std::string(grammar->usage);
    return result;
  }
  result.action = std::move(action);
  return result;
}

}  // namespace

std::vector<ScriptLine> ParseScript(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
  std::vector<ScriptLine> lines;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the numbers in messages match the
    // script text.
    ++number;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Must come before the blank test: an empty line ending in CR LF would otherwise be taken for
    // an unknown action.
    if (line.ends_with('\r')) line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    lines.push_back(ParseLine(number, line));
  }
  return lines;
}

std::string_view AnswerWord(Answer answer) {
  for (const auto& a : kAnswers)
    if (a.answer == answer) return a.word;
  return "ok";
}

}  // namespace kav::ui::script
