/*
 * Runs an automation script one line at a time against a live application and reports how it
 * ended. Run hands each command to Execute, which dispatches to a Run* helper; every helper
 * returns empty text on success or the reason it failed. After each line, Settle delivers posted
 * messages and repaints, and CheckPopups matches the popup menus that appeared against the menu
 * answers queued earlier. The constructor installs scripted responders for menus, input boxes and
 * progress dialogs, so answers queued by the script are used when the application asks. The
 * destructor puts back the responders that were there before. Written files go under the output
 * folder through ResolvePath and are listed in the result in order.
 */
#include "Host/Shell/ScriptRunner.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/Application.h"
#include "Host/Shell/EffectBrowserDragItem.h"
#include "Host/Shell/HostTool.h"
#include "Host/Shell/ProjectDocument.h"
#include "Host/Shell/ScriptInputRoute.h"
#include "Host/Shell/StateDumpWriter.h"
#include "Host/Shell/WholeNumber.h"
#include "Host/Shell/WorkspaceFrame.h"
#include "Host/Toolkit/DropEffect.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/RepeatTimer.h"
#include "Host/Toolkit/ScriptedInputBox.h"
#include "Host/Toolkit/ScriptedMenuTracker.h"
#include "Host/Toolkit/ScriptedProgressDialog.h"
#include "Host/Toolkit/ShortcutManager.h"
#include "Host/Toolkit/TabView.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

// Searches the whole menu tree, submenus at any depth included, for an entry of command kind with
// this id that is also enabled. A matching entry that is disabled does not count, and every
// entry's submenu is searched whatever the entry's own kind.
bool IsEnabledCommandOf(const std::vector<PopupMenuEntry>& entries, CommandID command) {
  for (const auto& entry : entries) {
    if (entry.kind == MenuItem::Kind::kCommand && entry.command == command && entry.enabled)
      return true;
    if (IsEnabledCommandOf(entry.submenu, command))
      return true;
  }
  return false;
}

std::string LineText(int line) {
  return "line " + std::to_string(line) + ": ";
}

}  // namespace

// A line of 0 means the failure belongs to no single line, so only the message is shown.
std::string ScriptRunResult::Describe() const {
  return line > 0 ? LineText(line) + message : message;
}

ScriptRunner::ScriptRunner(Application& application, ScriptInputRoute& input, std::string outDir)
    : mApplication(application),
      mInput(input),
      mOutDir(std::move(outDir)),
      mMenus(std::make_shared<ScriptedMenuTracker>()),
      mInputBoxes(std::make_shared<ScriptedInputBox>()),
      mProgressDialogs(std::make_shared<ScriptedProgressDialog>()) {
  // Each setter returns the responder it replaces. That one is kept so the destructor can restore
  // it.
  mPreviousMenus = SetMenuTracker(mMenus);
  mPreviousInputBoxes = InputBox::SetResponder(mInputBoxes);
  mPreviousProgressDialogs = ProgressDialog::SetResponder(mProgressDialogs);
}

ScriptRunner::~ScriptRunner() {
  // Puts back the same three responders the constructor replaced, so the application's own menus
  // and dialogs answer again once the runner is gone.
  SetMenuTracker(std::move(mPreviousMenus));
  InputBox::SetResponder(std::move(mPreviousInputBoxes));
  ProgressDialog::SetResponder(std::move(mPreviousProgressDialogs));
}

void ScriptRunner::SetProjectSaver(ProjectSaver saver) {
  mProjectSaver = std::move(saver);
}

void ScriptRunner::SetShotSource(std::function<Image()> source) {
  mShotSource = std::move(source);
}

// An absolute name, or an empty output folder, leaves the name as it stands. With outDir "out",
// the name "shots/a.png" becomes "out/shots/a.png", while "/tmp/a.png" stays unchanged.
std::string ScriptRunner::ResolvePath(const std::string& name) const {
  const std::filesystem::path path(name);
  if (path.is_absolute() || mOutDir.empty())
    return path.string();
  return (std::filesystem::path(mOutDir) / path).string();
}

ScriptRunResult ScriptRunner::Run(const AutomationScript& script) {
  ScriptRunResult result;
  const auto& commands = script.Commands();
  // Scanning ahead for any check line lets the history check record from the project's state
  // before the first line runs, not from the first check.
  const bool checks = std::any_of(commands.begin(), commands.end(), [](const ScriptCommand& c) {
    return c.verb == ScriptVerb::kCheck;
  });
  if (checks && mApplication.GetProject() != nullptr)
    mHistoryCheck.Start(mApplication.GetProject());
  for (const ScriptCommand& command : script.Commands()) {
    std::string error;
    try {
      // Settling right after the command lets its posted work and repaints finish before popups
      // are checked and before the next line sees the application.
      error = Execute(command, result);
      Settle();
    } catch (const std::exception& exception) {
      // An exception from any command, including std::out_of_range from a missing number, becomes
      // a failure of that line instead of ending the program.
      error = std::string("failed unexpectedly: ") + exception.what();
    }
    // Popups are checked only when the command itself succeeded. A command's own error takes
    // precedence and stops the run.
    if (error.empty())
      error = CheckPopups(command.line, result);
    if (!error.empty()) {
      result.ok = false;
      result.line = command.line;
      result.message = std::move(error);
      return result;
    }
    if (result.closed) {
      // Comparing addresses tells whether the closing line was the script's last one; only a close
      // with lines still after it earns the warning.
      if (&command != &script.Commands().back()) {
        result.warnings.push_back(LineText(command.line) +
                                  "the project was closed: the lines after it did not run");
      }
      break;
    }
  }
  // Answers left in any queue are warnings, not failures. For example, two menu-answer lines
  // followed by a single popup leave "1 menu answer(s) were never used".
  if (!mPendingMenuAnswers.empty()) {
    result.warnings.push_back(std::to_string(mPendingMenuAnswers.size()) +
                              " menu answer(s) were never used: no popup menu asked");
  }
  if (mInputBoxes->PendingAnswers() > 0) {
    result.warnings.push_back(std::to_string(mInputBoxes->PendingAnswers()) +
                              " input answer(s) were never used: no input box asked");
  }
  if (mProgressDialogs->PendingAnswers() > 0) {
    result.warnings.push_back(std::to_string(mProgressDialogs->PendingAnswers()) +
                              " progress answer(s) were never used: no progress dialog opened");
  }
  return result;
}

std::string ScriptRunner::Execute(const ScriptCommand& command, ScriptRunResult& result) {
  // Every case returns. Verbs that read numbers with at() throw when the line has too few, and Run
  // reports that as "failed unexpectedly".
  switch (command.verb) {
    case ScriptVerb::kSelect:
      return RunSelect(command);
    case ScriptVerb::kSelectNone:
      // Clearing a selection needs an active sequence; without one it is an error rather than a
      // silent no-op.
      if (mApplication.GetActiveSequence() == nullptr)
        return "there is no active sequence to select in";
      mApplication.ClearSelection();
      return {};
    case ScriptVerb::kTime:
      return RunTime(command);
    case ScriptVerb::kClick:
    case ScriptVerb::kRightClick:
    case ScriptVerb::kDoubleClick:
    case ScriptVerb::kDrag:
    case ScriptVerb::kMove:
    case ScriptVerb::kWheel:
    case ScriptVerb::kPress:
    case ScriptVerb::kRelease:
      return RunPointer(command);
    case ScriptVerb::kKey:
      return RunKey(command);
    case ScriptVerb::kType:
      // An empty type line is rejected here instead of sending no text.
      if (command.text.empty())
        return "type needs some text";
      mInput.Text(command.text);
      return {};
    case ScriptVerb::kCommand:
      return RunCommand(command, result);
    case ScriptVerb::kMenuAnswer:
      return RunMenuAnswer(command);
    case ScriptVerb::kInputAnswer:
      // Input answers queue up and are consumed by input boxes in the order they open. CheckPopups
      // does not compare them with anything.
      mInputBoxes->PushAnswer(command.text);
      return {};
    case ScriptVerb::kProgressAnswer:
      // A progress-answer line without a number queues an empty answer; otherwise its first number
      // is queued.
      mProgressDialogs->PushAnswer(command.numbers.empty()
                                       ? std::nullopt
                                       : std::optional<std::size_t>(command.numbers.front()));
      return {};
    case ScriptVerb::kResize:
      mInput.Resize({command.numbers.at(0), command.numbers.at(1)});
      return {};
    case ScriptVerb::kUndo:
      return RunUndoRedo(true);
    case ScriptVerb::kRedo:
      return RunUndoRedo(false);
    case ScriptVerb::kShot:
      return RunShot(command, result);
    case ScriptVerb::kDump:
      return RunDump(command, result);
    case ScriptVerb::kSave:
      return RunSave(command, result);
    case ScriptVerb::kClose:
      return RunClose(command, result);
    case ScriptVerb::kWait:
      // The first number is the wait in milliseconds.
      RunWait(command.numbers.front());
      return {};
    case ScriptVerb::kMemory:
      return RunMemory(command, result);
    case ScriptVerb::kTool:
      mApplication.SelectTool(*HostToolFromName(command.text));
      return {};
    case ScriptVerb::kOpen:
      return RunOpen(command);
    case ScriptVerb::kReopenPanel:
      return RunReopenPanel();
    case ScriptVerb::kCheck:
      return RunCheck();
    case ScriptVerb::kDropEffect:
      return RunDropEffect(command);
  }
  // Reachable only with a verb value outside the cases above, since each case returns.
  return "unknown verb";
}

// Fails when no effect has that match name, or when a drag is already under way. No button press
// is sent: the drag is started on the host directly, and only the move and the left release go
// through the input route, so the view under the point receives the drop.
std::string ScriptRunner::RunDropEffect(const ScriptCommand& command) {
  const ComponentRef effect = EffectCatalogue::Standard().Create(command.text);
  if (!effect) {
    return "there is no effect with the match name '" + command.text + "'";
  }
  ViewHost& host = mApplication.GetViewHost();
  if (host.IsDragging()) {
    return "a drag is already running";
  }
  const Point point = ToWindow(command.numbers.at(0), command.numbers.at(1));
  host.StartDrag(EffectBrowserDragItem::Create({effect}), kDropEffectCopy, {});
  mInput.MouseMove(point, 0);
  mInput.MouseUp(MouseButton::kLeft, point, 0);
  return {};
}

std::string ScriptRunner::RunSelect(const ScriptCommand& command) {
  std::string error;
  // SelectTrackItems fills in the error text when it refuses.
  if (!mApplication.SelectTrackItems(command.ids, &error))
    return error;
  return {};
}

std::string ScriptRunner::RunOpen(const ScriptCommand& command) {
  // A double-click in the timeline: the first click selects, the second opens.
  std::string error;
  // The selection must succeed first. The same ids, in script order, are then looked up in the
  // active sequence and opened together.
  if (!mApplication.SelectTrackItems(command.ids, &error))
    return error;
  const SequenceRef sequence = mApplication.GetActiveSequence();
  std::vector<TrackItemRef> items;
  for (const ObjectID id : command.ids)
    items.push_back(sequence->FindTrackItem(id));
  mApplication.OpenTrackItemSelection(std::move(items));
  return {};
}

std::string ScriptRunner::RunReopenPanel() {
  // The front tab's handler id is copied into a string before closing, so it stays usable to open
  // a fresh panel of the same kind after the old one is gone.
  const TabView* front = mApplication.GetWorkspaceFrame().GetFrontTab();
  if (front == nullptr)
    return "there is no panel to close and reopen";
  const std::string handler = front->GetHandlerID();
  if (!mApplication.CloseTab(handler))
    return "the panel '" + handler + "' refused to close";
  if (mApplication.OpenTab(handler) == nullptr)
    return "the panel '" + handler + "' did not open again";
  return {};
}

std::string ScriptRunner::RunTime(const ScriptCommand& command) {
  const SequenceRef sequence = mApplication.GetActiveSequence();
  if (sequence == nullptr)
    return "there is no active sequence to move the edit line of";
  TickTime time = 0;
  // A whole number is taken as ticks. Any other text is parsed as a timecode of the sequence's
  // video time display. A negative time from either form is rejected below.
  if (const auto ticks = ParseWholeNumber<std::int64_t>(command.text)) {
    time = *ticks;
  } else {
    const FrameRate& display = sequence->GetVideoTimeDisplay();
    const TimecodeParseResult parsed = display.ParseTimecode(command.text);
    if (!parsed.Ok())
      return "'" + command.text + "' is not a timecode of this sequence: " + parsed.message;
    time = *parsed.time;
  }
  if (time < 0)
    return "time must not be negative";
  mApplication.SetEditTime(time);
  return {};
}

Point ScriptRunner::ToWindow(int x, int y) const {
  WorkspaceFrame& frame = mApplication.GetWorkspaceFrame();
  // Script coordinates are relative to the front tab. Without one, they are relative to the tab
  // area's top-left; for example, a tab area at (0, 30) maps (10, 20) to (10, 50).
  if (const TabView* tab = frame.GetFrontTab())
    return tab->LocalToWindow(Point{x, y});
  return frame.GetTabArea().TopLeft() + Point{x, y};
}

std::string ScriptRunner::RunPointer(const ScriptCommand& command) {
  // Every pointer action that names a point moves there first, so hover state is up to date before
  // any button changes.
  const KeyModifiers modifiers = command.modifiers;
  const auto& n = command.numbers;
  switch (command.verb) {
    case ScriptVerb::kClick:
    case ScriptVerb::kRightClick: {
      const Point point = ToWindow(n.at(0), n.at(1));
      const MouseButton button =
          command.verb == ScriptVerb::kClick ? MouseButton::kLeft : MouseButton::kRight;
      mInput.MouseMove(point, modifiers);
      mInput.MouseDown(button, point, modifiers, 1);
      mInput.MouseUp(button, point, modifiers);
      return {};
    }
    case ScriptVerb::kDoubleClick: {
      const Point point = ToWindow(n.at(0), n.at(1));
      mInput.MouseMove(point, modifiers);
      // A double click is two press-release pairs; the second press carries click count 2.
      mInput.MouseDown(MouseButton::kLeft, point, modifiers, 1);
      mInput.MouseUp(MouseButton::kLeft, point, modifiers);
      mInput.MouseDown(MouseButton::kLeft, point, modifiers, 2);
      mInput.MouseUp(MouseButton::kLeft, point, modifiers);
      return {};
    }
    case ScriptVerb::kDrag: {
      const Point from = ToWindow(n.at(0), n.at(1));
      const Point to = ToWindow(n.at(2), n.at(3));
      mInput.MouseMove(from, modifiers);
      mInput.MouseDown(MouseButton::kLeft, from, modifiers, 1);
      // The drag moves in `steps` equal parts, rounded by integer division. From (0, 0) to (10, 0)
      // in 3 steps, the moves go to 3, 6 and 10, so the last move always lands exactly on the
      // target. A steps value below 1 acts as a single move.
      const int steps = std::max(1, command.steps);
      for (int i = 1; i <= steps; ++i) {
        const Point step{from.x + (to.x - from.x) * i / steps,
                         from.y + (to.y - from.y) * i / steps};
        mInput.MouseMove(step, modifiers);
      }
      mInput.MouseUp(MouseButton::kLeft, to, modifiers);
      return {};
    }
    case ScriptVerb::kMove:
      mInput.MouseMove(ToWindow(n.at(0), n.at(1)), modifiers);
      return {};
    // No release is sent, so later move lines drag until a release line comes.
    case ScriptVerb::kPress: {
      // The button stays down: moves drag until a release (a shot can show the drag).
      const Point point = ToWindow(n.at(0), n.at(1));
      mInput.MouseMove(point, modifiers);
      mInput.MouseDown(MouseButton::kLeft, point, modifiers, 1);
      return {};
    }
    case ScriptVerb::kRelease: {
      const Point point = ToWindow(n.at(0), n.at(1));
      mInput.MouseMove(point, modifiers);
      mInput.MouseUp(MouseButton::kLeft, point, modifiers);
      return {};
    }
    case ScriptVerb::kWheel: {
      // The wheel turns at the host's last known mouse point, not at a script point; the line's
      // first number is the wheel amount.
      const std::optional<Point> point = mApplication.GetViewHost().GetMousePoint();
      if (!point)
        return "wheel turns under the pointer, which is not in the panel yet: move X Y first";
      mInput.Wheel(*point, n.at(0), modifiers);
      return {};
    }
    default:
      return "not a pointer verb";
  }
}

std::string ScriptRunner::RunKey(const ScriptCommand& command) {
  const std::optional<KeyCode> key = KeyCodeFromName(command.text);
  if (!key)
    return "unknown key name '" + command.text + "'";
  mInput.Key(*key, command.modifiers);
  return {};
}

std::optional<CommandID> ScriptRunner::LookUpCommand(const std::string& text,
                                                     std::string& error) const {
  // A whole number is a command id and must lie between 1 and CommandID's maximum; "0" or a
  // negative number is rejected. Any other text is looked up as a command name in the shortcut
  // manager. `error` is set only on failure.
  if (const auto number = ParseWholeNumber<std::int64_t>(text)) {
    if (*number <= 0 || *number > std::numeric_limits<CommandID>::max()) {
      error = "'" + text + "' is not a command id";
      return std::nullopt;
    }
    return static_cast<CommandID>(*number);
  }
  const auto id = mApplication.GetViewHost().GetShortcutManager().FindCommandID(text);
  if (!id)
    error = "unknown command name '" + text + "'";
  return id;
}

std::string ScriptRunner::RunCommand(const ScriptCommand& command, ScriptRunResult& result) {
  std::string error;
  const std::optional<CommandID> id = LookUpCommand(command.text, error);
  if (!id)
    return error;
  // As from a menu or a shortcut: a disabled command is not sent.
  if (!mApplication.GetCommandStatus(*id).enabled) {
    result.warnings.push_back(LineText(command.line) + "command " + command.text +
                              " is disabled here; it was not sent");
    return {};
  }
  if (!mApplication.DoCommand(*id)) {
    result.warnings.push_back(LineText(command.line) + "command " + command.text +
                              " was not handled");
  }
  return {};
}

std::string ScriptRunner::RunMenuAnswer(const ScriptCommand& command) {
  // "pick N" queues N for the tracker, and the mirror records an empty answer so CheckPopups does
  // not check it. "pick" with any other count of numbers falls through and is looked up as a
  // command name.
  if (command.text == "pick" && command.numbers.size() == 1) {
    mMenus->PushPick(command.numbers.front());
    mPendingMenuAnswers.push_back(std::nullopt);  // whatever it picks is enabled
    return {};
  }
  std::optional<CommandID> answer;
  // "none" queues an empty answer. Any other text must name a command. The tracker and the mirror
  // each get one entry per line, which keeps their queues in step.
  if (command.text != "none") {
    std::string error;
    answer = LookUpCommand(command.text, error);
    if (!answer)
      return error;
  }
  mMenus->PushAnswer(answer);
  mPendingMenuAnswers.push_back(answer);
  return {};
}

std::string ScriptRunner::CheckPopups(int line, ScriptRunResult& result) {
  std::string error;
  // Each popup shown since the last call takes the oldest pending answer. When none is left, the
  // popup was dismissed and only a warning is given. An answer naming a command that is not
  // enabled in that popup becomes the error; only the first such error is kept, but every later
  // popup still takes its answer.
  for (const PopupMenuRequest& request : mMenus->GetRequests()) {
    if (mPendingMenuAnswers.empty()) {
      result.warnings.push_back(LineText(line) + "popup menu '" + request.menuName +
                                "' was dismissed: no menu-answer was given");
      continue;
    }
    const std::optional<CommandID> answer = mPendingMenuAnswers.front();
    mPendingMenuAnswers.pop_front();
    if (answer && !IsEnabledCommandOf(request.entries, *answer) && error.empty()) {
      error = "popup menu '" + request.menuName + "' has no enabled command " +
              std::to_string(*answer) + "; the menu was dismissed";
    }
  }
  // Every popup and input box is accounted for: a long script keeps no record of them.
  mMenus->ForgetRequests();
  mInputBoxes->ForgetRequests();
  return error;
}

std::string ScriptRunner::RunUndoRedo(bool undo) {
  UndoStack* stack = mApplication.GetUndoStack();
  if (stack == nullptr)
    return "no project is open";
  // CanUndo and CanRedo are checked first, so an empty history and a refused step give different
  // messages.
  if (undo ? !stack->CanUndo() : !stack->CanRedo())
    return undo ? "nothing to undo" : "nothing to redo";
  if (!(undo ? stack->Undo() : stack->Redo()))
    return undo ? "the undo was refused" : "the redo was refused";
  return {};
}

std::string ScriptRunner::RunShot(const ScriptCommand& command, ScriptRunResult& result) {
  const std::filesystem::path name(command.text);
  // Only the exact extensions ".png" and ".PNG" are accepted, so "a.Png" is rejected.
  if (name.extension() != ".png" && name.extension() != ".PNG")
    return "shot writes PNG files: '" + command.text + "' does not end in .png";
  const std::string path = ResolvePath(command.text);
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // Errors from making the folder are ignored here. If the folder is still missing, SavePNG fails
  // and reports it.
  if (!parent.empty())
    std::filesystem::create_directories(parent, ec);
  Image image;
  if (mShotSource) {
    image = mShotSource();
  } else {
    ViewHost& host = mApplication.GetViewHost();
    // Invalidating everything makes the render repaint the whole workspace, not only the dirty
    // part, before the image is taken.
    host.InvalidateAll();
    host.Render();
    image = host.GetImage().Clone();
  }
  if (image.IsEmpty())
    return "there is nothing to take a shot of";
  std::string error;
  if (!image.SavePNG(path, &error))
    return "cannot write '" + path + "': " + error;
  result.written.push_back(path);
  return {};
}

std::string ScriptRunner::RunDump(const ScriptCommand& command, ScriptRunResult& result) {
  const std::string path = ResolvePath(command.text);
  // The dump is built as text by StateDumpWriter and written through WriteFile, which also makes
  // missing folders.
  if (auto error = WriteFile(path, StateDumpWriter::Write(mApplication)); !error.empty())
    return error;
  result.written.push_back(path);
  return {};
}

std::string ScriptRunner::RunSave(const ScriptCommand& command, ScriptRunResult& result) {
  // Without a saver the line fails and nothing is written.
  if (!mProjectSaver) {
    return "saving is not available yet: this build cannot write project files ('" + command.text +
           "' was not written)";
  }
  const ProjectRef& project = mApplication.GetProject();
  if (project == nullptr)
    return "no project is open";
  const std::string path = ResolvePath(command.text);
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty())
    std::filesystem::create_directories(parent, ec);
  std::string error;
  // A saver that fails without explaining why is reported as "unknown error".
  if (!mProjectSaver(*project, path, &error))
    return "cannot save '" + path + "': " + (error.empty() ? "unknown error" : error);
  result.written.push_back(path);
  return {};
}

std::string ScriptRunner::RunCheck() {
  // Any recorded debug assertion fails the check, even without an open project; only the first
  // recorded one is reported.
  if (const auto& assertions = RecordedDebugAssertions(); !assertions.empty()) {
    const DebugAssertionRecord& first = assertions.front();
    return "a debug assertion fired: " + first.message + " (" + first.condition + ") in " +
           first.function;
  }
  const ProjectRef& project = mApplication.GetProject();
  if (project == nullptr)
    return "no project is open";
  // A project opened since the last check is checked from here on.
  if (!mHistoryCheck.IsChecking(project)) {
    mHistoryCheck.Start(project);
    return {};
  }
  std::string error = mHistoryCheck.Check();
  // The check may post work, so it is settled before the next line, as for every other command.
  Settle();
  return error;
}

std::string ScriptRunner::RunMemory(const ScriptCommand& command, ScriptRunResult& result) {
  // Resident pages from /proc (Linux); the undo history is what long editing keeps.
  std::ifstream statm("/proc/self/statm");
  long long pages = 0;
  long long resident = 0;
  // The first two fields of statm are the total and resident sizes in pages. A file that is
  // missing or cannot be parsed fails the line.
  if (!(statm >> pages >> resident))
    return "the program's memory cannot be read here (no /proc/self/statm)";
  const UndoStack* stack = mApplication.GetUndoStack();
  // Resident pages times the page size in KiB: 25000 pages of 4096 bytes gives 25000 × 4 = 100000
  // KiB. undoSteps is the count of undo names, or 0 with no project open.
  const std::string text =
      "{\"residentKiB\": " + std::to_string(resident * (::sysconf(_SC_PAGESIZE) / 1024)) +
      ", \"undoSteps\": " + std::to_string(stack != nullptr ? stack->GetUndoNames().size() : 0) +
      "}\n";
  const std::string path = ResolvePath(command.text);
  if (std::string error = WriteFile(path, text); !error.empty())
    return error;
  result.written.push_back(path);
  return {};
}

void ScriptRunner::RunWait(int milliseconds) {
  // Real time passes while posted work and playback run, as they would in the window; the
  // toolkit's timers (tool tips) move by exactly the time waited, so what they show after the
  // wait does not depend on the machine's speed.
  RepeatTimer& timers = RepeatTimer::Instance();
  // Every 5 ms or so, posted work runs and the toolkit timers advance by the real time elapsed,
  // capped at the wait. The final AdvanceTo sets them to exactly base + length, so a 100 ms wait
  // that overshoots to 103 ms still leaves the timers 100 ms on. With 0, the loop is skipped and a
  // single Settle runs.
  const RepeatTimer::Milliseconds base = timers.Now();
  const RepeatTimer::Milliseconds length{milliseconds};
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + length;
  while (std::chrono::steady_clock::now() < until) {
    Settle();
    const auto elapsed = std::chrono::duration_cast<RepeatTimer::Milliseconds>(
        std::chrono::steady_clock::now() - start);
    timers.AdvanceTo(base + std::min(elapsed, length));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  timers.AdvanceTo(base + length);
  Settle();
}

std::string ScriptRunner::RunClose(const ScriptCommand& command, ScriptRunResult& result) {
  ProjectDocument* document = mApplication.GetDocument();
  if (document == nullptr)
    return "no project is open";
  // When the close is agreed to, the run stops after this line. A refusal with a last error, such
  // as a failed save, becomes a warning. A refusal without one is not reported, and the run
  // continues.
  if (document->ConfirmClose()) {
    result.closed = true;
  } else if (!document->GetLastError().empty()) {
    result.warnings.push_back(LineText(command.line) +
                              "the save before closing failed: " + document->GetLastError());
  }
  return {};
}

std::string ScriptRunner::WriteFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // Folder errors are ignored; a file that still cannot be opened is reported below.
  if (!parent.empty())
    std::filesystem::create_directories(parent, ec);
  // Truncating replaces an existing file, and binary mode writes the text byte for byte.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    return "cannot write '" + path + "'";
  out << content;
  out.close();
  // The check after close catches write and flush failures that opening the file could not reveal.
  if (!out)
    return "cannot write '" + path + "'";
  return {};
}

void ScriptRunner::Settle() {
  // Posted messages run first, because they can invalidate views. Rendering happens only when
  // something is dirty.
  MessageLoop::Instance().RunPending();
  ViewHost& host = mApplication.GetViewHost();
  if (!host.GetDirtyRegion().IsEmpty())
    host.Render();
}
