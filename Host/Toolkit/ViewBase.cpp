/*
 * Keeps a tree of views in which each parent owns its children by shared pointer and each child
 * knows its parent and its position among its siblings. Geometry, visibility, invalidation and
 * painting travel down or up that tree. Painting starts at PaintTree, which clips to the view and
 * may paint through a back buffer; PaintContent then paints the view, then the children that meet
 * the clip, found by a linear scan or through a lazily made index. Tree and layout changes report
 * to ChildLayoutChanged so that index goes stale, and invalidation climbs to the root's host.
 * Hooks run with the view kept alive by KeepAliveForDispatch, so a handler may release its own
 * view.
 */
#include "Host/Toolkit/ViewBase.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/ChildPaintIndex.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Image.h"
#include "Host/Toolkit/MenuTracker.h"
#include "Host/Toolkit/ViewHost.h"

ViewBase::ViewBase(Commander* superCommander) : Commander(superCommander) {}

ViewBase::~ViewBase() {
  // Children that outlive us (held elsewhere) become roots of their own.
  for (const std::shared_ptr<ViewBase>& child : mChildren) {
    // Null slots can only be gaps left by a RemovalBatch.
    if (child) {
      child->mParent = nullptr;
    }
  }
}

// Empty when the view is not owned by a shared_ptr; callers hold the result while a hook runs so
// the view outlives it.
std::shared_ptr<const void> ViewBase::KeepAliveForDispatch() const {
  return weak_from_this().lock();
}

// --- Tree ---

void ViewBase::AddChild(std::shared_ptr<ViewBase> child) {
  // Refusing an ancestor, or the view itself (Contains counts it), keeps the tree free of cycles.
  if (!HOST_VERIFY(child != nullptr && !child->Contains(*this), "Invalid child view")) {
    return;
  }
  if (!HOST_VERIFY(!mDestroying, "Adding a child to a destroyed view")) {
    return;
  }
  // Re-adding a current child is a no-op: it keeps its place instead of moving to the top.
  if (child->mParent == this) {
    return;
  }
  // A child has at most one owner, either a parent or a host as its root, and leaves it first.
  if (child->mParent != nullptr) {
    child->RemoveFromParent();
  } else if (child->mHost != nullptr) {
    child->mHost->SetRootView(nullptr);
  }
  child->mParent = this;
  // Appended last, so it becomes the topmost sibling and its position equals the old child count.
  child->mPositionInParent = mChildren.size();
  mChildren.push_back(child);
  ChildLayoutChanged();
  // Leaving the old parent cleared a super commander that was that parent.
  if (child->GetSuperCommander() == nullptr) {
    child->SetSuperCommander(this);
  }
  // Invalidate comes after the parent link so that IsShown can reach the host.
  child->FinishCreate();
  child->Invalidate();
}

std::shared_ptr<ViewBase> ViewBase::RemoveChild(ViewBase& child) {
  const std::size_t position = PositionOf(child);
  // Not a child of this view: nothing to release.
  if (position == mChildren.size()) {
    return nullptr;
  }
  // Taken before the slot is cleared, so the child lives at least until the caller drops the
  // result.
  std::shared_ptr<ViewBase> released = mChildren[position];
  // Invalidated while still linked, because InvalidateRect does nothing once the child cannot
  // reach the host.
  child.Invalidate();
  ViewHost* const host = GetHost();
  // Inside a batch the slot just becomes null, so every other child's position stays valid until
  // CloseUpChildren.
  if (mRemovalBatches > 0) {
    mChildren[position].reset();
  } else {
    // Erasing shifts later siblings down: removing position 1 of four renumbers the children at 2
    // and 3 to 1 and 2.
    mChildren.erase(mChildren.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < mChildren.size(); ++i) {
      mChildren[i]->mPositionInParent = i;
    }
  }
  ChildLayoutChanged();
  child.mParent = nullptr;
  if (host != nullptr) {
    // Host state inside the branch is dropped only after the child has left the tree.
    host->ForgetViewsIn(child);
  }
  // Only a super commander that is this view is cleared; one given at construction stays.
  if (child.GetSuperCommander() == this) {
    child.SetSuperCommander(nullptr);
  }
  return released;
}

std::size_t ViewBase::PositionOf(const ViewBase& child) const {
  // A view with another parent gets mChildren.size(), the not-found value.
  if (child.mParent != this) {
    return mChildren.size();
  }
  const std::size_t position = child.mPositionInParent;
  // The cached position is checked against its slot; when it is stale, a debug assertion fires and
  // a linear search still answers.
  if (HOST_VERIFY(position < mChildren.size() && mChildren[position].get() == &child,
                  "A child's position in its parent is out of date")) {
    return position;
  }
  const auto found = std::find_if(mChildren.begin(), mChildren.end(),
                                  [&](const auto& candidate) { return candidate.get() == &child; });
  return static_cast<std::size_t>(found - mChildren.begin());
}

ViewBase::RemovalBatch::RemovalBatch(ViewBase& view) : mView(view) {
  // A counter, so batches may nest and only the outermost one closes up.
  ++mView.mRemovalBatches;
}

ViewBase::RemovalBatch::~RemovalBatch() {
  if (--mView.mRemovalBatches == 0) {
    mView.CloseUpChildren();
  }
}

void ViewBase::CloseUpChildren() {
  // Every gap goes in one pass and the survivors are renumbered, so k removals in a batch cost
  // linear time rather than k erases.
  std::erase(mChildren, nullptr);
  for (std::size_t i = 0; i < mChildren.size(); ++i) {
    mChildren[i]->mPositionInParent = i;
  }
  ChildLayoutChanged();
}

void ViewBase::ChildLayoutChanged() {
  // Only an index that exists needs telling; views that never had many children have none.
  if (mPaintIndex) {
    mPaintIndex->MarkStale();
  }
}

void ViewBase::RemoveFromParent() {
  if (mParent != nullptr) {
    mParent->RemoveChild(*this);
  }
}

bool ViewBase::Contains(const ViewBase& view) const {
  // Walks from `view` up to the root, so a view contains itself.
  for (const ViewBase* candidate = &view; candidate != nullptr; candidate = candidate->mParent) {
    if (candidate == this) {
      return true;
    }
  }
  return false;
}

ViewBase& ViewBase::GetRootView() {
  ViewBase* view = this;
  while (view->mParent != nullptr) {
    view = view->mParent;
  }
  return *view;
}

// Only a root holds mHost, so the answer comes from the top of the tree.
ViewHost* ViewBase::GetHost() const {
  const ViewBase* view = this;
  while (view->mParent != nullptr) {
    view = view->mParent;
  }
  return view->mHost;
}

// --- Geometry ---

void ViewBase::SetBounds(const Rect& bounds) {
  Rect newBounds = bounds;
  // Negative extents collapse to empty: left 10 and right 5 give right 10, width 0.
  newBounds.right = std::max(newBounds.right, newBounds.left);
  newBounds.bottom = std::max(newBounds.bottom, newBounds.top);
  if (newBounds == mBounds) {
    return;
  }
  // Invalidating before and after the change repaints both the area left and the area newly
  // covered.
  Invalidate();
  mBounds = newBounds;
  Invalidate();
  if (mParent != nullptr) {
    mParent->ChildLayoutChanged();
  }
  // The hook sees the clamped bounds.
  SetBoundsSelf(mBounds);
}

void ViewBase::MoveTo(Point topLeft) {
  SetBounds(Rect::FromSize(topLeft.x, topLeft.y, mBounds.Width(), mBounds.Height()));
}

void ViewBase::Resize(Size size) {
  SetBounds(Rect::FromSize(mBounds.left, mBounds.top, size.width, size.height));
}

Point ViewBase::LocalToWindow(Point point) const {
  // Each step adds one view's top-left, the root's included: local (0, 0) of a view at (5, 5)
  // inside a root at (10, 20) maps to (15, 25).
  for (const ViewBase* view = this; view != nullptr; view = view->mParent) {
    point = view->LocalToParent(point);
  }
  return point;
}

Point ViewBase::WindowToLocal(Point point) const {
  // Only translation separates the two systems, so subtracting the view's window origin inverts
  // LocalToWindow.
  return point - LocalToWindow(Point{0, 0});
}

Rect ViewBase::LocalToWindow(const Rect& rect) const {
  const Point origin = LocalToWindow(Point{0, 0});
  return rect.Offset(origin.x, origin.y);
}

// --- Visibility and enabling ---

void ViewBase::Show() {
  SetVisible(true);
}

void ViewBase::Hide() {
  SetVisible(false);
}

void ViewBase::SetVisible(bool visible) {
  if (visible == mVisible) {
    return;
  }
  // Hooks below may release the view; this keeps it alive until SetVisible returns.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  if (mParent != nullptr) {
    mParent->ChildLayoutChanged();
  }
  if (visible) {
    // Made visible before invalidating, as InvalidateRect does nothing while the view is not
    // shown.
    mVisible = true;
    Invalidate();
    ShowSelf();
    return;
  }
  // Hiding invalidates first for the same reason, while the view still shows.
  Invalidate();
  mVisible = false;
  LeaveHostState();
  // Focus inside the hidden view moves up to its super commander.
  if (Commander* superCommander = GetSuperCommander(); superCommander != nullptr && IsOnDuty()) {
    superCommander->BecomeTarget();
  }
  HideSelf();
}

bool ViewBase::IsShown() const {
  // Every view up to the root must be visible, and the root must have a host.
  const ViewBase* view = this;
  for (; view != nullptr; view = view->mParent) {
    if (!view->mVisible) {
      return false;
    }
    if (view->mParent == nullptr) {
      break;
    }
  }
  return view != nullptr && view->mHost != nullptr;
}

void ViewBase::SetEnabled(bool enabled) {
  if (enabled == mEnabled) {
    return;
  }
  mEnabled = enabled;
  Invalidate();
}

bool ViewBase::IsEnabledInTree() const {
  // A disabled ancestor disables the whole branch below it.
  for (const ViewBase* view = this; view != nullptr; view = view->mParent) {
    if (!view->mEnabled) {
      return false;
    }
  }
  return true;
}

// --- Painting ---

void ViewBase::Invalidate() {
  InvalidateRect(GetLocalBounds());
}

void ViewBase::InvalidateRect(const Rect& rect) {
  if (!IsShown()) {
    return;
  }
  Rect area = rect;
  const ViewBase* view = this;
  // At each level the area is clipped to that view and moved into its parent's coordinates, the
  // root's step giving window coordinates: a 50 by 50 rect in a 20 by 20 child at (10, 10) becomes
  // (10, 10)-(30, 30) in the parent.
  for (; view != nullptr; view = view->mParent) {
    area = area.Intersect(view->GetLocalBounds());
    // Clipped away entirely: nothing to repaint.
    if (area.IsEmpty()) {
      return;
    }
    area = area.Offset(view->mBounds.left, view->mBounds.top);
    if (view->mParent == nullptr) {
      view->mHost->InvalidateWindowRect(area);
    }
  }
}

void ViewBase::UpdateNow() {
  if (ViewHost* host = GetHost()) {
    host->Render();
  }
}

void ViewBase::SetDoubleBuffered(bool doubleBuffered) {
  if (doubleBuffered == mDoubleBuffered) {
    return;
  }
  mDoubleBuffered = doubleBuffered;
  // The buffer is freed as soon as double buffering is turned off.
  if (!doubleBuffered) {
    mBackBuffer.reset();
  }
  Invalidate();
}

void ViewBase::PaintTree(DC& dc) {
  if (!mVisible) {
    return;
  }
  // Restores the caller's origin and clip on every return.
  DC::ScopedState state(dc);
  dc.OffsetOrigin(mBounds.left, mBounds.top);
  dc.PushClip(GetLocalBounds());
  const Rect clip = dc.GetClipBox();
  // No part of the view lies in the area being painted.
  if (clip.IsEmpty()) {
    return;
  }
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  // Every DC paints into an image that is shown whole once painted, a back buffer already: an
  // opaque view paints straight into it, as a buffer of its own would only be copied there.
  if (!mDoubleBuffered || mOpaque) {
    PaintContent(dc);
    return;
  }
  const double scale = dc.GetScaleFactor();
  // The buffer is rebuilt only when the view's size or the DC's scale has changed.
  if (mBackBuffer == nullptr || mBackBufferSize != GetSize() || mBackBufferScale != scale) {
    mBackBuffer = std::make_unique<Image>(GetSize(), scale);
    mBackBufferSize = GetSize();
    mBackBufferScale = scale;
  }
  {
    DC offscreen(*mBackBuffer);
    // Only the part being painted is cleared and repainted; the rest of the buffer keeps pixels
    // from earlier paints.
    DC::ScopedClip offscreenClip(offscreen, clip);
    offscreen.ClearRect(clip);
    PaintContent(offscreen);
  }
  dc.DrawImage(*mBackBuffer, Point{0, 0});
}

void ViewBase::PaintContent(DC& dc) {
  {
    // PaintSelf gets its own state, so any change it makes to the DC does not reach the children.
    DC::ScopedState state(dc);
    PaintSelf(dc);
  }
  // A copy: a paint hook that changes the tree must not break this walk.
  std::vector<std::shared_ptr<ViewBase>> children;
  for (const std::size_t position : ChildPositionsMeeting(dc.GetClipBox())) {
    children.push_back(mChildren[position]);
  }
  for (const std::shared_ptr<ViewBase>& child : children) {
    // A child removed by an earlier paint hook is skipped.
    if (child->mParent == this) {
      child->PaintTree(dc);
    }
  }
}

std::vector<std::size_t> ViewBase::ChildPositionsMeeting(const Rect& area) {
  // Beyond a few dozen children (a long list's rows) an index spares visiting those elsewhere.
  constexpr std::size_t kIndexedChildren = 64;
  std::vector<std::size_t> positions;
  // Few children: a linear scan that skips hidden children and the null gaps of a removal batch.
  if (mChildren.size() < kIndexedChildren) {
    for (std::size_t position = 0; position < mChildren.size(); ++position) {
      const ViewBase* child = mChildren[position].get();
      if (child != nullptr && child->mVisible && child->mBounds.Intersects(area)) {
        positions.push_back(position);
      }
    }
    return positions;
  }
  // Created on first need and kept for later calls.
  if (!mPaintIndex) {
    mPaintIndex = std::make_unique<ChildPaintIndex>();
  }
  mPaintIndex->Find(mChildren, area, positions);
  return positions;
}

// --- Mouse ---

void ViewBase::CaptureMouse() {
  ViewHost* host = GetHost();
  if (HOST_VERIFY(host != nullptr && IsShown(), "Capturing the mouse for a hidden view")) {
    host->SetCapture(*this);
  }
}

void ViewBase::ReleaseMouse() {
  if (ViewHost* host = GetHost()) {
    host->ReleaseCapture(*this);
  }
}

bool ViewBase::HasMouseCapture() const {
  const ViewHost* host = GetHost();
  return host != nullptr && host->GetCaptureView() == this;
}

std::optional<Point> ViewBase::GetMouseLocation() const {
  const ViewHost* host = GetHost();
  if (host == nullptr) {
    return std::nullopt;
  }
  const std::optional<Point> point = host->GetMousePoint();
  if (!point) {
    return std::nullopt;
  }
  return WindowToLocal(*point);
}

ViewBase* ViewBase::FindViewAt(Point point) {
  if (!mVisible || !HitTestSelf(point)) {
    return nullptr;
  }
  // A child answers only inside its bounds, and only when it shows.
  const std::vector<std::size_t> candidates =
      ChildPositionsMeeting(Rect::FromSize(point.x, point.y, 1, 1));
  // Topmost first, so where siblings overlap the one painted last wins.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    ViewBase& child = *mChildren[*it];
    // The point moves into the child's coordinates before the search goes deeper.
    if (ViewBase* hit = child.FindViewAt(child.ParentToLocal(point))) {
      return hit;
    }
  }
  // Inside this view but on no child, so this view is the hit.
  return this;
}

bool ViewBase::HitTestSelf(Point point) const {
  return GetLocalBounds().Contains(point);
}

void ViewBase::LeaveHostState() {
  if (ViewHost* host = GetHost()) {
    host->ForgetViewsIn(*this);
  }
}

// --- Drag and drop ---

bool ViewBase::DoDragDrop(std::shared_ptr<const DataObject> data, DropEffect allowedEffects) {
  ViewHost* host = GetHost();
  if (!HOST_VERIFY(host != nullptr, "Dragging from a view outside a window")) {
    return false;
  }
  // The host gets only a weak reference to the source view.
  return host->StartDrag(std::move(data), allowedEffects, weak_from_this());
}

// --- Menus ---

std::optional<CommandID> ViewBase::TrackPopupMenu(std::string_view menuName, Point point) {
  // Held while the menu runs, so a command it sends may release this view.
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  const ViewHost* host = GetHost();
  // Without a host the menu runs with no shortcut manager.
  return RunPopupMenu(menuName, *this, LocalToWindow(point),
                      host != nullptr ? &host->GetShortcutManager() : nullptr);
}

// --- Life cycle ---

void ViewBase::FinishCreate() {
  // Runs once per view, whichever of parent or host adopts it first.
  if (mCreated) {
    return;
  }
  mCreated = true;
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  FinishCreateSelf();
}

void ViewBase::Destroy() {
  // The flag is set before any hook runs, so a Destroy reached again from DestroySelf or from a
  // child returns at once.
  if (mDestroying) {
    return;
  }
  mDestroying = true;
  const std::shared_ptr<const void> alive = KeepAliveForDispatch();
  DestroySelf();
  // Children go last to first, and each is destroyed before it is removed.
  while (!mChildren.empty()) {
    const std::shared_ptr<ViewBase> child = mChildren.back();
    child->Destroy();
    // A child destroyed earlier (or busy destroying itself) may still be here.
    RemoveChild(*child);
  }
  if (mParent != nullptr) {
    RemoveFromParent();
  } else if (mHost != nullptr) {
    mHost->SetRootView(nullptr);
  }
  DetachFromSuperCommander(false);
  // Set only after teardown has finished, so IsDestroyed stays false while the hooks run.
  mDestroyed = true;
}

void ViewBase::SetToolTip(std::string text) {
  mToolTip = std::move(text);
}

std::string ViewBase::GetToolTipSelf(Point /*point*/) const {
  // The stored text, whatever the point.
  return mToolTip;
}
