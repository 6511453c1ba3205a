// The host's mask tracker follows the moving disc of the generated pictures, so what it
// answers can be checked against where the renderer drew the disc.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessageLoop.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/MaskPath.h"
#include "Host/Model/ProjectBuilder.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/TrackItem.h"
#include "Host/Model/TrackingMessages.h"
#include "Host/Shell/FrameRenderer.h"
#include "Host/Shell/MaskTracker.h"

namespace {

// One second in ticks; the media and clip lengths below are written in seconds.
constexpr TickTime kSecond = kTicksPerSecond;

// Twelve vertices evenly spaced round the centre, so the path's centroid is the centre.
MaskPath Circle(ParamPoint centre, double radius) {
  MaskPath path;
  for (int i = 0; i < 12; ++i) {
    const double angle = i * 2.0 * 3.14159265358979 / 12;
    path.vertices.push_back(
        {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return path;
}

class MaskTrackerTest : public ::testing::Test {
 protected:
  // The clip covers the first two seconds of twenty-second media on V1. frameTicks turns the frame
  // numbers used by the helpers below into clip-time ticks.
  MaskTrackerTest() {
    sequence = builder.AddSequence("Sequence");
    // A small frame keeps the block matching quick; the disc scales with it.
    sequence->SetFrameSize({480, 270});
    const TrackRef v1 = builder.AddTrack(sequence, MediaType::Video, "V1");
    const MasterClipRef master = builder.AddMasterClip(
        "Clip", builder.AddMedia("clip.mov", 20 * kSecond, ProjectBuilder::Streams::Video));
    clip = builder.AddClip(v1, master, {.start = 0, .end = 2 * kSecond});
    frameTicks = clip->GetFrameRate().GetTicksPerFrame();
  }

  // Centre of the disc the renderer draws at a frame, for the sequence's 480 by 270 frame.
  ParamPoint Disc(std::int64_t frame) const {
    return FrameRenderer::TrackingTargetCentre(sequence->GetFrameSize(), frame);
  }
  // Tracks between two frame numbers, converting both to clip-time ticks.
  MaskPath Track(const MaskPath& path, std::int64_t from, std::int64_t to) const {
    return MaskTracker::Track(*clip, sequence->GetFrameSize(), path, from * frameTicks,
                              to * frameTicks);
  }

  MessagingTestScope messaging;
  ProjectBuilder builder{"Tracking"};
  SequenceRef sequence;
  TrackItemRef clip;
  TickTime frameTicks = 1;
};

// A circle of radius 25 round the disc at frame 10 must follow it to frame 11 and back to frame 9,
// with its centroid within one pixel of the disc's centre.
TEST_F(MaskTrackerTest, APathAroundTheDiscMovesWithItForwardAndBackward) {
  const MaskPath start = Circle(Disc(10), 25);
  const MaskPath forward = Track(start, 10, 11);
  EXPECT_NEAR(forward.GetCentroid().x, Disc(11).x, 1.0);
  EXPECT_NEAR(forward.GetCentroid().y, Disc(11).y, 1.0);
  const MaskPath backward = Track(start, 10, 9);
  EXPECT_NEAR(backward.GetCentroid().x, Disc(9).x, 1.0);
  EXPECT_NEAR(backward.GetCentroid().y, Disc(9).y, 1.0);
  // Deterministic: the same question, the same answer.
  EXPECT_EQ(Track(start, 10, 11), forward);
}

// Paths it cannot follow come back unchanged: one over a flat area, one off the frame, a
// two-vertex line and an empty path.
TEST_F(MaskTrackerTest, PathsItCannotFollowComeBackUnchanged) {
  const MaskPath flat = Circle({400, 60}, 20);  // plain label colour: nothing moves there
  EXPECT_EQ(Track(flat, 10, 11), flat);
  const MaskPath outside = Circle({-500, -500}, 20);
  EXPECT_EQ(Track(outside, 10, 11), outside);
  const MaskPath line{{{10, 10}, {50, 50}}};
  EXPECT_EQ(Track(line, 10, 11), line);
  EXPECT_EQ(Track(MaskPath{}, 10, 11), MaskPath{});
  // A frame of no size tracks nothing.
  EXPECT_EQ(
      MaskTracker::Track(*clip, {0, 0}, Circle(Disc(10), 25), 10 * frameTicks, 11 * frameTicks),
      Circle(Disc(10), 25));
}

// Collects replies sent to one station. Each progress message adds 'progress N' with its sample
// count and appends its samples; completion adds 'complete'.
class ReplyLog {
 public:
  // mListener is a member with an initializer, so it is built before this body registers it.
  explicit ReplyLog(const StationName& station) { AddListener(station, mListener); }
  std::vector<std::string> entries;
  std::vector<TrackedMaskSample> samples;

 private:
  FunctionListener mListener{[this](const Message& message) {
    if (const auto* progress = message.As<TrackingProgressMessage>()) {
      entries.push_back("progress " + std::to_string(progress->samples.size()));
      samples.insert(samples.end(), progress->samples.begin(), progress->samples.end());
    } else if (message.Is<TrackingCompleteMessage>()) {
      entries.push_back("complete");
    }
  }};
};

// A single forward step from frame 10 answers only through the message queue. After two rounds of
// pending work the log holds one progress with the frame-11 sample, then completion. The
// sequence's current time is then frame 11 mapped from clip time to sequence time.
TEST_F(MaskTrackerTest, AStepAnswersThroughTheQueueAndMovesTheEditLineToItsFrame) {
  ReplyLog log("Tracker.Test");
  MaskTrackingRequest request;
  request.replyStation = "Tracker.Test";
  request.clip = clip;
  request.path = Circle(Disc(10), 25);
  request.fromClipTime = 10 * frameTicks;
  MaskTracker::RequestStep(request);
  EXPECT_TRUE(log.entries.empty()) << "never answers from inside the request";
  MessageLoop::Instance().RunPending();
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"progress 1", "complete"}));
  ASSERT_EQ(log.samples.size(), 1u);
  EXPECT_EQ(log.samples[0].clipTime, 11 * frameTicks);
  EXPECT_NEAR(MaskPath::Decode(log.samples[0].path)->GetCentroid().x, Disc(11).x, 1.0);
  EXPECT_EQ(sequence->GetCurrentTime(),
            clip->ClipTimeToSequenceTime(ClipTime(11 * frameTicks)).Ticks());
}

// Stepping backward from clip time 0 has no earlier frame, so only completion arrives, even with
// continuous set, and the current time is left as it was.
TEST_F(MaskTrackerTest, AStepPastTheClipsEdgeOnlyCompletes) {
  ReplyLog log("Tracker.Test");
  MaskTrackingRequest request;
  request.replyStation = "Tracker.Test";
  request.clip = clip;
  request.path = Circle(Disc(0), 25);
  request.fromClipTime = 0;
  request.forward = false;
  request.continuous = true;
  const TickTime before = sequence->GetCurrentTime();
  MaskTracker::RequestStep(request);
  MessageLoop::Instance().RunPending();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"complete"}));
  EXPECT_EQ(sequence->GetCurrentTime(), before);
}

}  // namespace
