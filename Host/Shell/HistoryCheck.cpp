/*
 * Checks that the project's saved form and its undo history agree with the edits made since the
 * last check. Start empties the undo stack and records a baseline edit state: the saved project as
 * JSON with view-only members removed. Check then confirms that a save reloads to the same text
 * and that no undo step is still open. It undoes every step, compares the result with the
 * baseline, redoes them all and compares with the present. It returns a description of the first
 * failure, or an empty string; a passing check calls Start again, so each check covers only what
 * happened since the previous one.
 */
#include "Host/Shell/HistoryCheck.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "Host/Model/Project.h"
#include "Host/Model/ProjectFile.h"
#include "Host/Model/UndoStack.h"

namespace {

using json = nlohmann::ordered_json;

// Members the project file keeps that no undo step restores (the last: whether a transition's
// sample views show the real clips, a project property that only changes what is shown).
constexpr std::array<std::string_view, 4> kViewState = {"currentTime", "selection", "expansion",
                                                        "ECW.PJShowActualSourcesState"};

// Recurses through every object and array, so a view-state key is removed at any depth, not only
// at the top level.
void DropViewState(json& value) {
  if (value.is_object()) {
    for (const auto key : kViewState)
      value.erase(std::string(key));
    for (auto& [key, member] : value.items())
      DropViewState(member);
  } else if (value.is_array()) {
    for (auto& element : value)
      DropViewState(element);
  }
}

// Goes through the saved text so the comparison sees exactly what the project file keeps; dumping
// with an indent of 1 puts each member on its own line, which lets FirstDifference name a line.
std::string EditState(const Project& project) {
  json document = json::parse(ProjectFile::SaveToString(project));
  DropViewState(document);
  return document.dump(1);
}

// "at line N: <then> / <now>" for the first line that differs.
std::string FirstDifference(const std::string& then, const std::string& now) {
  // `line` counts from 1, and `start` is the offset where the current line begins, moved past each
  // newline so the whole differing line can be quoted.
  std::size_t line = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < then.size() && i < now.size(); ++i) {
    if (then[i] != now[i]) {
      const auto lineOf = [start](const std::string& text) {
        return text.substr(start, text.find('\n', start) - start);
      };
      return "line " + std::to_string(line) + " was '" + lineOf(then) + "', is '" + lineOf(now) +
             "'";
    }
    if (then[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  // Reached only when one text is a prefix of the other.
  return "one is longer (" + std::to_string(then.size()) + " and " + std::to_string(now.size()) +
         " characters)";
}

// Saving, loading and saving again must give identical text, so the round trip through the file
// format loses nothing.
std::string CheckReload(const Project& project) {
  const std::string saved = ProjectFile::SaveToString(project);
  const ProjectLoadResult reloaded = ProjectFile::LoadFromString(saved);
  if (!reloaded)
    return "the saved project does not load again: " + reloaded.error;
  const std::string again = ProjectFile::SaveToString(*reloaded.project);
  if (again != saved)
    return "the saved project loads back different: " + FirstDifference(saved, again);
  return {};
}

}  // namespace

void HistoryCheck::Start(ProjectRef project) {
  mProject = std::move(project);
  mProject->GetUndoStack().Clear();
  mBaseline = EditState(*mProject);
}

std::string HistoryCheck::Check() {
  if (mProject == nullptr)
    return "nothing to check: no project was given";
  const Project& project = *mProject;
  UndoStack& history = mProject->GetUndoStack();
  if (std::string error = CheckReload(project); !error.empty())
    return error;
  // A step still open here is reported as a failure before anything is undone.
  if (history.IsCompoundOpen())
    return "an undo step is still open between two user actions";
  // Kept so that the state after redoing every step can be compared with it.
  const std::string now = EditState(project);
  int steps = 0;
  // `steps` counts the undos that ran, so exactly that many redos follow.
  for (; history.CanUndo(); ++steps) {
    if (!history.Undo())
      return "undo " + std::to_string(steps + 1) + " was refused";
  }
  if (const std::string back = EditState(project); back != mBaseline) {
    return "undoing all " + std::to_string(steps) +
           " steps does not return to the last check: " + FirstDifference(mBaseline, back);
  }
  for (int redone = 0; redone < steps; ++redone) {
    if (!history.Redo())
      return "redo " + std::to_string(redone + 1) + " of " + std::to_string(steps) + " was refused";
  }
  if (const std::string forward = EditState(project); forward != now)
    return "redoing all " + std::to_string(steps) +
           " steps does not return to now: " + FirstDifference(now, forward);
  // Takes the present state as the new baseline and clears the history; a failed check returns
  // earlier and keeps the old baseline.
  Start(mProject);
  return {};
}
