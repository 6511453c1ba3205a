/*
 * Implements the row tree of the effect list. Each row owns its children through shared pointers,
 * and the recursive walks (finish, show, hide, layout, model follow-ups) visit the row first and
 * then its children in order. Destroy is the exception and visits the children last to first.
 * Controls go into the parent view through AdoptView and are tracked by weak pointers; the base
 * itself makes only the disclosure triangle, which reports back through ListenToMessage. Controls
 * are made once, from FinishCreateSelf or, for deferring rows, from PositionSelf.
 */
#include "Host/Rows/EffectItem.h"

#include <algorithm>
#include <utility>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Toolkit/ControlMessages.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/DisclosureTriangle.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/KeyModifiers.h"
#include "Host/Toolkit/ViewBase.h"

EffectItem::EffectItem(ViewBase* parentView, std::string name, StationName station)
    : EffectItem(parentView, std::move(name),
                 std::make_shared<const StationName>(std::move(station))) {}

EffectItem::EffectItem(ViewBase* parentView, std::string name,
                       std::shared_ptr<const StationName> station)
    : mName(std::move(name)),
      mStation(station ? std::move(station) : std::make_shared<const StationName>()),
      mParentView(parentView) {
  if (parentView != nullptr) {
    // weak_from_this is empty when the view is not held by a shared_ptr; then the row cannot see
    // the view go and GetParentView keeps returning the raw pointer.
    mParentViewAlive = parentView->weak_from_this();
    mTracksParentView = !mParentViewAlive.expired();
  }
}

EffectItem::~EffectItem() {
  // Controls of a row that was never destroyed must not stay behind in the list view.
  DestroyControl(mTriangle);
}

ViewBase* EffectItem::GetParentView() const {
  // Only a view seen as shared-owned at construction can be reported gone; for it, expired means
  // destroyed.
  if (mTracksParentView && mParentViewAlive.expired()) {
    return nullptr;
  }
  return mParentView;
}

void EffectItem::ListenToMessage(const Message& message) {
  if (const auto* triangle = message.As<DisclosureTriangleStateChangedMessage>()) {
    if (IsAltDown(triangle->modifiers)) {
      // Alt-click opens or closes every row; the list does it for all sections at once.
      if (!mStation->empty()) {
        BroadcastMessage(*mStation, DisclosureStateAllChanged(triangle->open));
      }
      // Returning skips OnDisclosureStateChanged, so this row's own expanded state is not changed
      // here.
      return;
    }
    OnDisclosureStateChanged();
  }
}

void EffectItem::FinishCreateSelf() {
  if (mCreated || mDestroyed) {
    return;
  }
  // Set before the children and controls are made, so a call that re-enters during them returns at
  // once.
  mCreated = true;
  for (const auto& child : mItems) {
    child->FinishCreateSelf();
  }
  // Deferring rows get their controls later, from PositionSelf, once shown and within the visible
  // band.
  if (!DefersControls()) {
    MakeControls();
  }
}

void EffectItem::MakeControls() {
  // The guards turn a second call, a call before FinishCreateSelf, or one after Destroy into a
  // no-op.
  if (mControlsMade || !mCreated || mDestroyed) {
    return;
  }
  mControlsMade = true;
  if (CanExpand()) {
    mTriangle = AdoptControl(std::make_shared<DisclosureTriangle>(
        Rect::FromSize(0, 0, kTriangleSize, kTriangleSize), 0, mExpanded));
    // AdoptControl gives null without a parent view, so such a row has no triangle even when it
    // can expand.
    if (mTriangle) {
      AddListener(mTriangle->GetStation(), *this);
      // Visible only if the row is shown already; Show and Hide keep it in step afterwards.
      mTriangle->SetVisible(mShown);
    }
  }
  CreateRowControls();
}

bool EffectItem::MeetsView(int top) const {
  // A view that has not been sized yet tells nothing: the row counts as seen.
  if (mViewBottom <= mViewTop) {
    return true;
  }
  // The bands overlap only with strict edges: with the view at 0..300, a row of height 21 at top
  // 290 meets it, and one at top 300 does not.
  return top < mViewBottom && top + Height() > mViewTop;
}

void EffectItem::CommitPendingInput() {
  // Skips locking and filtering when nothing was ever adopted.
  if (mControls.empty()) {
    return;
  }
  for (const std::shared_ptr<ViewBase>& control : GetControls()) {
    control->CommitPendingInput();
  }
}

void EffectItem::Destroy() {
  if (mDestroyed) {
    return;
  }
  CommitPendingInput();
  mDestroyed = true;
  mShown = false;
  // Stops hearing the triangle before it is destroyed on the next line.
  RemoveListenerFromAllStations(*this);
  DestroyControl(mTriangle);
  // Children go last to first, as views do.
  for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
    (*it)->Destroy();
  }
}

void EffectItem::AddItem(std::shared_ptr<EffectItem> child) {
  // The assertion fires only for null; adding this row to itself, or adding a child that already
  // has a live parent, is dropped without a report. A child whose parent row has died has an
  // expired mParentItem and can be added again.
  if (!child || child.get() == this || !child->mParentItem.expired()) {
    HOST_ASSERT(child != nullptr, "Invalid child row");
    return;
  }
  child->mParentItem = weak_from_this();
  // The reference is to the heap row, not the vector slot, so it stays valid if later additions
  // reallocate mItems.
  EffectItem& added = *mItems.emplace_back(std::move(child));
  if (mCreated && !mDestroyed) {
    added.FinishCreateSelf();
  }
  // A child that arrives shown under a hidden, collapsed or set-aside situation is hidden so it
  // matches this row.
  if (mShown && mExpanded && !added.IsSetAside()) {
    added.Show();
  } else if (added.IsShown()) {
    added.Hide();
  }
}

void EffectItem::SetGroupLevel(int level) {
  HOST_ASSERT(level >= 0, "Negative group level");
  // The clamp keeps a negative level out of the indent: -2 becomes 0.
  mGroupLevel = std::max(level, 0);
}

int EffectItem::GetGroupLevelIndentInPixels() const {
  // Level 2 with the base indent: 2 × 17 = 34 pixels.
  return mGroupLevel * GetIndentPerGroupLevel();
}

int EffectItem::GetTitleLeft() const {
  // Level 2: 34 + 37 = 71; a row that does not indent its title starts at 37.
  return (ShouldIndentTitleToCurrentLevel() ? GetGroupLevelIndentInPixels() : 0) + kTitleOffset;
}

int EffectItem::GetTitleRightEdge() const {
  return mWidth;
}

void EffectItem::Show() {
  // A set-aside row stays hidden even when its parent shows it; only SetAside(false) brings it
  // back.
  if (mDestroyed || mSetAside) {
    return;
  }
  mShown = true;
  if (mTriangle) {
    // Re-syncs the triangle, whose open state may have changed while the row was hidden.
    mTriangle->SetOpen(mExpanded);
    mTriangle->Show();
  }
  ShowControls(true);
  if (mExpanded) {
    ShowChildren();
  } else {
    HideChildren();
  }
}

void EffectItem::Hide() {
  mShown = false;
  if (mTriangle) {
    mTriangle->Hide();
  }
  ShowControls(false);
  HideChildren();
}

void EffectItem::SetAside(bool aside) {
  if (mSetAside == aside) {
    return;
  }
  mSetAside = aside;
  // A top row has no parent item, so when brought back it stays hidden until the list shows it.
  if (aside) {
    if (mShown) {
      Hide();
    }
    return;
  }
  const std::shared_ptr<EffectItem> parent = GetParentItem();
  if (parent && parent->IsShown() && parent->IsExpanded()) {
    Show();
  }
}

void EffectItem::SetIsExpanded(bool expanded) {
  // Recorded even while hidden, so the next Show opens or closes the children to match.
  mExpanded = expanded;
  if (mTriangle) {
    mTriangle->SetOpen(expanded);
  }
  if (!mShown) {
    return;
  }
  // Rows show some controls only while expanded (a slider under the value).
  ShowControls(true);
  if (expanded) {
    ShowChildren();
  } else {
    HideChildren();
  }
}

void EffectItem::SetAllExpanded(bool expanded) {
  // Rows that cannot expand keep their state, but their children are still visited.
  if (CanExpand()) {
    SetIsExpanded(expanded);
  }
  for (const auto& child : mItems) {
    child->SetAllExpanded(expanded);
  }
}

void EffectItem::OnDisclosureStateChanged() {
  if (mTriangle) {
    // The triangle has already toggled itself; the row copies its state rather than flipping its
    // own.
    SetIsExpanded(mTriangle->IsOpen());
  }
  if (!mStation->empty()) {
    BroadcastMessage(*mStation, EffectControlsDisclosureStateChanged());
  }
}

void EffectItem::PositionSelf(int top, int depth, int width) {
  mTop = top;
  mDepth = depth;
  mWidth = width;
  // Rows that do not defer already have their controls, so mControlsMade skips them here.
  if (!mControlsMade && mShown && MeetsView(top)) {
    MakeControls();
  }
  if (mTriangle) {
    const Point at = GetDisclosureTrianglePosition();
    // The triangle position is relative to the row; only y is shifted, since rows start at x 0.
    PlaceView(*mTriangle, Rect::FromSize(at.x, top + at.y, kTriangleSize, kTriangleSize));
  }
  // Children start under the own band and, when expanded, the expanded area: a folder at top 100
  // with no expanded area puts its first child at 121.
  PositionChildren(top + OwnHeight() + (mExpanded ? GetExpandedAreaHeight() : 0), depth + 1, width);
}

void EffectItem::PositionSelfUsingHostSize(int top, int depth) {
  const ViewBase* parent = GetParentView();
  // Keeps the last width when the parent view is gone.
  PositionSelf(top, depth, parent != nullptr ? parent->GetBounds().Width() : mWidth);
}

int EffectItem::Height() const {
  // A collapsed folder is its 21-pixel band only; the expanded area and children count only while
  // expanded.
  return OwnHeight() + (mExpanded ? GetExpandedAreaHeight() + ChildrenHeight() : 0);
}

void EffectItem::SetViewTopAndBottom(int viewTop, int viewBottom) {
  mViewTop = viewTop;
  mViewBottom = viewBottom;
}

void EffectItem::DrawTitle(DC& dc, const Rect& rect, const Font& font, Color color) const {
  dc.DrawText(mName, rect, font, color);
}

void EffectItem::PaintSelf(DC& /*dc*/, const Rect& /*rowRect*/) {}

void EffectItem::GetKeyframeTimes(std::set<TickTime>& times, TimeLine line) const {
  for (const auto& child : mItems) {
    if (!child->IsSetAside()) {
      child->GetKeyframeTimes(times, line);
    }
  }
}

bool EffectItem::RecursiveUpdateSetAside() {
  bool changed = UpdateSetAside();
  for (const auto& child : mItems) {
    // The call comes first so that || never skips a child once changed is true.
    changed = child->RecursiveUpdateSetAside() || changed;
  }
  return changed;
}

bool EffectItem::RecursiveUpdateParameterUI() {
  bool changed = UpdateParameterUI();
  for (const auto& child : mItems) {
    changed = child->RecursiveUpdateParameterUI() || changed;
  }
  return changed;
}

void EffectItem::RecursiveSynchToTime(bool force) {
  // A destroyed row's whole subtree is skipped.
  if (mDestroyed) {
    return;
  }
  SynchToTime(force);
  for (const auto& child : mItems) {
    child->RecursiveSynchToTime(force);
  }
}

void EffectItem::SetAudioFrameAlignment(bool aligned) {
  if (mDestroyed) {
    return;
  }
  // Only rows whose state changes are told, but every child is still visited, since a child's
  // state may differ from this row's.
  if (mAudioFrameAligned != aligned) {
    mAudioFrameAligned = aligned;
    SynchToAudioFrameAlignment();
  }
  for (const auto& child : mItems) {
    child->SetAudioFrameAlignment(aligned);
  }
}

Point EffectItem::GetDisclosureTrianglePosition() const {
  // Effect rows keep x = indent + 3 for their on/off switch; the triangle follows it.
  return {GetGroupLevelIndentInPixels() + 20, 2};
}

bool EffectItem::AdoptView(const std::shared_ptr<ViewBase>& view) {
  ViewBase* parent = GetParentView();
  if (!view || parent == nullptr || mDestroyed) {
    return false;
  }
  // Hidden first so the view does not appear before the row shows and places it.
  view->Hide();
  parent->AddChild(view);
  // Expired entries are pruned on each adoption so mControls does not keep growing with released
  // views.
  std::erase_if(mControls, [](const std::weak_ptr<ViewBase>& c) { return c.expired(); });
  mControls.push_back(view);
  return true;
}

std::vector<std::shared_ptr<ViewBase>> EffectItem::GetControls() const {
  std::vector<std::shared_ptr<ViewBase>> controls;
  for (const auto& weak : mControls) {
    // A control can still be alive yet destroyed; those are left out too.
    if (auto control = weak.lock(); control && !control->IsDestroyed()) {
      controls.push_back(std::move(control));
    }
  }
  return controls;
}

void EffectItem::DestroyView(ViewBase& view) {
  view.Destroy();
}

void EffectItem::PlaceView(ViewBase& view, const Rect& bounds) {
  // Repeated layout passes then do nothing for controls already in place.
  if (view.GetBounds() != bounds) {
    view.SetBounds(bounds);
  }
}

int EffectItem::PositionChildren(int top, int depth, int width) {
  int y = top;
  for (const auto& child : mItems) {
    if (child->IsSetAside()) {
      continue;
    }
    // Handed down as the rows are placed: one walk, however deep the rows nest.
    child->SetViewTopAndBottom(mViewTop, mViewBottom);
    child->PositionSelf(y, depth, width);
    // Under a collapsed row every child is placed at the same y, keeping its geometry current
    // while hidden; y advances only when expanded.
    if (mExpanded) {
      y += child->Height();
    }
  }
  return y;
}

int EffectItem::ChildrenHeight() const {
  int height = 0;
  for (const auto& child : mItems) {
    if (!child->IsSetAside()) {
      // Counted regardless of expansion; Height adds this only for an expanded row.
      height += child->Height();
    }
  }
  return height;
}

void EffectItem::ShowChildren() {
  for (const auto& child : mItems) {
    // Set-aside children stay hidden; Show checks this as well.
    if (!child->IsSetAside()) {
      child->Show();
    }
  }
}

void EffectItem::HideChildren() {
  for (const auto& child : mItems) {
    // No set-aside check here: every child is hidden.
    child->Hide();
  }
}
