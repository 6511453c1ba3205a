/*
 * Implements the process-wide Application and three fallback command handlers. Those handlers give
 * undo/redo, open/quit and transport keys a meaning in every panel. Modules and handlers come from
 * registered factories and are kept in creation order. Handlers register window classes, which map
 * window types to the handler that builds their tab; tabs save a PropertyList on destruction that
 * reopening hands back. Opening a project closes the previous one, creates its ProjectDocument and
 * activates a sequence, broadcasting open, activate and focus messages. Playback, stepping and
 * edit-time changes all act on the active sequence and stop the shared player first.
 */
#include "Host/Shell/Application.h"

#include <algorithm>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/ModelMessages.h"
#include "Host/Model/Project.h"
#include "Host/Model/ProjectFile.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/SequencePlayer.h"
#include "Host/Model/TimelineSnapping.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/UndoStack.h"
#include "Host/Shell/Handler.h"
#include "Host/Shell/Module.h"
#include "Host/Shell/ProgramMonitorView.h"
#include "Host/Shell/ProjectDocument.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Shell/TimelineView.h"
#include "Host/Shell/WorkspaceFrame.h"
#include "Host/Toolkit/InputBox.h"
#include "Host/Toolkit/StandardCommands.h"
#include "Host/Toolkit/TabView.h"
#include "Host/Toolkit/ViewHost.h"

namespace {

// Set only by a constructor that finds it null, and cleared only by that same instance's
// destructor.
Application* gInstance = nullptr;

// Each byte becomes one wchar_t with its unsigned value. The unsigned char cast keeps byte 0xE9 as
// 233 instead of a negative char.
std::wstring WidenASCII(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char c : text)
    wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

template <class M>
void BroadcastToolMessage() {
  BroadcastMessage(kToolStation, M());
}

// Undo and redo of the open project, for the keys and menus of every panel.
class EditCommands : public CommandHandler {
 public:
  explicit EditCommands(Application& application) : mApplication(application) {}

  // Returning false for other commands lets the next fallback handler answer them.
  bool FindCommandStatus(CommandID command, CommandStatus& status) override {
    if (command != kCommandUndo && command != kCommandRedo)
      return false;
    const UndoStack* stack = mApplication.GetUndoStack();
    const bool undo = command == kCommandUndo;
    status = CommandStatus{};
    status.enabled = stack != nullptr && !stack->IsPerformingUndoOrRedo() &&
                     (undo ? stack->CanUndo() : stack->CanRedo());
    if (status.enabled)
      status.text =
          (undo ? "Undo " : "Redo ") + (undo ? stack->GetUndoName() : stack->GetRedoName());
    return true;
  }

  // Returns true even without a project, so undo and redo never reach later handlers.
  bool ObeyCommand(CommandID command) override {
    if (command != kCommandUndo && command != kCommandRedo)
      return false;
    UndoStack* stack = mApplication.GetUndoStack();
    if (stack != nullptr)
      command == kCommandUndo ? stack->Undo() : stack->Redo();
    return true;
  }

 private:
  // The application owns this handler, so the reference outlives it.
  Application& mApplication;  // owns this handler
};

// Opening another project and quitting, for the keys and menus of every panel.
class FileCommands : public CommandHandler {
 public:
  explicit FileCommands(Application& application) : mApplication(application) {}

  bool FindCommandStatus(CommandID command, CommandStatus& status) override {
    if (command != kCommandOpen && command != kCommandQuit)
      return false;
    status = CommandStatus{};
    // Open is always enabled; Quit is enabled only once a quit handler is set.
    status.enabled = command == kCommandOpen || mApplication.CanQuit();
    return true;
  }

  bool ObeyCommand(CommandID command) override {
    if (command == kCommandOpen) {
      mApplication.OpenProjectFromFile();
      return true;
    }
    if (command == kCommandQuit) {
      mApplication.Quit();
      return true;
    }
    return false;
  }

 private:
  Application& mApplication;  // owns this handler
};

// Playing and stepping the active sequence, for the keys of every panel.
class TransportCommands : public CommandHandler {
 public:
  explicit TransportCommands(Application& application) : mApplication(application) {}

  bool FindCommandStatus(CommandID command, CommandStatus& status) override {
    // The same five commands must match the switch in ObeyCommand, or a command could be enabled
    // yet unhandled.
    if (!IsTransport(command))
      return false;
    status = CommandStatus{};
    status.enabled = mApplication.GetActiveSequence() != nullptr;
    // Only play/stop carries a check mark, shown while the active sequence plays.
    status.checked = command == kCommandPlayStop && mApplication.IsPlaying();
    return true;
  }

  bool ObeyCommand(CommandID command) override {
    switch (command) {
      case kCommandPlayStop:
        mApplication.TogglePlayback();
        return true;
      case kCommandGoToStart:
        mApplication.GoToSequenceStart();
        return true;
      case kCommandGoToEnd:
        mApplication.GoToSequenceEnd();
        return true;
      case kCommandStepBack:
        mApplication.StepFrames(-1);
        return true;
      case kCommandStepForward:
        mApplication.StepFrames(1);
        return true;
      default:
        return false;
    }
  }

 private:
  static bool IsTransport(CommandID command) {
    return command == kCommandPlayStop || command == kCommandGoToStart ||
           command == kCommandGoToEnd || command == kCommandStepBack ||
           command == kCommandStepForward;
  }

  Application& mApplication;  // owns this handler
};

}  // namespace

// The fallback handlers are built before the body runs, because the registrations below take
// references to them.
Application::Application(Size workspaceSize)
    : mViewHost(std::make_unique<ViewHost>(workspaceSize)),
      mFrame(std::make_shared<WorkspaceFrame>()),
      mEditCommands(std::make_unique<EditCommands>(*this)),
      mFileCommands(std::make_unique<FileCommands>(*this)),
      mTransportCommands(std::make_unique<TransportCommands>(*this)),
      mTimelineSnapping(std::make_unique<TimelineSnapping>()) {
  mViewHost->SetRootView(mFrame);
  // A second instance keeps its members but registers no handlers and does not become the
  // instance.
  if (HOST_VERIFY(gInstance == nullptr, "There is one Application per process")) {
    gInstance = this;
    CommandHandler::RegisterFallbackHandler(*mEditCommands);
    CommandHandler::RegisterFallbackHandler(*mFileCommands);
    CommandHandler::RegisterFallbackHandler(*mTransportCommands);
  }
}

Application::~Application() {
  // Tabs go first, while the handlers that made them and saved their state still exist.
  CloseAllTabs();
  // Handlers may still reach the application (window classes, tabs) while they go.
  while (!mHandlers.empty()) {
    // The handler leaves mHandlers before it is deleted, so FindHandler and GetHandlers no longer
    // return it while its destructor runs.
    std::unique_ptr<Handler> handler = std::move(mHandlers.back().handler);
    mHandlers.pop_back();
    handler.reset();
  }
  // Modules are released one at a time, newest first, after all their handlers are gone.
  while (!mModules.empty())
    mModules.pop_back();
  CloseProject();
  // The root is detached before the frame is destroyed, so the view host never keeps a destroyed
  // frame.
  mViewHost->SetRootView(nullptr);
  mFrame->Destroy();
  if (gInstance == this)
    gInstance = nullptr;
}

Application& Application::Instance() {
  return RequireInterface(gInstance, "Application");
}

Application* Application::InstanceOrNull() {
  return gInstance;
}

// --- Modules and handlers ---

std::size_t Application::LoadModules() {
  // Each id is recorded before its factory is looked up, so an id with no factory or a null result
  // is not retried later. For example, with ids a and b the first call returns 2; after c is
  // registered, the next call returns 1.
  std::size_t loaded = 0;
  for (const std::string& id : Module::GetRegisteredIDs()) {
    if (std::find(mLoadedModuleIDs.begin(), mLoadedModuleIDs.end(), id) != mLoadedModuleIDs.end())
      continue;
    mLoadedModuleIDs.push_back(id);
    const Module::Factory factory = Module::FindFactory(id);
    if (!factory)
      continue;
    std::unique_ptr<Module> module = factory(WidenASCII(id));
    if (module == nullptr)
      continue;
    mModules.push_back(std::move(module));
    ++loaded;
  }
  return loaded;
}

Handler* Application::CreateHandler(std::string_view handlerID) {
  // There is at most one handler per id, so repeated requests return the same object.
  if (Handler* existing = FindHandler(handlerID))
    return existing;
  const Handler::Factory factory = Handler::FindFactory(handlerID);
  if (!factory)
    return nullptr;
  std::unique_ptr<Handler> handler = factory(handlerID);
  if (handler == nullptr)
    return nullptr;
  Handler* raw = handler.get();
  // Registered as a fallback in creation order, after the application's own three.
  CommandHandler::RegisterFallbackHandler(*raw);
  mHandlers.push_back({std::string(handlerID), std::move(handler)});
  return raw;
}

std::size_t Application::CreateHandlers() {
  // Ids that already have a handler are skipped inside CreateHandler, so the returned size
  // includes earlier handlers.
  for (const std::string& id : Handler::GetRegisteredIDs())
    CreateHandler(id);
  return mHandlers.size();
}

Handler* Application::FindHandler(std::string_view handlerID) const {
  for (const auto& slot : mHandlers) {
    if (slot.id == handlerID)
      return slot.handler.get();
  }
  return nullptr;
}

std::vector<Handler*> Application::GetHandlers() const {
  std::vector<Handler*> handlers;
  for (const auto& slot : mHandlers)
    handlers.push_back(slot.handler.get());
  return handlers;
}

// --- Window classes and windows ---

bool Application::AddWindowClass(std::string_view type, std::string_view handlerID, int flags) {
  // The handler id is stored as given; whether that handler exists is not checked here.
  if (type.empty() || handlerID.empty() || FindWindowClass(type) != nullptr)
    return false;
  mWindowClasses.push_back({std::string(type), std::string(handlerID), flags});
  return true;
}

bool Application::RemoveWindowClass(std::string_view type) {
  const auto found = std::find_if(mWindowClasses.begin(), mWindowClasses.end(),
                                  [&](const WindowClassEntry& e) { return e.type == type; });
  if (found == mWindowClasses.end())
    return false;
  mWindowClasses.erase(found);
  // Removing a class also drops every window entry of that type.
  std::erase_if(mWindows, [&](const WindowEntry& w) { return w.type == type; });
  return true;
}

const WindowClassEntry* Application::FindWindowClass(std::string_view type) const {
  for (const auto& entry : mWindowClasses) {
    if (entry.type == type)
      return &entry;
  }
  return nullptr;
}

bool Application::AddWindow(std::string_view type, std::string_view title, WindowID id,
                            WindowContextID context) {
  // Uniqueness is per type and id pair: the same id under two types is allowed, and titles are not
  // compared.
  const bool exists = std::any_of(mWindows.begin(), mWindows.end(), [&](const WindowEntry& w) {
    return w.type == type && w.id == id;
  });
  if (type.empty() || exists)
    return false;
  mWindows.push_back({std::string(type), std::string(title), id, context});
  return true;
}

// --- Workspace and tabs ---

ViewBase* Application::GetParentForNewViews() {
  return mFrame.get();
}

void Application::SetWorkspaceMaximized(bool maximized) {
  mFrame->SetMaximized(maximized);
}

void Application::SetEditingLayout(bool editing) {
  // Returns early when already in the wanted state, so the views are not rebuilt.
  if (editing == mFrame->HasEditingViews())
    return;
  if (!editing) {
    mFrame->SetEditingViews(nullptr, nullptr);
    return;
  }
  // Turning the layout on always builds a new monitor and timeline.
  mFrame->SetEditingViews(std::make_shared<ProgramMonitorView>(*this),
                          std::make_shared<TimelineView>(*this));
}

TabView* Application::OpenTab(std::string_view handlerID) {
  Handler* handler = FindHandler(handlerID);
  if (handler == nullptr)
    return nullptr;
  if (handler->IsSingleInstance()) {
    if (TabView* open = mFrame->FindTab(handlerID)) {
      // The old tab's state is saved before GetSavedTabState is called below, so the new tab
      // starts from that state.
      SaveTabState(*open);
      open->Destroy();
      mFrame->TabsChanged();
    }
  }
  TabView* view = handler->CreateTabViewSelf(mFrame.get(), GetSavedTabState(handlerID));
  mFrame->TabsChanged();
  // Brought to the front only when the handler placed the view directly under the frame.
  if (view != nullptr && view->GetParent() == mFrame.get())
    view->BringToFront(true, true);
  return view;
}

TabView* Application::OpenWindow(std::string_view type) {
  const WindowClassEntry* entry = FindWindowClass(type);
  return entry != nullptr ? OpenTab(entry->handlerID) : nullptr;
}

std::size_t Application::OpenAllWindows() {
  // Opening may register more windows: walk a copy.
  const std::vector<WindowEntry> windows = mWindows;
  for (const auto& window : windows) {
    const WindowClassEntry* entry = FindWindowClass(window.type);
    // Unknown types and handlers that already have a tab are skipped, so calling this twice opens
    // nothing new.
    if (entry != nullptr && mFrame->FindTab(entry->handlerID) == nullptr)
      OpenTab(entry->handlerID);
  }
  // Counts every open tab, including those opened before this call.
  return mFrame->GetTabs().size();
}

TabView* Application::FindTab(std::string_view handlerID) const {
  return mFrame->FindTab(handlerID);
}

bool Application::CloseTab(std::string_view handlerID) {
  TabView* tab = mFrame->FindTab(handlerID);
  if (tab == nullptr)
    return false;
  Handler* handler = FindHandler(handlerID);
  if (handler != nullptr && !handler->AllowClose())
    return false;
  if (handler != nullptr && handler->ShouldHideWhenClosed()) {
    // A hidden tab keeps its view, so no state is saved.
    tab->Hide();
  } else {
    SaveTabState(*tab);
    tab->Destroy();
  }
  mFrame->TabsChanged();
  return true;
}

bool Application::SelectAdjacentTab(int direction) {
  const auto tabs = mFrame->GetTabs();
  if (tabs.size() < 2)
    return false;
  // When the front tab is not in the list, stepping starts from index 0.
  const auto front = std::find(tabs.begin(), tabs.end(), mFrame->GetFrontTab());
  const auto count = static_cast<std::ptrdiff_t>(tabs.size());
  const std::ptrdiff_t index = front == tabs.end() ? 0 : front - tabs.begin();
  // Only the sign of direction counts, and 0 steps forward. With 3 tabs, front index 0 and
  // direction -1: (-1 % 3 + 3) % 3 = 2, the last tab.
  const std::ptrdiff_t next = ((index + (direction < 0 ? -1 : 1)) % count + count) % count;
  tabs[static_cast<std::size_t>(next)]->BringToFront(true, true);
  return true;
}

PropertyList Application::GetSavedTabState(std::string_view handlerID) const {
  // std::less<> lets a string_view find a key without building a string.
  const auto found = mTabStates.find(handlerID);
  return found != mTabStates.end() ? found->second : PropertyList();
}

void Application::SetSavedTabState(std::string_view handlerID, PropertyList state) {
  // A later save replaces the earlier state for the same handler.
  mTabStates.insert_or_assign(std::string(handlerID), std::move(state));
}

void Application::SaveTabState(TabView& tab) {
  Handler* handler = FindHandler(tab.GetHandlerID());
  // A tab with no known handler still saves its state; only a handler that declines skips it.
  if (handler != nullptr && !handler->ShouldSaveStateWhenDestroyed())
    return;
  PropertyList state;
  tab.SaveState(state);
  SetSavedTabState(tab.GetHandlerID(), std::move(state));
}

void Application::CloseAllTabs() {
  for (TabView* tab : mFrame->GetTabs()) {
    // On close-all every tab is saved and destroyed, even one whose handler would hide it on a
    // single close.
    SaveTabState(*tab);
    tab->Destroy();
  }
  mFrame->TabsChanged();
}

// --- Project and sequence ---

void Application::OpenProject(ProjectRef project, std::string path) {
  // The old project is closed even when `project` is null, which leaves no project open.
  CloseProject();
  mProject = std::move(project);
  if (mProject == nullptr)
    return;
  mDocument = std::make_unique<ProjectDocument>(mProject, std::move(path));
  // The document gets the current reporter; SetFailureReporter passes later changes on to it.
  mDocument->SetFailureReporter(mReportFailure);
  SequenceRef sequence = mProject->GetActiveSequence();
  if (sequence == nullptr && !mProject->GetSequences().empty())
    sequence = mProject->GetSequences().front();
  if (sequence != nullptr)
    ActivateSequence(sequence);
}

bool Application::OpenProjectFromFile() {
  const std::string offered = mDocument != nullptr ? mDocument->GetPath() : std::string();
  const std::optional<std::string> path =
      InputBox::Ask("$$$/Vantile/Shell/OpenTitle=Open Project",
                    "$$$/Vantile/Shell/OpenPrompt=File name:", offered);
  // Cancelling or an empty name leaves everything as it was.
  if (!path || path->empty())
    return false;
  // The user may keep unsaved changes open, and then the file is never read.
  if (mDocument != nullptr && !mDocument->ConfirmClose())
    return false;
  ProjectLoadResult loaded = ProjectFile::Load(*path);
  if (!loaded) {
    if (mReportFailure)
      mReportFailure("Cannot open the project: " + (loaded.error.starts_with(*path)
                                                        ? loaded.error
                                                        : *path + ": " + loaded.error));
    return false;
  }
  OpenProject(std::move(loaded.project), *path);
  return true;
}

void Application::SetFailureReporter(std::function<void(const std::string&)> reporter) {
  mReportFailure = std::move(reporter);
  if (mDocument != nullptr)
    mDocument->SetFailureReporter(mReportFailure);
}

void Application::Quit() {
  // Without a quit handler the call does nothing, matching the disabled command.
  if (mQuit)
    mQuit();
}

bool Application::TogglePlayback() {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr)
    return false;
  // A new player is made when the active sequence changed, using the current clock (null for the
  // default).
  if (mPlayer == nullptr || mPlayer->GetSequence() != sequence)
    mPlayer = SequencePlayer::Create(sequence, mPlayerClock);
  if (mPlayer->IsPlaying()) {
    mPlayer->Stop();
    return true;
  }
  // At the end, playing starts again from the start, as editors do.
  const TickTime end = sequence->GetEnd();
  // At or past the end, the edit line goes back to 0 before playing.
  if (sequence->GetCurrentTime() >= end)
    sequence->SetCurrentTime(0);
  return mPlayer->Play(0, end);
}

bool Application::IsPlaying() const {
  // A player still running a sequence that is no longer active does not count as playing.
  return mPlayer != nullptr && mPlayer->IsPlaying() &&
         mPlayer->GetSequence() == GetActiveSequence();
}

bool Application::StepFrames(int frames) {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr)
    return false;
  if (mPlayer != nullptr)
    mPlayer->Stop();
  const TickTime frame = sequence->GetVideoFrameRate().GetTicksPerFrame();
  // For example, at 5000 ticks with 1000 ticks per frame, frames = -1 asks for 4000. The clamp
  // keeps a step back from 0 at 0 and a step past the end at the end.
  const TickTime wanted = AddTimes(sequence->GetCurrentTime(), frame * frames);
  sequence->SetCurrentTime(std::clamp<TickTime>(wanted, 0, sequence->GetEnd()));
  return true;
}

bool Application::GoToSequenceStart() {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr)
    return false;
  if (mPlayer != nullptr)
    mPlayer->Stop();
  // Unlike StepFrames, these jumps also stop playback first.
  sequence->SetCurrentTime(0);
  return true;
}

bool Application::GoToSequenceEnd() {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr)
    return false;
  if (mPlayer != nullptr)
    mPlayer->Stop();
  sequence->SetCurrentTime(sequence->GetEnd());
  return true;
}

void Application::SetPlayerClock(std::shared_ptr<PlayerClock> clock) {
  mPlayerClock = std::move(clock);
  // The player is dropped so the next toggle builds one on the new clock.
  mPlayer.reset();
}

void Application::CloseProject() {
  if (mProject == nullptr)
    return;
  // Listeners drop their references as the sequences close; the project goes last.
  const std::vector<SequenceRef> opened = std::move(mOpenedSequences);
  // A moved-from vector has an unspecified state, so it is cleared explicitly.
  mOpenedSequences.clear();
  for (const SequenceRef& sequence : opened)
    BroadcastMessage(kSequenceActivationStation, SequenceClosedMessage(sequence));
  // The player, then the document, then the project are released, since the first two refer to the
  // project.
  mPlayer.reset();
  mDocument.reset();
  mProject.reset();
}

bool Application::ActivateSequence(const SequenceRef& sequence) {
  if (!HOST_VERIFY(sequence != nullptr, "Invalid Sequence") || mProject == nullptr ||
      sequence->GetProject() != mProject.get()) {
    return false;
  }
  // The opened message goes out only once per sequence per open project.
  if (std::find(mOpenedSequences.begin(), mOpenedSequences.end(), sequence) ==
      mOpenedSequences.end()) {
    mOpenedSequences.push_back(sequence);
    BroadcastMessage(kSequenceActivationStation, SequenceOpenedMessage(sequence));
  }
  mProject->SetActiveSequence(sequence);
  // Activated and focused go out on every call, even for the sequence that is already active.
  BroadcastMessage(kSequenceActivationStation, SequenceActivatedMessage(sequence));
  BroadcastMessage(kSequenceActivationStation, SequenceFocusedMessage(sequence));
  return true;
}

SequenceRef Application::GetActiveSequence() const {
  return mProject != nullptr ? mProject->GetActiveSequence() : SequenceRef();
}

UndoStack* Application::GetUndoStack() const {
  // The pointer lives inside the project and is valid only until the project closes.
  return mProject != nullptr ? &mProject->GetUndoStack() : nullptr;
}

// --- Selection, time and tools ---

bool Application::SelectTrackItems(const std::vector<ObjectID>& ids, std::string* error) {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr) {
    if (error != nullptr)
      *error = "there is no active sequence to select in";
    return false;
  }
  std::vector<TrackItemRef> items;
  // Every id is resolved before the selection changes, so one unknown id leaves the selection
  // untouched. An empty list clears it.
  for (const ObjectID id : ids) {
    TrackItemRef item = sequence->FindTrackItem(id);
    if (item == nullptr) {
      if (error != nullptr) {
        *error = "sequence '" + sequence->GetName() + "' has no track item with id " +
                 std::to_string(id);
      }
      return false;
    }
    items.push_back(std::move(item));
  }
  sequence->SetSelection(items);
  return true;
}

void Application::ClearSelection() {
  // Without an active sequence this does nothing.
  if (const SequenceRef sequence = GetActiveSequence())
    sequence->ClearSelection();
}

void Application::OpenTrackItemSelection(std::vector<TrackItemRef> items) {
  BroadcastMessage(kTrackItemActivationStation, TrackItemSelectionOpenedMessage(std::move(items)));
}

bool Application::SetEditTime(TickTime time) {
  const SequenceRef sequence = GetActiveSequence();
  if (sequence == nullptr)
    return false;
  // The time is passed on unclamped, unlike StepFrames.
  sequence->SetCurrentTime(time);
  return true;
}

void Application::SelectTool(HostTool tool) {
  // The tool is stored before the broadcast, so listeners that call GetTool see the new one.
  mTool = tool;
  switch (tool) {
    case HostTool::kPointer:
      return BroadcastToolMessage<PointerToolSelectedMessage>();
    case HostTool::kTrackSelectForward:
      return BroadcastToolMessage<TrackSelectForwardToolSelectedMessage>();
    case HostTool::kRipple:
      return BroadcastToolMessage<RippleToolSelectedMessage>();
    case HostTool::kRoll:
      return BroadcastToolMessage<RollToolSelectedMessage>();
    case HostTool::kRateStretch:
      return BroadcastToolMessage<RateStretchToolSelectedMessage>();
    case HostTool::kRazor:
      return BroadcastToolMessage<RazorToolSelectedMessage>();
    case HostTool::kSlip:
      return BroadcastToolMessage<SlipToolSelectedMessage>();
    case HostTool::kSlide:
      return BroadcastToolMessage<SlideToolSelectedMessage>();
    case HostTool::kPen:
      return BroadcastToolMessage<PenToolSelectedMessage>();
    case HostTool::kHand:
      return BroadcastToolMessage<HandToolSelectedMessage>();
    case HostTool::kZoom:
      return BroadcastToolMessage<ZoomToolSelectedMessage>();
  }
}

// --- Commands ---

bool Application::DoCommand(CommandID command) {
  return mViewHost->DoCommand(command);
}

CommandStatus Application::GetCommandStatus(CommandID command) {
  CommandStatus status = mViewHost->GetCommandStatus(command);
  // Each handler, in creation order, may adjust the status while menus are disabled. Otherwise the
  // view host's answer is returned as is.
  if (mMenusDisabled) {
    for (const auto& slot : mHandlers)
      slot.handler->UpdateCommandForDisableMenuAppStatus(command, status);
  }
  return status;
}
