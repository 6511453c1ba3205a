/*
 * Turns automation script text into a list of ScriptCommand values and stops at the first bad
 * line. Parse walks the text one physical line at a time and skips blank lines and lines starting
 * with '#'. It looks the first word up in the verb table and cuts off a trailing comment unless
 * that verb takes the rest of the line as free text. A LineParser then checks the remaining words
 * for that verb and fills the command's ids, numbers, steps, modifiers or text. Any message the
 * LineParser returns becomes a ScriptError carrying the line number, and no script is returned.
 * ParseFile reads a whole file and hands it to Parse.
 */
#include "Host/Shell/AutomationScript.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Host/Shell/HostTool.h"
#include "Host/Shell/WholeNumber.h"

namespace {

// Pairs a verb with how its argument is read: split into words with '#' comments cut off, or kept
// whole as free text.
struct VerbInfo {
  ScriptVerb verb;
  bool takesRestOfLine;  // the argument is free text, '#' included
};

// The table is a function-local static, built on the first call. std::less<> lets find() take the
// string_view verb name without building a std::string.
const std::map<std::string, VerbInfo, std::less<>>& VerbTable() {
  static const std::map<std::string, VerbInfo, std::less<>> table = {
      {"select", {ScriptVerb::kSelect, false}},
      {"select-none", {ScriptVerb::kSelectNone, false}},
      {"time", {ScriptVerb::kTime, false}},
      {"click", {ScriptVerb::kClick, false}},
      {"rclick", {ScriptVerb::kRightClick, false}},
      {"dblclick", {ScriptVerb::kDoubleClick, false}},
      {"drag", {ScriptVerb::kDrag, false}},
      {"move", {ScriptVerb::kMove, false}},
      {"wheel", {ScriptVerb::kWheel, false}},
      {"key", {ScriptVerb::kKey, false}},
      {"type", {ScriptVerb::kType, true}},
      {"command", {ScriptVerb::kCommand, false}},
      {"menu-answer", {ScriptVerb::kMenuAnswer, false}},
      {"input-answer", {ScriptVerb::kInputAnswer, true}},
      {"progress-answer", {ScriptVerb::kProgressAnswer, false}},
      {"resize", {ScriptVerb::kResize, false}},
      {"undo", {ScriptVerb::kUndo, false}},
      {"redo", {ScriptVerb::kRedo, false}},
      {"shot", {ScriptVerb::kShot, true}},
      {"dump", {ScriptVerb::kDump, true}},
      {"save", {ScriptVerb::kSave, true}},
      {"close", {ScriptVerb::kClose, false}},
      {"wait", {ScriptVerb::kWait, false}},
      {"memory", {ScriptVerb::kMemory, true}},
      {"tool", {ScriptVerb::kTool, false}},
      {"open", {ScriptVerb::kOpen, false}},
      {"reopen-panel", {ScriptVerb::kReopenPanel, false}},
      {"check", {ScriptVerb::kCheck, false}},
      {"press", {ScriptVerb::kPress, false}},
      {"release", {ScriptVerb::kRelease, false}},
      {"drop-effect", {ScriptVerb::kDropEffect, false}},
  };
  return table;
}

// Also strips '\r', so CRLF line endings leave nothing on the last word. An all-blank string gives
// an empty view. Example: " ab\r" gives first 1 and last 2, so the result is "ab".
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits on runs of spaces and tabs only. The words are views into s, so s must outlive them.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
      ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t')
      ++j;
    // False only for trailing blanks, so no empty word is ever pushed.
    if (j > i)
      words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

// Matches exact lowercase words only; "Shift" is rejected.
std::optional<std::uint32_t> ParseModifier(std::string_view word) {
  if (word == "shift")
    return kScriptShift;
  if (word == "ctrl")
    return kScriptCtrl;
  if (word == "alt")
    return kScriptAlt;
  return std::nullopt;
}

// Checks only the shape, not field ranges: digits with exactly three ':' or ';' separators pass,
// as in 01:00:00;12.
bool LooksLikeTimecode(std::string_view word) {
  int separators = 0;
  for (char c : word) {
    if (c == ':' || c == ';') {
      ++separators;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return separators == 3;
}

// Parses the arguments of one line; returns an error message, empty on success.
class LineParser {
 public:
  // Keeps a reference to the command it fills and views into the script text, so both must outlive
  // the parser. mArgs is owned and may be cut down by ParseDropEffect.
  LineParser(ScriptCommand& command, std::string_view verbName, std::vector<std::string_view> args)
      : mCommand(command), mVerbName(verbName), mArgs(std::move(args)) {}

  // Dispatches on the verb already stored in the command. restOfLine is read only by the free-text
  // and path verbs, and for them it still holds any '#'.
  std::string Parse(std::string_view restOfLine) {
    switch (mCommand.verb) {
      case ScriptVerb::kSelect:
      case ScriptVerb::kOpen:
        return ParseSelect();
      case ScriptVerb::kTool:
        return ParseTool();
      case ScriptVerb::kSelectNone:
      case ScriptVerb::kReopenPanel:
      case ScriptVerb::kUndo:
      case ScriptVerb::kRedo:
      case ScriptVerb::kClose:
      case ScriptVerb::kCheck:
        return ExpectNoArguments();
      case ScriptVerb::kTime:
        return ParseTime();
      case ScriptVerb::kClick:
      case ScriptVerb::kRightClick:
      case ScriptVerb::kDoubleClick:
      case ScriptVerb::kPress:
      case ScriptVerb::kRelease:
        return ParseIntegersThenModifiers(2, "X and Y", false);
      case ScriptVerb::kDrag:
        return ParseIntegersThenModifiers(4, "X1 Y1 X2 Y2", true);
      case ScriptVerb::kMove:
        return ParseExactIntegers(2, "X and Y");
      case ScriptVerb::kWheel:
        return ParseExactIntegers(1, "DY");
      case ScriptVerb::kWait:
        return ParseWait();
      case ScriptVerb::kResize:
        return ParseSize();
      case ScriptVerb::kKey:
        return ParseKey();
      case ScriptVerb::kCommand:
        return ParseSingleWord();
      case ScriptVerb::kMenuAnswer:
        return ParseMenuAnswer();
      case ScriptVerb::kProgressAnswer:
        return ParseProgressAnswer();
      case ScriptVerb::kType:
      case ScriptVerb::kInputAnswer:
        // An empty rest is accepted here and gives empty text, unlike the path verbs.
        mCommand.text = std::string(restOfLine);
        return {};
      case ScriptVerb::kShot:
      case ScriptVerb::kDump:
      case ScriptVerb::kSave:
      case ScriptVerb::kMemory:
        return ParsePath(restOfLine);
      case ScriptVerb::kDropEffect:
        return ParseDropEffect();
    }
    // Reached only for a verb value that no case covers.
    return "unknown verb";
  }

 private:
  // Builds messages such as "click needs X and Y".
  std::string Needs(std::string_view what) const {
    return std::string(mVerbName) + " needs " + std::string(what);
  }

  std::string ExpectNoArguments() const {
    return mArgs.empty() ? std::string() : std::string(mVerbName) + " takes no arguments";
  }

  // The error for an unknown name lists every name in kHostToolNames, separated by commas.
  std::string ParseTool() {
    if (mArgs.size() != 1)
      return Needs("one tool name");
    if (!HostToolFromName(mArgs[0])) {
      std::string names;
      for (const auto& entry : kHostToolNames)
        names += (names.empty() ? "" : ", ") + std::string(entry.first);
      return "'" + std::string(mArgs[0]) + "' is not a tool (" + names + ")";
    }
    mCommand.text = std::string(mArgs[0]);
    return {};
  }

  // Each word must be a whole number of 0 or more. Duplicates are kept in the order given.
  std::string ParseSelect() {
    if (mArgs.empty()) {
      return mCommand.verb == ScriptVerb::kOpen
                 ? Needs("at least one track-item id")
                 : Needs("at least one track-item id (or use select-none)");
    }
    for (auto word : mArgs) {
      auto id = ParseWholeNumber<std::int64_t>(word);
      if (!id || *id < 0)
        return "'" + std::string(word) + "' is not a track-item id";
      mCommand.ids.push_back(*id);
    }
    return {};
  }

  // The word is stored as written; it is checked only for being either a whole number or
  // timecode-shaped.
  std::string ParseTime() {
    if (mArgs.size() != 1)
      return Needs("one time: ticks or hh:mm:ss:ff");
    const auto word = mArgs[0];
    if (!ParseWholeNumber<std::int64_t>(word) && !LooksLikeTimecode(word)) {
      return "'" + std::string(word) + "' is neither a tick count nor a timecode hh:mm:ss:ff";
    }
    mCommand.text = std::string(word);
    return {};
  }

  // Milliseconds, 0 to a minute: a longer wait is surely a mistake in a script.
  std::string ParseWait() {
    // The wait verb has pushed nothing else, so front() is the parsed MS value.
    if (std::string error = ParseExactIntegers(1, "MS"); !error.empty())
      return error;
    if (mCommand.numbers.front() < 0 || mCommand.numbers.front() > 60000)
      return std::string(mVerbName) + " needs MS from 0 to 60000";
    return {};
  }

  // "finish", or "stop N": press Stop once N steps are done.
  std::string ParseProgressAnswer() {
    // "finish" leaves numbers empty.
    if (mArgs.size() == 1 && mArgs[0] == "finish")
      return {};
    if (mArgs.size() == 2 && mArgs[0] == "stop") {
      // N = 0 is accepted.
      const auto steps = ParseWholeNumber<int>(mArgs[1]);
      if (!steps || *steps < 0)
        return Needs("'finish' or 'stop N' with N a whole number");
      mCommand.numbers.push_back(*steps);
      return {};
    }
    return Needs("'finish' or 'stop N'");
  }

  // MATCHNAME X Y; a match name may hold spaces, so X and Y are the last two words.
  std::string ParseDropEffect() {
    if (mArgs.size() < 3)
      return Needs("an effect's match name, X and Y");
    // Example "My Effect 10 20": the first three words form the name and "10" and "20" stay. Runs
    // of blanks inside a name become single spaces, because SplitWords dropped them.
    const std::vector<std::string_view> name(mArgs.begin(), mArgs.end() - 2);
    mArgs.erase(mArgs.begin(), mArgs.end() - 2);
    for (std::string_view word : name)
      mCommand.text += (mCommand.text.empty() ? "" : " ") + std::string(word);
    // Exactly two words remain after the erase, so this can fail only on a non-integer.
    return ParseExactIntegers(2, "an effect's match name, X and Y");
  }

  // Rejects both missing and extra words, which ParseIntegers alone would allow.
  std::string ParseExactIntegers(std::size_t count, std::string_view what) {
    if (mArgs.size() != count)
      return Needs(what);
    return ParseIntegers(count, what);
  }

  // Appends the first count words to numbers in order. Any later words are left for the caller.
  std::string ParseIntegers(std::size_t count, std::string_view what) {
    if (mArgs.size() < count)
      return Needs(what);
    for (std::size_t i = 0; i < count; ++i) {
      auto value = ParseWholeNumber<int>(mArgs[i]);
      if (!value)
        return "'" + std::string(mArgs[i]) + "' is not an integer (" + Needs(what) + ")";
      mCommand.numbers.push_back(*value);
    }
    return {};
  }

  // Example "drag 0 0 100 50 steps 20 shift" gives numbers {0,0,100,50}, steps 20 and the shift
  // bit. For the click-like verbs "steps" is not allowed and fails as "not a modifier". Repeated
  // modifiers are OR'd in, and a later steps value replaces an earlier one.
  std::string ParseIntegersThenModifiers(std::size_t count, std::string_view what,
                                         bool allowSteps) {
    if (auto error = ParseIntegers(count, what); !error.empty())
      return error;
    for (std::size_t i = count; i < mArgs.size(); ++i) {
      if (allowSteps && mArgs[i] == "steps") {
        // "steps" as the last word has no count to read.
        if (i + 1 >= mArgs.size())
          return "steps needs a count";
        // The pre-increment consumes the count word, so the loop does not read it as a modifier.
        auto steps = ParseWholeNumber<int>(mArgs[++i]);
        if (!steps || *steps < 1 || *steps > 10000)
          return "steps must be between 1 and 10000";
        mCommand.steps = *steps;
        continue;
      }
      auto modifier = ParseModifier(mArgs[i]);
      if (!modifier) {
        return "'" + std::string(mArgs[i]) + "' is not a modifier (shift, ctrl or alt)";
      }
      mCommand.modifiers |= *modifier;
    }
    return {};
  }

  std::string ParseSize() {
    if (auto error = ParseExactIntegers(2, "W and H"); !error.empty())
      return error;
    // Both sides must lie from 1 to 16384; 0 or 16385 fails.
    if (mCommand.numbers[0] < 1 || mCommand.numbers[1] < 1 || mCommand.numbers[0] > 16384 ||
        mCommand.numbers[1] > 16384) {
      return "resize needs a size between 1 and 16384 pixels";
    }
    return {};
  }

  // The key name is the first word, taken unchecked; every later word must be a modifier.
  std::string ParseKey() {
    if (mArgs.empty())
      return Needs("a key name");
    mCommand.text = std::string(mArgs[0]);
    for (std::size_t i = 1; i < mArgs.size(); ++i) {
      auto modifier = ParseModifier(mArgs[i]);
      if (!modifier) {
        return "'" + std::string(mArgs[i]) + "' is not a modifier (shift, ctrl or alt)";
      }
      mCommand.modifiers |= *modifier;
    }
    return {};
  }

  std::string ParseSingleWord() {
    if (mArgs.size() != 1)
      return Needs("one argument");
    mCommand.text = std::string(mArgs[0]);
    return {};
  }

  // An id, a name, "none", or "pick N": the popup's N-th enabled command, counting round.
  std::string ParseMenuAnswer() {
    if (mArgs.size() == 2 && mArgs[0] == "pick") {
      const auto index = ParseWholeNumber<int>(mArgs[1]);
      if (!index || *index < 0)
        return "pick needs an index from 0 up, not '" + std::string(mArgs[1]) + "'";
      mCommand.text = "pick";
      mCommand.numbers.push_back(*index);
      return {};
    }
    // A lone "pick" gets its own message rather than being stored as a command named pick.
    if (mArgs.size() == 1 && mArgs[0] == "pick")
      return "pick needs an index from 0 up";
    // Any other single word, such as "none", an id or a name, is stored as text. Two words that
    // are not "pick N" fail.
    return ParseSingleWord();
  }

  // The rest of the line is kept whole, spaces and '#' included.
  std::string ParsePath(std::string_view restOfLine) {
    if (restOfLine.empty())
      return Needs("a file name");
    mCommand.text = std::string(restOfLine);
    return {};
  }

  ScriptCommand& mCommand;
  std::string_view mVerbName;
  std::vector<std::string_view> mArgs;
};

}  // namespace

std::string ScriptError::Describe() const {
  return "line " + std::to_string(line) + ": " + message;
}

// lineNumber counts every physical line, blanks and comments included, so errors match what an
// editor shows. Empty text breaks on the first pass and gives a script with no commands.
AutomationScript::ParseResult AutomationScript::Parse(std::string_view text) {
  AutomationScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    // find returns npos when no newline is left, and min clamps that to the text's end, so the
    // last line runs to the end.
    const auto end = std::min(text.find('\n', start), text.size());
    const auto rawLine = text.substr(start, end - start);
    // start can pass the end here; the breaks taken when end reaches text.size() stop the loop
    // first. Text ending in '\n' runs one more empty line, which then breaks.
    start = end + 1;
    ++lineNumber;

    const auto line = Trim(rawLine);
    // A line counts as a comment when '#' is its first character after trimming.
    if (line.empty() || line.front() == '#') {
      if (end == text.size())
        break;
      continue;
    }
    const auto verbEnd = line.find_first_of(" \t");
    const auto verbName = line.substr(0, verbEnd);
    // A verb with nothing after it gets an empty rest.
    const auto rest =
        verbEnd == std::string_view::npos ? std::string_view{} : Trim(line.substr(verbEnd));
    const auto& table = VerbTable();
    // The lookup is case-sensitive.
    const auto found = table.find(verbName);
    if (found == table.end()) {
      return ScriptError{lineNumber, "unknown verb '" + std::string(verbName) + "'"};
    }
    ScriptCommand command;
    command.verb = found->second.verb;
    command.line = lineNumber;
    // Free-text verbs keep '#'; the others allow a trailing comment.
    auto arguments = rest;
    if (!found->second.takesRestOfLine) {
      // Example "click 10 20 # ok" gives "10 20". With no '#', find gives npos and substr keeps
      // everything.
      arguments = Trim(arguments.substr(0, arguments.find('#')));
    }
    LineParser parser(command, verbName, SplitWords(arguments));
    if (auto error = parser.Parse(arguments); !error.empty()) {
      return ScriptError{lineNumber, error};
    }
    // Only fully parsed commands are appended. On an error the commands gathered so far are
    // dropped along with the script.
    script.mCommands.push_back(std::move(command));
    if (end == text.size())
      break;
  }
  return script;
}

AutomationScript::ParseResult AutomationScript::ParseFile(const std::string& path) {
  // Binary mode keeps '\r' characters, which Trim then removes from each line.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return ScriptError{0, "cannot open script '" + path + "'"};
  std::ostringstream content;
  content << in.rdbuf();
  return Parse(content.str());
}
