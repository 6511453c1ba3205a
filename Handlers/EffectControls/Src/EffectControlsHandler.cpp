/*
 * Registers the effect controls panel with the host and owns its one view. Construction claims, in
 * order, the process-wide instance pointer, two stations, a colour set, the parsed menus, two
 * listeners, the keyframe image list, row hooks, a window class, a window and the window menu. Any
 * failure throws, and the Unwinder gives back what was claimed up to then. The destructor removes
 * the listeners, the view, the image list, the row hooks, the window class and the stations.
 * CreateTabView makes the EffectControlsView. Tool messages heard at any time are kept in
 * mToolMode and passed on to that view.
 */
#include "Handlers/EffectControls/Src/EffectControlsHandler.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsResources.h"
#include "Handlers/EffectControls/Src/EffectControlsView.h"
#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Localization.h"
#include "Host/Messaging/Station.h"
#include "Host/Model/TrackItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Shell/Application.h"
#include "Host/Shell/ShellIdentifiers.h"
#include "Host/Shell/ShellMessages.h"
#include "Host/Shell/WorkspaceFrame.h"
#include "Host/Toolkit/Bitmap.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/CommandContext.h"
#include "Host/Toolkit/ImageList.h"
#include "Host/Toolkit/Menu.h"
#include "Host/Toolkit/MenuRegistry.h"
#include "Host/Toolkit/ShortcutManager.h"

namespace {

constexpr const char* kPanelContextLabel =
    "$$$/Vantile/Handlers/EffectControls/EffectControlsPanel=Effect Controls Panel";
constexpr const char* kWindowTitle =
    "$$$/Vantile/Handlers/EffectControls/EffectControls=Effect Controls";
constexpr const char* kPanelMenuLabel = "$$$/Vantile/Handlers/PanelMenu=Panel Menu";
constexpr int kWindowClassFlags = 1;

// One declaration handed to CommandContext::DeclareCommand. `kind` is passed through as it stands.
struct CommandEntry {
  const char* name;
  CommandID id;
  int kind;
  const char* shortcutLabel;  // "" where the command has none
};

// Every command of the panel, in declaration order.
constexpr CommandEntry kCommands[] = {
    {"cmd.effectcontrols.rename", 18001, 0, ""},
    {"cmd.effectcontrols.save.preset", 18002, 0, ""},
    {"cmd.effectcontrols.effects.enabled", 18003, 0, ""},
    {"cmd.edit.clear", 57632, 0, ""},
    {"cmd.effectcontrols.delete.all.effects", 11541, 0, ""},
    {"cmd.effectcontrols.toggle.snapping", 18006, 0, ""},
    {"cmd.effectcontrols.snap.to.video", 18007, 0, ""},
    {"cmd.effectcontrols.snap.to.audio", 18008, 0, ""},
    {"cmd.effectcontrols.snap.to.sequence.markers", 18009, 0, ""},
    {"cmd.effectcontrols.snap.to.cti", 18010, 0, ""},
    {"cmd.effectcontrols.snap.to.clip", 18011, 0, ""},
    {"cmd.effectcontrols.snap.to.all", 18012, 0, ""},
    {"cmd.effectcontrols.snap.to.none", 18013, 0, ""},
    {"cmd.effectcontrols.audio.sample.mode", 18052, 0, ""},
    {"cmd.effectcontrols.toggletimerulernumbers", 18054, 0, ""},
    {"cmd.effectcontrols.loop.audio", 18051, 0, ""},
    {"cmd.effectcontrols.pin.to.clip", 18053, 0, ""},
    {"cmd.effectcontrols.interpolation.linear", 18401, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectLinear=Keyframe Temporal "
     "Interpolation - Linear"},
    {"cmd.effectcontrols.interpolation.bezier", 18402, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectBezier=Keyframe Temporal "
     "Interpolation - Bezier"},
    {"cmd.effectcontrols.interpolation.bezier.auto", 18403, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectAutoBezier=Keyframe Temporal "
     "Interpolation - Auto Bezier"},
    {"cmd.effectcontrols.interpolation.bezier.continuous", 18404, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectContinuousBezier=Keyframe Temporal "
     "Interpolation - Continuous Bezier"},
    {"cmd.effectcontrols.interpolation.hold", 18405, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectHold=Keyframe Temporal "
     "Interpolation - Hold"},
    {"cmd.effectcontrols.interpolation.easein", 18406, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectEaseIn=Keyframe Temporal "
     "Interpolation - Ease In"},
    {"cmd.effectcontrols.interpolation.easeout", 18407, 2,
     "$$$/Vantile/Handlers/EffectControls/InterpolationEffectEaseOut=Keyframe Temporal "
     "Interpolation - Ease Out"},
    {"cmd.effectcontrols.interpolation.spatial.linear", 18408, 2,
     "$$$/Vantile/Handlers/EffectControls/SpatialInterpolationEffectLinear=Keyframe Spatial "
     "Interpolation - Linear"},
    {"cmd.effectcontrols.interpolation.spatial.bezier", 18409, 2,
     "$$$/Vantile/Handlers/EffectControls/SpatialInterpolationEffectBezier=Keyframe Spatial "
     "Interpolation - Bezier"},
    {"cmd.effectcontrols.interpolation.spatial.bezier.auto", 18410, 2,
     "$$$/Vantile/Handlers/EffectControls/SpatialInterpolationEffectAutoBezier=Keyframe Spatial "
     "Interpolation - Auto Bezier"},
    {"cmd.effectcontrols.interpolation.spatial.bezier.continuous", 18411, 2,
     "$$$/Vantile/Handlers/EffectControls/SpatialInterpolationEffectContinuousBezier=Keyframe "
     "Spatial Interpolation - Continuous Bezier"},
    {"cmd.effectcontrols.softness.off", 18461, 0, ""},
    {"cmd.effectcontrols.softness.low", 18462, 0, ""},
    {"cmd.effectcontrols.softness.medium", 18463, 0, ""},
    {"cmd.effectcontrols.softness.high", 18464, 0, ""},
    {"cmd.effectcontrols.txalign.center", 18471, 0, ""},
    {"cmd.effectcontrols.txalign.start", 18472, 0, ""},
    {"cmd.effectcontrols.txalign.end", 18473, 0, ""},
    {"cmd.effectcontrols.txalign.custom", 18474, 0, ""},
    {"cmd.effectcontrols.keyframes.clearall", 18420, 0, ""},
    {"cmd.effectcontrols.audioexpander", 18500, 2,
     "$$$/Vantile/Handlers/EffectControls/ExpandAudioEffects=Expand Audio Effects"},
    {"cmd.effectcontrols.videoexpander", 18499, 2,
     "$$$/Vantile/Handlers/EffectControls/ExpandVideoEffects=Expand Video Effects"},
    {"cmd.effectcontrols.masterclipvideoexpander", 18498, 3, ""},
    {"cmd.effectcontrols.masterclipaudioexpander", 19000, 3, ""},
    {"cmd.effectcontrols.xoeditabletextexpander", 19050, 3, ""},
    {"cmd.effectcontrols.own.slider.rows", 18055, 0, ""},
};

// The keyframe glyphs are one run of the decal list, already in image-list order.
constexpr Decal kFirstKeyframeDecal = kEffectControlsKeyLinearNormalDecal;
// The glyphs are taken as a consecutive run of the Decal enumeration. The assert stops the build
// if the run and kKeyframeImageCount ever disagree.
constexpr Decal kLastKeyframeDecal = kEffectControlsKeyTRDualHoldLeftSelectedDecal;
static_assert(kLastKeyframeDecal - kFirstKeyframeDecal + 1 ==
              EffectControlsHandler::kKeyframeImageCount);

// Builds the run at compile time: entry i is kFirstKeyframeDecal + i. Image-list index i is
// therefore that decal.
constexpr std::array<Decal, EffectControlsHandler::kKeyframeImageCount> MakeKeyframeImageDecals() {
  std::array<Decal, EffectControlsHandler::kKeyframeImageCount> decals{};
  for (int i = 0; i < EffectControlsHandler::kKeyframeImageCount; ++i) {
    decals[i] = static_cast<Decal>(kFirstKeyframeDecal + i);
  }
  return decals;
}

constexpr std::array<Decal, EffectControlsHandler::kKeyframeImageCount> kKeyframeImageDecals =
    MakeKeyframeImageDecals();

// The one live handler. The constructor refuses a second one, and the destructor clears it only if
// it still points at that handler.
EffectControlsHandler* gInstance = nullptr;

// What construction did so far, undone in reverse order when a later step fails.
class Unwinder {
 public:
  Unwinder() = default;
  Unwinder(const Unwinder&) = delete;
  Unwinder& operator=(const Unwinder&) = delete;
  // Undo steps run last-registered first, so each step still finds what it depends on in place. A
  // throwing constructor never reaches ~EffectControlsHandler, so this destructor is the only
  // cleanup on failure.
  ~Unwinder() {
    for (auto it = mSteps.rbegin(); it != mSteps.rend(); ++it) {
      (*it)();
    }
  }
  // Each step is recorded right after its claim succeeds, so a failed claim is never undone.
  void Then(std::function<void()> undo) { mSteps.push_back(std::move(undo)); }
  // Emptying the list leaves every claim in place when construction completes.
  void Commit() { mSteps.clear(); }

 private:
  std::vector<std::function<void()>> mSteps;
};

// Every construction failure becomes a std::runtime_error with a common prefix. The throw unwinds
// the Unwinder.
[[noreturn]] void Fail(const std::string& why) {
  throw std::runtime_error("Effect controls handler: " + why);
}

}  // namespace

// Returns the compile-time table, so callers can map image-list indices back to decals without a
// handler.
const std::array<Decal, EffectControlsHandler::kKeyframeImageCount>&
EffectControlsHandler::GetKeyframeImageDecals() {
  return kKeyframeImageDecals;
}

// Returns null before a handler is built and after it is destroyed.
EffectControlsHandler* EffectControlsHandler::GetInstance() {
  return gInstance;
}

// Static, so it needs no instance. It declares every command of kCommands in table order, with no
// default shortcut.
void EffectControlsHandler::SetUpCommandContext(ShortcutManager& shortcuts) {
  CommandContext* context = shortcuts.AddContext(kContextName, kPanelContextLabel);
  // If the context cannot be added, nothing is declared, including the key-repeat command below.
  if (!HOST_VERIFY(context != nullptr, "Cannot add the effect controls context")) {
    return;
  }
  for (const CommandEntry& command : kCommands) {
    context->DeclareCommand(command.name, command.id, command.kind, command.shortcutLabel,
                            std::nullopt, false);
  }
  // This is declared on the manager, not on the panel's context.
  shortcuts.DeclareKeyRepeatsDisabledCommand(kKeyRepeatsDisabledCommand);
}

EffectControlsHandler::EffectControlsHandler(std::string_view handlerID) : Handler(handlerID) {
  Unwinder unwind;
  // Checked before anything is claimed, so a second construction changes nothing before it throws.
  if (gInstance != nullptr) {
    Fail("a handler exists already");
  }
  gInstance = this;
  // The first undo step registered, so it runs last during unwinding.
  unwind.Then([] { gInstance = nullptr; });

  // If the second station is taken, the first one is disposed by its recorded undo step.
  for (std::string_view name : {kResetStation, kAudioPlayerRelayStation}) {
    const StationName station(name);
    if (!RegisterStation(station)) {
      Fail("the station " + station + " is taken");
    }
    // The name is captured by value, since `name` and `station` end with the loop iteration.
    unwind.Then([station] { DisposeStation(station); });
  }

  const std::string colorSet(kColorSetName);
  ColorManager::RegisterColorSet(colorSet, EffectControlsColorsResource());
  unwind.Then([colorSet] { ColorManager::UnregisterColorSet(colorSet); });

  // Menu::Parse writes its reason here when it returns nothing. The reason goes into the exception
  // text.
  std::string menuError;
  const std::optional<std::vector<Menu>> menus =
      Menu::Parse(EffectControlsMenusResource(), &menuError);
  if (!menus) {
    Fail("the menu resources do not parse: " + menuError);
  }
  // Each menu is removed by name during unwinding, in reverse order of registration.
  for (const Menu& menu : *menus) {
    MenuRegistry::Instance().Register(menu);
    unwind.Then([name = menu.GetName()] { MenuRegistry::Instance().Remove(name); });
  }

  // Both listeners share one undo step, which removes this handler from every station.
  AddListener(kToolStation, *this);
  AddListener(kTrackItemActivationStation, *this);
  unwind.Then([this] { RemoveListenerFromAllStations(*this); });

  // Add returning a negative index means the bitmap was not taken. The list must hold the full run
  // so indices match kKeyframeImageDecals.
  auto images = std::make_shared<ImageList>();
  for (const Decal decal : kKeyframeImageDecals) {
    if (images->Add(Bitmap::GetBitmap(decal)) < 0) {
      Fail("a keyframe image is missing");
    }
  }
  // The handler keeps its own reference. This lets the destructor tell whether ParameterControl
  // still holds this list.
  mKeyframeImages = images;
  ParameterControl::SetKeyframeImageList(mKeyframeImages);
  unwind.Then([this] {
    ParameterControl::SetKeyframeImageList(nullptr);
    mKeyframeImages.reset();
  });
  // Its undo step is recorded only after the call returns.
  ControlPointViewer::RegisterWithRows();
  unwind.Then([] { ControlPointViewer::UnregisterFromRows(); });

  Application& application = Application::Instance();
  if (!application.AddWindowClass(kEffectControlsWindowTypeID, GetHandlerID(), kWindowClassFlags)) {
    Fail("the window class is taken");
  }
  // The flag lets the destructor remove the class only when this handler added it.
  mWindowClassAdded = true;
  // `application` is captured by reference; it refers to the process-wide Application::Instance().
  unwind.Then([this, &application] {
    application.RemoveWindowClass(kEffectControlsWindowTypeID);
    mWindowClassAdded = false;
  });

  // This claim records no undo step.
  if (!application.AddWindow(kEffectControlsWindowTypeID, kWindowTitle, kDefaultWindowID,
                             kDefaultWindowContextID)) {
    Fail("the window is registered already");
  }

  // The window menu lives as long as the process's shortcut manager; a later handler of the
  // same process finds its own entry there.
  ShortcutManager& shortcuts = ShortcutManager::Instance();
  const std::string menuLabel =
      LocalizeString(kWindowTitle) + " " + LocalizeString(kPanelMenuLabel);
  // A menu already recorded under the same flyout name is reused, for example by a second handler
  // built after the first was destroyed. Any other name is a conflict.
  if (const WindowMenuEntry* entry = shortcuts.FindWindowMenu(kContextName)) {
    if (entry->menuName != kFlyoutMenuName) {
      Fail("the window menu is taken");
    }
  } else if (!shortcuts.AddWindowMenuID(kContextName, menuLabel, kFlyoutMenuName)) {
    Fail("the window menu cannot be added");
  }
  // Everything above is now kept; the Unwinder's destructor runs no steps.
  unwind.Commit();
}

EffectControlsHandler::~EffectControlsHandler() {
  // The stations and the view go now; no message may reach this handler while they do.
  RemoveListenerFromAllStations(*this);
  // The workspace is told its tabs changed only when there was a view, and only while an
  // Application still exists at shutdown.
  if (mView) {
    mView->Destroy();
    mView.reset();
    if (Application* application = Application::InstanceOrNull()) {
      application->GetWorkspaceFrame().TabsChanged();
    }
  }
  // The list is cleared only if ParameterControl still holds this handler's list, so one set by
  // someone else in the meantime is left alone.
  if (ParameterControl::GetKeyframeImageList() == mKeyframeImages) {
    ParameterControl::SetKeyframeImageList(nullptr);
  }
  ControlPointViewer::UnregisterFromRows();
  mKeyframeImages.reset();
  // mWindowClassAdded is set only once AddWindowClass succeeded.
  if (mWindowClassAdded) {
    if (Application* application = Application::InstanceOrNull()) {
      application->RemoveWindowClass(kEffectControlsWindowTypeID);
    }
  }
  // Both stations are disposed unconditionally. A fully built handler always registered them.
  DisposeStation(StationName(kResetStation));
  DisposeStation(StationName(kAudioPlayerRelayStation));
  // The check avoids clearing a newer handler's pointer.
  if (gInstance == this) {
    gInstance = nullptr;
  }
}

bool EffectControlsHandler::ObeyCommand(CommandID command) {
  // Each of the three commands is consumed here only when its handler reports success. Otherwise
  // it falls through to CommandHandler::ObeyCommand like every other command.
  switch (command) {
    case kCommandSelectFindBox:
      if (OnSelectFindBox()) {
        return true;
      }
      break;
    case kCommandSelectNextPanel:
      if (OnSelectNextPanel()) {
        return true;
      }
      break;
    case kCommandSelectPreviousPanel:
      if (OnSelectPreviousPanel()) {
        return true;
      }
      break;
    default:
      break;
  }
  return CommandHandler::ObeyCommand(command);
}

// The saved state is ignored. Any earlier view is destroyed first, so the handler holds at most
// one view.
TabView* EffectControlsHandler::CreateTabView(TabFrame* frame, const PropertyList& /*state*/) {
  if (mView) {
    mView->Destroy();
    mView.reset();
  }
  Application& application = Application::Instance();
  // The handler keeps shared ownership in mView. The frame receives a raw pointer, valid while
  // mView holds it.
  auto view = std::make_shared<EffectControlsView>(application.GetParentForNewViews(),
                                                   std::string(kContextName));
  mView = view;
  view->Create(GetHandlerID(), view->GetName(), frame, true);

  // A new view shows the active sequence and the current clip selection at once, instead of
  // waiting for the next change.
  if (SequenceRef sequence = application.GetActiveSequence()) {
    view->OnSequenceActivated(sequence);
    view->RefreshFromClipSelection();
  }
  // This applies a tool chosen before the view existed.
  view->SetToolMode(mToolMode);
  return view.get();
}

// Returns null for a view that was destroyed but not yet forgotten.
EffectControlsView* EffectControlsHandler::GetView() const {
  return mView && !mView->IsDestroyed() ? mView.get() : nullptr;
}

// Drops a view destroyed elsewhere, such as a closed tab, so `if (mView)` means a live view.
void EffectControlsHandler::ForgetDestroyedView() {
  if (mView && mView->IsDestroyed()) {
    mView.reset();
  }
}

void EffectControlsHandler::ListenToMessage(const Message& message) {
  // Runs first, so every mView check below refers to a live view.
  ForgetDestroyedView();
  if (const auto* opened = message.As<TrackItemSelectionOpenedMessage>()) {
    // Only the first opened item is checked. A selection that opens with a transition raises the
    // panel, and every other selection-opened message is ignored.
    const bool transition =
        !opened->items.empty() && opened->items.front() && opened->items.front()->IsTransition();
    if (transition && mView) {
      mView->BringToFront(true, false);
    }
    return;
  }
  if (message.Is<PenToolSelectedMessage>()) {
    SetToolMode(ToolMode::kPen);
  } else if (message.Is<HandToolSelectedMessage>()) {
    SetToolMode(ToolMode::kHand);
  } else if (message.Is<ZoomToolSelectedMessage>()) {
    SetToolMode(ToolMode::kZoom);
  } else if (message.Is<PointerToolSelectedMessage>() ||
             message.Is<TrackSelectForwardToolSelectedMessage>() ||
             message.Is<RippleToolSelectedMessage>() || message.Is<RollToolSelectedMessage>() ||
             message.Is<RateStretchToolSelectedMessage>() ||
             message.Is<RazorToolSelectedMessage>() || message.Is<SlipToolSelectedMessage>() ||
             message.Is<SlideToolSelectedMessage>()) {
    // Every editing tool listed selects the pointer mode here. Any other message leaves the mode
    // unchanged.
    SetToolMode(ToolMode::kPointer);
  }
}

// The mode is stored even without a view, so CreateTabView can apply it later.
void EffectControlsHandler::SetToolMode(ToolMode mode) {
  mToolMode = mode;
  if (mView) {
    mView->SetToolMode(mode);
  }
}
