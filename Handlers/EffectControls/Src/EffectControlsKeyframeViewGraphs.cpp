/*
 * Handles presses, drags and cursors on the value and velocity graphs drawn under an expanded
 * parameter row. A press is sorted into a ControlPointSituation, first by the row's own graph hit
 * test and then by the divider bands, and a ControlPointEditor is built to run the rest of the
 * gesture. Later drag, release and cancel calls are forwarded to that editor while mGraphEditor
 * holds it, and release or cancel destroys it. The graph cursor and the divider feedback line are
 * both read from the live editor, so they appear only while a graph edit is under way.
 */
#include "Handlers/EffectControls/Public/EffectControlsListView.h"
#include "Handlers/EffectControls/Src/ControlPointEditor.h"
#include "Handlers/EffectControls/Src/ControlPointViewer.h"
#include "Handlers/EffectControls/Src/EffectControlsKeyframeView.h"
#include "Host/Model/KeyframeMultiSelection.h"
#include "Host/Rows/EffectItem.h"
#include "Host/Rows/ParameterControl.h"
#include "Host/Toolkit/ColorManager.h"
#include "Host/Toolkit/Cursor.h"
#include "Host/Toolkit/DC.h"

namespace {

// Grab bands around the dividers: the velocity graph's bottom (the row's bottom) from 3 above to
// 1 below, the divider above the velocity graph from 4 above to 0 below.
constexpr int kVelocityDividerAbove = 3;
constexpr int kVelocityDividerBelow = 1;
constexpr int kValueDividerAbove = 4;

// A row with graphs that is collapsed draws none, so neither the divider hit test nor a graph
// press considers it.
bool ShowsGraphs(const ParameterControl& row) {
  return row.HasGraphs() && row.IsExpanded();
}

}  // namespace

// Returns null when there is no selection at all; otherwise returns whatever Find gives for this
// parameter.
const KeyframeSelection* EffectControlsKeyframeView::GetSelectedKeyframes(
    const ComponentParam* param) const {
  const auto selection = GetSelection();
  return selection ? selection->Find(param) : nullptr;
}

std::optional<EffectControlsKeyframeView::GraphDividerHit>
EffectControlsKeyframeView::HitGraphDivider(Point point) const {
  for (const Section& section : CollectSections(true)) {
    for (const Track& track : section.tracks) {
      // Only keyframe tracks whose graphs are showing can own a divider, so collapsed rows never
      // claim a hit.
      if (!IsKeyframeTrack(track) || !ShowsGraphs(*track.param)) {
        continue;
      }
      ParameterControl& row = *track.param;
      const int bottom = row.GetBottom();
      // The bottom band is tested first and wins any overlap. For example, with bottom 100 and a
      // velocity height of 20, y 97..101 grabs the bottom and y 75..79 grabs the divider at 79.
      if (point.y >= bottom - kVelocityDividerAbove && point.y <= bottom + kVelocityDividerBelow) {
        return GraphDividerHit{&row, true};
      }
      const int divider = bottom - row.GetVelocityGraphHeight() - 1;
      // With no velocity height there is no divider between the graphs to drag.
      if (row.GetVelocityGraphHeight() >= 1 && point.y >= divider - kValueDividerAbove &&
          point.y <= divider) {
        return GraphDividerHit{&row, false};
      }
    }
  }
  return std::nullopt;
}

bool EffectControlsKeyframeView::PressGraph(const Track& track, Point point,
                                            KeyModifiers modifiers) {
  ParameterControl& row = *track.param;
  // Presses in the keyframe strip at the row top are left to PressKeyframe. The graphs take the
  // rest of the row down to the bottom grab band, and read-only views never start a graph edit.
  if (!ShowsGraphs(row) || IsReadOnly() ||
      point.y < row.GetTop() + ParameterControl::kKeyframeStripHeight ||
      point.y > row.GetBottom() + kVelocityDividerBelow) {
    return false;
  }
  const auto list = mList.lock();
  const auto selection = GetSelection();
  if (!list || !selection) {
    return false;
  }
  const bool pen = mToolMode == ToolMode::kPen;
  // A hit on a graph viewer beats the divider test. Within it, a handle beats a keyframe and a
  // keyframe beats a curve or an add point; the pen tool changes only the keyframe and segment
  // cases.
  ControlPointHit hit = row.HitControlPointGraph(point);
  std::optional<ControlPointSituation> situation;
  auto* viewer = dynamic_cast<ControlPointViewer*>(hit.viewer);
  if (viewer != nullptr) {
    if (hit.onHandle) {
      situation = ControlPointSituation::kHandle;
    } else if (hit.onKeyframe) {
      situation = pen ? ControlPointSituation::kKeyframePen : ControlPointSituation::kKeyframe;
    } else if (hit.onCurve || hit.canAddKeyframe) {
      situation = pen ? ControlPointSituation::kSegmentPen : ControlPointSituation::kSegment;
    }
  } else if (const auto divider = HitGraphDivider(point); divider && divider->row == &row) {
    viewer = dynamic_cast<ControlPointViewer*>(divider->velocityGraph ? row.GetVelocityGraphViewer()
                                                                      : row.GetValueGraphViewer());
    if (viewer != nullptr) {
      situation = ControlPointSituation::kDivider;
    }
  }
  // Returning false lets PressAt go on to the keyframe strip test and then the marquee.
  if (!situation) {
    return false;
  }
  mGesture = Gesture::kGraphEdit;
  mPressedRow = track.row;
  // The editor receives the press point and modifiers at construction, together with the shared
  // selection and this row's viewer.
  mGraphEditor = std::make_unique<ControlPointEditor>(
      ControlPointEditorContext{.sequence = list->GetSequence(),
                                .selection = selection,
                                .row = &row,
                                .viewer = viewer,
                                .viewBottom = GetLocalBounds().bottom},
      *situation, hit, ControlPointEditorInput{point, modifiers});
  Invalidate();
  return true;
}

void EffectControlsKeyframeView::DragGraph(Point point, KeyModifiers modifiers) {
  // Moves that arrive with no editor, before a press or after release, are ignored.
  if (mGraphEditor) {
    mGraphEditor->Move({point, modifiers});
    Redraw();
  }
}

void EffectControlsKeyframeView::ReleaseGraph(Point point, KeyModifiers modifiers) {
  if (mGraphEditor) {
    mGraphEditor->Release({point, modifiers});
    // The editor is destroyed only after Release has run, and the arrow cursor is restored even
    // when no editor existed.
    mGraphEditor.reset();
  }
  SetCurrentCursor(Cursor::kOSArrow);
}

void EffectControlsKeyframeView::CancelGraph() {
  if (mGraphEditor) {
    mGraphEditor->Cancel();
    mGraphEditor.reset();
  }
}

bool EffectControlsKeyframeView::SetGraphCursor(Point point) {
  if (mGesture == Gesture::kGraphEdit && mGraphEditor) {
    // The situation enum value is passed straight through as the tool's cursor situation number.
    mTool.SetCursor(static_cast<int>(mGraphEditor->GetSituation()));
    return true;
  }
  // The divider hover cursor is offered only when idle, so any other gesture falls through to
  // other cursors.
  if (mGesture == Gesture::kIdle && HitGraphDivider(point)) {
    mTool.SetCursor(KeyframeViewTool::kSituationGraphDivider);
    return true;
  }
  return false;
}

void EffectControlsKeyframeView::PaintGraphFeedback(DC& dc) const {
  if (!mGraphEditor) {
    return;
  }
  // Draws a one-pixel line across the full width at the y the editor reports, and only while it
  // reports one.
  if (const std::optional<int> y = mGraphEditor->GetDividerFeedbackY()) {
    dc.FillRect(Rect{0, *y, GetLocalBounds().right, *y + 1},
                ColorManager::GetColor(kColor_ReversibleWhite));
  }
}
