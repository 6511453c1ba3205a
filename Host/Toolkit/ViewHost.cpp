/*
 * Hosts a tree of views under one root inside a window-sized image. It routes pointer, gesture,
 * keyboard and text input to those views, paints the parts marked dirty, and runs at most one drag
 * at a time. Pointer handlers first record the point and modifiers, then either pass the event to
 * a running DragDrop or pick a target: the captured view if it is still in this host and shown,
 * otherwise the view under the point. Capture, hover and tooltip views are held weakly, and
 * ForgetViewsIn drops them when their branch leaves. Keys go to the current target first, then to
 * the shortcut table.
 */
#include "Host/Toolkit/ViewHost.h"

#include <chrono>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/DataObject.h"
#include "Host/Toolkit/DragDrop.h"
#include "Host/Toolkit/PersistentToolTip.h"
#include "Host/Toolkit/RepeatTimer.h"
#include "Host/Toolkit/ShortcutManager.h"
#include "Host/Toolkit/ViewBase.h"

namespace {

// Each button gets its own bit in mButtonsDown; a button whose enum value is 1 maps to mask 0b10,
// so several buttons can be down at once.
std::uint32_t ButtonBit(MouseButton button) {
  return 1u << static_cast<unsigned>(button);
}

// Gives a raw view pointer shared ownership for the span of a call, so a view detached by a
// callback stays valid until the caller is done; null stays null.
std::shared_ptr<ViewBase> Lock(ViewBase* view) {
  return view != nullptr ? view->shared_from_this() : nullptr;
}

}  // namespace

ViewHost::ViewHost(Size size, double scale, Commander* superCommander)
    : Commander(superCommander), mSize(size), mScale(scale), mImage(size, scale) {}

// The tooltip is hidden first so its timer, whose callback captures this, is cancelled. The drag
// is moved out before Cancel so any re-entry sees no drag. The root is then left without a pointer
// back to this host.
ViewHost::~ViewHost() {
  HideToolTip();
  if (mDrag != nullptr) {
    const std::unique_ptr<DragDrop> drag = std::move(mDrag);
    drag->Cancel();
  }
  if (mRoot != nullptr) {
    mRoot->mHost = nullptr;
    if (mRoot->GetSuperCommander() == this) {
      mRoot->SetSuperCommander(nullptr);
    }
  }
}

// The same root is a no-op and a root with a parent is refused. A root still owned by another host
// is first taken from it, so a view is root of only one host. The old branch is forgotten before
// detaching, so capture, hover, tooltip and drag target cannot point into it. The super commander
// is reset only if it was this host.
void ViewHost::SetRootView(std::shared_ptr<ViewBase> root) {
  if (root == mRoot) {
    return;
  }
  if (root != nullptr) {
    if (!HOST_VERIFY(root->GetParent() == nullptr, "The root view must not have a parent")) {
      return;
    }
    if (root->mHost != nullptr) {
      root->mHost->SetRootView(nullptr);
    }
  }
  // The copy keeps the old root alive after mRoot is reset.
  if (const std::shared_ptr<ViewBase> old = mRoot) {
    ForgetViewsIn(*old);
    mRoot.reset();
    old->mHost = nullptr;
    if (old->GetSuperCommander() == this) {
      old->SetSuperCommander(nullptr);
    }
  }
  mRoot = std::move(root);
  if (mRoot != nullptr) {
    mRoot->mHost = this;
    if (mRoot->GetSuperCommander() == nullptr) {
      mRoot->SetSuperCommander(this);
    }
    mRoot->SetBounds(Rect::FromSize(0, 0, mSize.width, mSize.height));
    mRoot->FinishCreate();
  }
  InvalidateAll();
}

void ViewHost::Resize(Size size) {
  mSize = size;
  // A new image has none of the old pixels, hence the full invalidation below.
  mImage = Image(size, mScale);
  if (mRoot != nullptr) {
    mRoot->SetBounds(Rect::FromSize(0, 0, size.width, size.height));
  }
  InvalidateAll();
}

// --- Pointer state ---

std::shared_ptr<ViewBase> ViewHost::CapturedView() const {
  // Capture is weak and is not cleared here: a captured view that moved to another host or is
  // hidden simply counts as no capture.
  std::shared_ptr<ViewBase> view = mCapture.lock();
  if (view != nullptr && (view->GetHost() != this || !view->IsShown())) {
    return nullptr;
  }
  return view;
}

ViewBase* ViewHost::GetCaptureView() const {
  return CapturedView().get();
}

ViewBase* ViewHost::GetViewAt(Point point) const {
  // The window point is converted into the root's local coordinates before the hit test.
  return mRoot != nullptr ? mRoot->FindViewAt(mRoot->ParentToLocal(point)) : nullptr;
}

std::shared_ptr<ViewBase> ViewHost::HitView(Point point) const {
  return Lock(GetViewAt(point));
}

// The captured view wins over the one under the pointer, so a view that holds capture keeps
// getting events outside its bounds.
std::shared_ptr<ViewBase> ViewHost::MouseTarget(Point point) const {
  if (std::shared_ptr<ViewBase> captured = CapturedView()) {
    return captured;
  }
  return HitView(point);
}

// The new holder is stored before the old one is told it lost capture; setting the same view again
// sends no notice.
void ViewHost::SetCapture(ViewBase& view) {
  std::shared_ptr<ViewBase> previous = mCapture.lock();
  mCapture = view.weak_from_this();
  if (previous != nullptr && previous.get() != &view) {
    NotifyCaptureLost(previous);
  }
}

void ViewHost::TakeCaptureAway() {
  std::shared_ptr<ViewBase> previous = mCapture.lock();
  mCapture.reset();
  // previous may be null, which NotifyCaptureLost ignores.
  NotifyCaptureLost(previous);
}

void ViewHost::NotifyCaptureLost(const std::shared_ptr<ViewBase>& view) {
  // A view being torn down has nothing left to roll back.
  if (view != nullptr && !view->mDestroying) {
    view->MouseCaptureLostSelf();
  }
}

void ViewHost::ReleaseCapture(ViewBase& view) {
  // Only the current holder can release capture, and it hears no capture-lost notice because it
  // gave capture up itself.
  if (mCapture.lock().get() == &view) {
    mCapture.reset();
  }
}

// Called before a branch leaves the tree: every weak reference to a view inside it is dropped, and
// a drag aimed at it is re-aimed.
void ViewHost::ForgetViewsIn(ViewBase& branch) {
  if (const std::shared_ptr<ViewBase> captured = mCapture.lock();
      captured != nullptr && branch.Contains(*captured)) {
    TakeCaptureAway();
  }
  if (const std::shared_ptr<ViewBase> hovered = mHover.lock();
      hovered != nullptr && branch.Contains(*hovered)) {
    mHover.reset();
  }
  if (const std::shared_ptr<ViewBase> tipView = mToolTipView.lock();
      tipView != nullptr && branch.Contains(*tipView)) {
    HideToolTip();
  }
  if (mDrag != nullptr) {
    if (ViewBase* target = mDrag->GetCurrentTarget();
        target != nullptr && branch.Contains(*target)) {
      // The target goes away under the drag: it hears it leave, the drag looks again.
      if (mMousePoint) {
        mDrag->Move(*mMousePoint, GetAsyncKeyModifiers());
      }
    }
  }
}

void ViewHost::NoteInput(Point point, KeyModifiers modifiers) {
  // The stored point is what the tooltip timer, modifier changes and StartDrag use later;
  // MouseExit resets it.
  mMousePoint = point;
  SetAsyncKeyModifiers(modifiers);
}

void ViewHost::HideToolTip() {
  // A timer id of 0 means none is pending; cancelling one keeps a stale callback from showing a
  // tip.
  if (mToolTipTimer != 0) {
    RepeatTimer::Instance().Cancel(mToolTipTimer);
    mToolTipTimer = 0;
  }
  mToolTipView.reset();
  mToolTipText.clear();
  // Taking the tip's view out of the tree may come back here.
  const std::unique_ptr<PersistentToolTip> tip = std::move(mToolTip);
}

void ViewHost::UpdateToolTip(const std::shared_ptr<ViewBase>& view, Point point) {
  // Walks from the view up through its parents, asking each for text at the point in its own
  // coordinates, and the first non-empty text wins. Example: a button with no tip inside a panel
  // that has one makes the panel the owner.
  ViewBase* owner = view.get();
  std::string text;
  for (; owner != nullptr; owner = owner->GetParent()) {
    text = owner->GetToolTipSelf(owner->WindowToLocal(point));
    if (!text.empty()) {
      break;
    }
  }
  // The owner and text are unchanged, so the delay is not restarted while the pointer moves within
  // the same tip area.
  if (owner != nullptr && owner == mToolTipView.lock().get() && text == mToolTipText) {
    return;  // the same tip, shown or on its way
  }
  HideToolTip();
  if (owner == nullptr) {
    return;
  }
  mToolTipView = owner->shared_from_this();
  mToolTipText = text;
  // When the timer fires it clears its own id, then shows a tip only if the view is alive and
  // shown, the pointer is inside the window and no button is down.
  mToolTipTimer = RepeatTimer::Instance().Schedule(
      std::chrono::milliseconds(kToolTipDelayMilliseconds), [this] {
        mToolTipTimer = 0;
        const std::shared_ptr<ViewBase> tipView = mToolTipView.lock();
        if (tipView == nullptr || !tipView->IsShown() || !mMousePoint || mButtonsDown != 0) {
          return;
        }
        mToolTip = std::make_unique<PersistentToolTip>(*tipView, mToolTipText, *mMousePoint);
      });
}

void ViewHost::UpdateHover(const std::shared_ptr<ViewBase>& view) {
  // Only the view left behind is notified. mHover is set before MouseLeaveSelf so any re-entry
  // sees the new value.
  const std::shared_ptr<ViewBase> old = mHover.lock();
  if (old == view) {
    return;
  }
  mHover = view;
  if (old != nullptr) {
    old->MouseLeaveSelf();
  }
}

void ViewHost::UpdateCursor(const std::shared_ptr<ViewBase>& view, Point point,
                            KeyModifiers modifiers) {
  // Disabled views are skipped, but their parents are still asked. The first SetCursorSelf that
  // returns true wins; if none does, the arrow is used.
  for (std::shared_ptr<ViewBase> candidate = view; candidate != nullptr;
       candidate = Lock(candidate->GetParent())) {
    if (candidate->IsEnabledInTree() &&
        candidate->SetCursorSelf(candidate->WindowToLocal(point), modifiers)) {
      return;
    }
  }
  SetCurrentCursor(Cursor::kOSArrow);
}

void ViewHost::FocusOnClick(ViewBase& view) {
  // The nearest view that takes focus on click wins. The walk stops there even when that view is
  // already on duty, so outer views cannot take focus.
  for (ViewBase* candidate = &view; candidate != nullptr; candidate = candidate->GetParent()) {
    if (candidate->TakesFocusOnClick()) {
      if (!candidate->IsOnDuty()) {
        candidate->BecomeTarget();
      }
      return;
    }
  }
}

// --- Input ---

void ViewHost::MouseDown(MouseButton button, Point point, KeyModifiers modifiers, int clickCount) {
  // Any press hides the tooltip. During a drag, and for the middle button, only the button state
  // is kept.
  NoteInput(point, modifiers);
  mButtonsDown |= ButtonBit(button);
  HideToolTip();
  if (mDrag != nullptr || button == MouseButton::kMiddle) {
    return;
  }
  std::shared_ptr<ViewBase> view = CapturedView();
  if (view == nullptr) {
    view = HitView(point);
    UpdateHover(view);
  }
  if (view == nullptr || !view->IsEnabledInTree()) {
    return;
  }
  // Focus moves before the view sees the press. A left press with clickCount 2 is sent as a
  // multi-click, not a plain down.
  FocusOnClick(*view);
  const Point local = view->WindowToLocal(point);
  if (button == MouseButton::kRight) {
    view->RightButtonDownSelf(local, modifiers);
  } else if (clickCount > 1) {
    view->LeftButtonMultiClickSelf(local, modifiers, clickCount);
  } else {
    view->LeftButtonDownSelf(local, modifiers);
  }
}

void ViewHost::MouseUp(MouseButton button, Point point, KeyModifiers modifiers) {
  NoteInput(point, modifiers);
  mButtonsDown &= ~ButtonBit(button);
  // During a drag only a left release drops; other releases are swallowed.
  if (mDrag != nullptr) {
    if (button == MouseButton::kLeft) {
      FinishDrag(point, modifiers);
    }
    return;
  }
  if (button == MouseButton::kMiddle) {
    return;
  }
  const std::shared_ptr<ViewBase> view = MouseTarget(point);
  if (view != nullptr && view->IsEnabledInTree()) {
    const Point local = view->WindowToLocal(point);
    if (button == MouseButton::kRight) {
      view->RightButtonUpSelf(local, modifiers);
    } else {
      view->LeftButtonUpSelf(local, modifiers);
    }
  }
  // The up handler may have released capture, so hover and cursor are resolved again at the
  // pointer once no view holds it.
  if (CapturedView() == nullptr) {
    const std::shared_ptr<ViewBase> hit = HitView(point);
    UpdateHover(hit);
    UpdateCursor(hit, point, modifiers);
  }
}

void ViewHost::MouseMove(Point point, KeyModifiers modifiers) {
  NoteInput(point, modifiers);
  if (mDrag != nullptr) {
    mDrag->Move(point, modifiers);
    return;
  }
  std::shared_ptr<ViewBase> view = CapturedView();
  // While a view holds capture, hover, cursor and tooltip stay as they were and only the captured
  // view gets moves. The tooltip is tracked only with no button down.
  if (view == nullptr) {
    view = HitView(point);
    UpdateHover(view);
    UpdateCursor(view, point, modifiers);
    if (mButtonsDown == 0) {
      UpdateToolTip(view, point);
    }
  }
  if (view != nullptr && view->IsEnabledInTree()) {
    view->MouseMoveSelf(view->WindowToLocal(point), modifiers);
  }
}

void ViewHost::MouseExit() {
  // With no stored point, a pending tooltip and modifier-driven drag updates do nothing.
  mMousePoint.reset();
  HideToolTip();
  if (mDrag != nullptr) {
    if (ViewBase* target = mDrag->GetCurrentTarget()) {
      // Outside the window nothing is under the pointer.
      const std::shared_ptr<ViewBase> alive = Lock(target);
      // (-1, -1) lies outside the root bounds, which start at (0, 0). alive keeps the old target
      // valid while Move makes it leave.
      mDrag->Move(Point{-1, -1}, GetAsyncKeyModifiers());
    }
    return;
  }
  if (CapturedView() == nullptr) {
    UpdateHover(nullptr);
  }
}

namespace {

// Offers a wheel or gesture event to `view` and its parents, each in its own coordinates.
template <class Event, class Hook>
bool Bubble(std::shared_ptr<ViewBase> view, const Event& windowEvent, Hook hook) {
  // Disabled views are skipped, but their parents still get the event. Each view gets a copy whose
  // point is in its own coordinates, and the first hook that returns true ends the walk.
  for (; view != nullptr; view = Lock(view->GetParent())) {
    if (!view->IsEnabledInTree()) {
      continue;
    }
    Event local = windowEvent;
    local.point = view->WindowToLocal(windowEvent.point);
    if (((*view).*hook)(local)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool ViewHost::MouseWheel(const WheelEvent& event) {
  NoteInput(event.point, event.modifiers);
  // Gestures go to the view under the pointer even when another view holds capture, and during a
  // drag they are not handled.
  return mDrag == nullptr && Bubble(HitView(event.point), event, &ViewBase::MouseWheelSelf);
}

bool ViewHost::MouseMagnify(const MagnifyEvent& event) {
  NoteInput(event.point, event.modifiers);
  return mDrag == nullptr && Bubble(HitView(event.point), event, &ViewBase::MouseMagnifySelf);
}

bool ViewHost::MousePan(const PanEvent& event) {
  NoteInput(event.point, event.modifiers);
  return mDrag == nullptr && Bubble(HitView(event.point), event, &ViewBase::MousePanSelf);
}

bool ViewHost::KeyDown(const KeyEvent& event) {
  SetAsyncKeyModifiers(event.modifiers);
  // While a drag runs, Escape cancels it and every key is reported handled.
  if (mDrag != nullptr) {
    if (event.key == KeyCode::kEscape) {
      CancelDrag();
    }
    return true;  // the drag owns the keyboard while it runs
  }
  if (GetTarget().ProcessKeyDown(event)) {
    return true;
  }
  const ShortcutManager& shortcuts = GetShortcutManager();
  const std::optional<CommandID> command =
      shortcuts.FindCommandForKey(KeyStroke(event.key, event.modifiers));
  if (!command) {
    return false;
  }
  // A repeat of a command that forbids key repeats is swallowed: it is reported handled but not
  // sent.
  if (event.isRepeat && shortcuts.AreKeyRepeatsDisabled(*command)) {
    return true;
  }
  // A command its handler reports disabled is not sent; one nobody reports on is tried.
  CommandStatus status;
  if (GetTarget().ProcessCommandStatus(*command, status) && !status.enabled) {
    return true;
  }
  GetTarget().ProcessCommand(*command);
  return true;
}

bool ViewHost::TextInput(std::string_view utf8) {
  // Empty text is not offered to the target and counts as not handled.
  if (mDrag != nullptr || utf8.empty()) {
    return false;
  }
  return GetTarget().ProcessTextInput(utf8);
}

void ViewHost::ModifiersChanged(KeyModifiers modifiers) {
  SetAsyncKeyModifiers(modifiers);
  // The drag is moved again at the last point, so it sees the new modifiers without a pointer
  // move.
  if (mDrag != nullptr) {
    if (mMousePoint) {
      mDrag->Move(*mMousePoint, modifiers);
    }
    return;
  }
  if (mMousePoint && CapturedView() == nullptr) {
    UpdateCursor(HitView(*mMousePoint), *mMousePoint, modifiers);
  }
}

bool ViewHost::DoCommand(CommandID command) {
  return GetTarget().ProcessCommand(command);
}

CommandStatus ViewHost::GetCommandStatus(CommandID command) {
  CommandStatus status;
  // If no handler reports, the default CommandStatus is returned.
  GetTarget().ProcessCommandStatus(command, status);
  return status;
}

ShortcutManager& ViewHost::GetShortcutManager() const {
  // A host-specific shortcut table, if set, wins over the shared one.
  return mShortcuts != nullptr ? *mShortcuts : ShortcutManager::Instance();
}

// --- Painting ---

void ViewHost::InvalidateAll() {
  InvalidateWindowRect(Rect::FromSize(0, 0, mSize.width, mSize.height));
}

void ViewHost::InvalidateWindowRect(const Rect& rect) {
  // The rectangle is clipped to the host, so an area wholly outside adds only an empty
  // intersection.
  mDirty.Add(rect.Intersect(Rect::FromSize(0, 0, mSize.width, mSize.height)));
}

void ViewHost::SetBackgroundColor(Color color) {
  if (color != mBackground) {
    mBackground = color;
    InvalidateAll();
  }
}

Region ViewHost::Render() {
  // A Render called from inside painting returns an empty region and leaves the dirty region
  // alone.
  if (mRendering) {
    return {};
  }
  Region painted = std::move(mDirty);
  // Clear is called because a moved-from region is in a valid but unspecified state. Areas marked
  // dirty while painting build up again for the next call.
  mDirty.Clear();
  // With nothing dirty, or an empty image, nothing is painted and the presenter is not called.
  if (painted.IsEmpty() || mImage.IsEmpty()) {
    return painted;
  }
  mRendering = true;
  // The local copy keeps the root alive even if painting replaces it.
  const std::shared_ptr<ViewBase> root = mRoot;
  {
    DC dc(mImage);
    for (const Rect& rect : painted.Rects()) {
      DC::ScopedClip clip(dc, rect);
      // An opaque root that covers the area paints all of it.
      if (root == nullptr || !root->IsShown() || !root->IsOpaque() ||
          root->GetBounds().Intersect(rect) != rect) {
        dc.ClearRect(rect, mBackground);
      }
      if (root != nullptr) {
        root->PaintTree(dc);
      }
    }
  }
  mRendering = false;
  if (mPresenter) {
    // The presenter runs only after mRendering is reset, so it may call Render again.
    mPresenter(mImage, painted);
  }
  return painted;
}

// --- Drag and drop ---

bool ViewHost::StartDrag(std::shared_ptr<const DataObject> data, DropEffect allowedEffects,
                         std::weak_ptr<ViewBase> source,
                         std::function<void(DropEffect)> onFinished) {
  // The drag is refused without data or while another drag runs.
  if (!HOST_VERIFY(data != nullptr, "Invalid drag data") ||
      !HOST_VERIFY(mDrag == nullptr, "A drag is already running")) {
    return false;
  }
  // Capture is taken away, so the view that started the drag hears capture lost and stops getting
  // pointer events.
  TakeCaptureAway();
  mDrag = std::make_unique<DragDrop>(*this, std::move(data), allowedEffects, std::move(source),
                                     std::move(onFinished));
  if (mMousePoint) {
    // The drag is aimed at once at the last known point, without waiting for a move.
    mDrag->Move(*mMousePoint, GetAsyncKeyModifiers());
  }
  return true;
}

void ViewHost::FinishDrag(Point point, KeyModifiers modifiers) {
  // Out of the member first, so that the drop's hooks may start the next drag.
  const std::unique_ptr<DragDrop> drag = std::move(mDrag);
  drag->Drop(point, modifiers);
}

void ViewHost::CancelDrag() {
  // Doing nothing when no drag runs makes this safe to call from Escape handling and teardown
  // alike.
  if (mDrag != nullptr) {
    const std::unique_ptr<DragDrop> drag = std::move(mDrag);
    drag->Cancel();
  }
}
