/*
 * Draws sequence frames from generated clip pictures rather than from media. Each picture is a
 * slate in the clip's label colour with a border, the clip's name and frame number, and a drifting
 * tracking target. Render takes the clip under the time on each video track, first track upward,
 * and builds its picture at the preview scale. It then runs the chain's Motion, Opacity,
 * Brightness & Contrast and Gaussian Blur components over that picture and composites it into a
 * centred frame rect on black. Pixel effects change the picture in place, while Motion and Opacity
 * only fill the Placement used when compositing.
 */
#include "Host/Shell/FrameRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/Track.h"
#include "Host/Model/TrackItem.h"
#include "Host/Toolkit/DC.h"
#include "Host/Toolkit/Font.h"
#include "Host/Toolkit/Image.h"

namespace {

// The clip of `track` under `time`; transitions are not pictures of their own.
TrackItemRef ClipAt(const Track& track, TickTime time) {
  // The range is half-open, so a clip ending exactly at `time` does not count. The first match in
  // GetItems order wins.
  for (const TrackItemRef& item : track.GetItems()) {
    if (!item->IsTransition() && item->GetStart() <= time && time < item->GetEnd())
      return item;
  }
  return nullptr;
}

// Reads one effect's parameters at a clip time, with the catalogue's defaults as fallback.
class EffectReader {
 public:
  EffectReader(const Component& component, TickTime clipTime)
      : mComponent(component), mClipTime(clipTime) {}

  // A missing parameter, no value, or a NaN or infinite value all give the fallback.
  double Scalar(std::string_view name, double fallback) const {
    const ComponentParamRef param = mComponent.FindParam(name);
    const std::optional<double> value = param ? param->GetScalarAt(mClipTime) : std::nullopt;
    return value && std::isfinite(*value) ? *value : fallback;
  }

  // Falls back unless the value holds a ParamPoint with both coordinates finite.
  ParamPoint Point(std::string_view name, ParamPoint fallback) const {
    const ComponentParamRef param = mComponent.FindParam(name);
    if (param == nullptr)
      return fallback;
    const ParamValue value = param->GetValueAt(mClipTime);
    const auto* point = std::get_if<ParamPoint>(&value);
    return point != nullptr && std::isfinite(point->x) && std::isfinite(point->y) ? *point
                                                                                  : fallback;
  }

 private:
  const Component& mComponent;
  TickTime mClipTime;
};

// Position and anchor are in sequence-frame pixels, before any preview scale. A scale of 1.0 means
// 100%.
struct Placement {
  ParamPoint position;
  ParamPoint anchor;
  double scaleX = 1.0;
  double scaleY = 1.0;
  double rotationDegrees = 0.0;
  double opacity = 1.0;
  cairo_operator_t blend = CAIRO_OPERATOR_OVER;
};

cairo_operator_t BlendOperator(int index) {
  // In the Opacity effect's menu order; Dissolve draws as Normal here.
  static constexpr cairo_operator_t kOperators[] = {
      CAIRO_OPERATOR_OVER,     CAIRO_OPERATOR_OVER,      CAIRO_OPERATOR_DARKEN,
      CAIRO_OPERATOR_MULTIPLY, CAIRO_OPERATOR_LIGHTEN,   CAIRO_OPERATOR_SCREEN,
      CAIRO_OPERATOR_OVERLAY,  CAIRO_OPERATOR_DIFFERENCE};
  // Any index outside the eight entries draws as OVER. A fractional menu value is truncated by the
  // caller, so 2.7 reads entry 2.
  return index >= 0 && index < static_cast<int>(std::size(kOperators)) ? kOperators[index]
                                                                       : CAIRO_OPERATOR_OVER;
}

// The subject the mask tracker follows: a dark disc with a light core, low in the picture.
void DrawTrackingTarget(Image& image, const Sequence::FrameSize& frame, double scale,
                        std::int64_t frameNumber) {
  const ParamPoint centre = FrameRenderer::TrackingTargetCentre(frame, frameNumber);
  // The radius is 5% of the frame height, so a 1080-high frame at scale 0.5 gives 27 px.
  const double radius = 0.05 * frame.height * scale;
  cairo_t* cr = cairo_create(image.GetNativeSurface());
  cairo_arc(cr, centre.x * scale, centre.y * scale, radius, 0.0, 2.0 * std::numbers::pi);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
  cairo_fill(cr);
  cairo_arc(cr, centre.x * scale, centre.y * scale, radius * 0.35, 0.0, 2.0 * std::numbers::pi);
  cairo_set_source_rgb(cr, 0.95, 0.85, 0.3);
  cairo_fill(cr);
  cairo_destroy(cr);
  image.MarkDirty();
}

// The generated picture of a clip at a clip frame, at `scale` of the sequence's frame.
Image Picture(const TrackItem& clip, const Sequence::FrameSize& frame, double scale,
              std::int64_t frameNumber) {
  // The size is rounded and never below 1 px each way. Example: 1920x1080 at 0.25 gives 480x270.
  const Size size{std::max(1, static_cast<int>(std::lround(frame.width * scale))),
                  std::max(1, static_cast<int>(std::lround(frame.height * scale)))};
  Image image(size);
  const std::uint32_t rgb = clip.GetLabelColor();
  // The label colour is read as 0xRRGGBB; bits above the low 24 are ignored.
  const Color label(static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
                    static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                    static_cast<std::uint8_t>(rgb & 0xFF));
  image.Clear(label);
  DC dc(image);
  // A slate: a white border and the clip's name and frame at the top left, so that position,
  // scale, rotation and blur show, and the middle stays the label colour (tests read it there).
  const int border = std::max(1, size.height / 60);
  const Color white(255, 255, 255);
  dc.FrameRect({0, 0, size.width, size.height}, white, border);
  const Font font(std::max(6.0, size.height / 12.0), true);
  dc.DrawTextAt(clip.GetName() + "  #" + std::to_string(frameNumber), {border * 3, border * 3},
                font, white);
  // The target is drawn last, so it covers the slate text wherever they overlap.
  DrawTrackingTarget(image, frame, scale, frameNumber);
  return image;
}

std::uint8_t ClampByte(double value) {
  // Rounds to the nearest integer, then clamps into 0..255.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Brightness adds (100 is +100 levels); contrast stretches about the middle grey.
void ApplyBrightnessContrast(Image& image, double brightness, double contrast) {
  // The gain never goes below 0, so contrast -100 or lower flattens every channel to grey 128 plus
  // brightness. Example: straight 200 with contrast 50 gives (72 × 1.5) + 128 = 236.
  const double gain = std::max(0.0, 1.0 + contrast / 100.0);
  std::uint8_t* data = image.GetData();
  const Size size = image.GetPixelSize();
  for (int y = 0; y < size.height; ++y) {
    auto* row = data + static_cast<std::ptrdiff_t>(y) * image.GetStride();
    for (int x = 0; x < size.width; ++x) {
      std::uint8_t* pixel = row + 4 * x;
      const double alpha = pixel[3] / 255.0;
      for (int c = 0; c < 3; ++c) {  // premultiplied: work on the straight value
        // A fully transparent pixel maps to 0 and stays 0 after multiplying by alpha.
        const double straight = alpha > 0.0 ? pixel[c] / alpha : 0.0;
        pixel[c] = ClampByte(((straight - 128.0) * gain + 128.0 + brightness) * alpha);
      }
    }
  }
  image.MarkDirty();
}

// One horizontal or vertical box pass of radius r over every channel.
void BoxPass(Image& image, int radius, bool horizontal) {
  const Size size = image.GetPixelSize();
  const int stride = image.GetStride();
  std::uint8_t* data = image.GetData();
  const int lines = horizontal ? size.height : size.width;
  const int length = horizontal ? size.width : size.height;
  const std::ptrdiff_t step = horizontal ? 4 : stride;
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(length) * 4);
  for (int l = 0; l < lines; ++l) {
    std::uint8_t* start = data + (horizontal ? static_cast<std::ptrdiff_t>(l) * stride : 4 * l);
    for (int i = 0; i < length; ++i)
      std::copy_n(start + i * step, 4, copy.begin() + 4 * i);
    for (int c = 0; c < 4; ++c) {
      long sum = 0;
      const auto at = [&](int i) { return copy[4 * std::clamp(i, 0, length - 1) + c]; };
      for (int i = -radius; i <= radius; ++i)
        sum += at(i);
      for (int i = 0; i < length; ++i) {
        // Integer division truncates the average, e.g. a sum of 10 over a window of 3 writes 3.
        start[i * step + c] = static_cast<std::uint8_t>(sum / (2 * radius + 1));
        // Slides the window one place: the sample entering on the right is added and the one
        // leaving on the left is taken away.
        sum += at(i + radius + 1) - at(i - radius);
      }
    }
  }
}

// Three box passes each way: close to a Gaussian of the given radius.
void ApplyBlur(Image& image, double radius) {
  // Example: radius 10 gives boxes of 3, while a radius below 1.5 rounds to 0 and the picture is
  // left untouched.
  const int box = static_cast<int>(std::lround(radius / 3.0));
  if (box < 1)
    return;
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(image, box, true);
    BoxPass(image, box, false);
  }
  image.MarkDirty();
}

// Runs the clip's chain over its picture and returns where and how it is composited.
Placement ApplyChain(const TrackItem& clip, TickTime clipTime, double scale, Image& picture,
                     const Sequence::FrameSize& frame) {
  Placement placement;
  // Position and anchor both start at the frame centre, so a clip with no Motion component is
  // drawn unmoved.
  placement.position = {frame.width / 2.0, frame.height / 2.0};
  placement.anchor = placement.position;
  const ComponentChainRef& chain = clip.GetComponentChain();
  if (chain == nullptr)
    return placement;
  // Components run in chain order. A later Motion or Opacity overrides an earlier one, and pixel
  // effects stack.
  for (const ComponentRef& component : chain->GetComponents()) {
    if (component == nullptr || component->IsBypassed())
      continue;
    const EffectReader read(*component, clipTime);
    const std::string& name = component->GetMatchName();
    if (name == kMatchName_Motion) {
      placement.position = read.Point("Position", placement.position);
      placement.anchor = read.Point("Anchor Point", placement.anchor);
      const double uniform = read.Scalar("Scale", 100.0) / 100.0;
      const bool uniformScale = read.Scalar("Uniform Scale", 1.0) != 0.0;
      placement.scaleY = uniform;
      // With Uniform Scale on (the default), both axes use Scale. Otherwise X uses Scale Width and
      // Y uses Scale.
      placement.scaleX = uniformScale ? uniform : read.Scalar("Scale Width", 100.0) / 100.0;
      placement.rotationDegrees = read.Scalar("Rotation", 0.0);
    } else if (name == kMatchName_Opacity) {
      placement.opacity = std::clamp(read.Scalar("Opacity", 100.0) / 100.0, 0.0, 1.0);
      placement.blend = BlendOperator(static_cast<int>(read.Scalar("Blend Mode", 0.0)));
    } else if (name == kMatchName_BrightnessContrast) {
      ApplyBrightnessContrast(picture, read.Scalar("Brightness", 0.0),
                              read.Scalar("Contrast", 0.0));
    } else if (name == kMatchName_GaussianBlur) {
      // Blurriness is clamped to 0..3000 and multiplied by the preview scale, so the blur looks
      // the same at any preview size.
      ApplyBlur(picture, std::clamp(read.Scalar("Blurriness", 0.0), 0.0, 3000.0) * scale);
    }
  }
  return placement;
}

// The transforms run in this order: move to position, rotate, scale, then shift back by the
// anchor. This lands the anchor point at the position and makes rotation and scale pivot there.
// The clip keeps drawing inside the frame rect and off the letterbox.
void Composite(Image& target, const Rect& frameRect, double scale, const Image& picture,
               const Placement& placement) {
  cairo_t* cr = cairo_create(target.GetNativeSurface());
  cairo_rectangle(cr, frameRect.left, frameRect.top, frameRect.Width(), frameRect.Height());
  cairo_clip(cr);
  cairo_translate(cr, frameRect.left + placement.position.x * scale,
                  frameRect.top + placement.position.y * scale);
  cairo_rotate(cr, placement.rotationDegrees * std::numbers::pi / 180.0);
  // A zero scale would make the matrix singular: nothing shows, as it should.
  if (std::abs(placement.scaleX) > 1e-6 && std::abs(placement.scaleY) > 1e-6) {
    cairo_scale(cr, placement.scaleX, placement.scaleY);
    cairo_translate(cr, -placement.anchor.x * scale, -placement.anchor.y * scale);
    cairo_set_source_surface(cr, picture.GetNativeSurface(), 0, 0);
    cairo_set_operator(cr, placement.blend);
    cairo_paint_with_alpha(cr, placement.opacity);
  }
  cairo_destroy(cr);
  target.MarkDirty();
}

}  // namespace

ParamPoint FrameRenderer::TrackingTargetCentre(const Sequence::FrameSize& frame,
                                               std::int64_t frameNumber) {
  // The double modulo keeps step in [0, kTargetPeriod) even for negative frame numbers; -1 gives
  // kTargetPeriod - 1. From (30%, 80%) of the frame, the target moves 0.4% of the width right and
  // 0.15% of the height up per step.
  const std::int64_t step = ((frameNumber % kTargetPeriod) + kTargetPeriod) % kTargetPeriod;
  return {frame.width * (0.30 + 0.004 * static_cast<double>(step)),
          frame.height * (0.80 - 0.0015 * static_cast<double>(step))};
}

// Fits the frame inside size at a single scale, keeping the aspect ratio, and centres it. Example:
// 1920x1080 in 800x600 gives scale 0.4167, so the rect is 800x450 with left 0 and top 75.
Rect FrameRenderer::FrameRect(const Sequence& sequence, Size size) {
  const Sequence::FrameSize& frame = sequence.GetFrameSize();
  const double scale = std::min(static_cast<double>(size.width) / frame.width,
                                static_cast<double>(size.height) / frame.height);
  const int width = static_cast<int>(std::lround(frame.width * scale));
  const int height = static_cast<int>(std::lround(frame.height * scale));
  const int left = (size.width - width) / 2;
  const int top = (size.height - height) / 2;
  return {left, top, left + width, top + height};
}

// Tracks are scanned from the last backwards, so the highest track holding a clip at `time` wins.
TrackItemRef FrameRenderer::TopClipAt(const Sequence& sequence, TickTime time) {
  const auto& tracks = sequence.GetVideoTracks();
  for (auto track = tracks.rbegin(); track != tracks.rend(); ++track) {
    if (TrackItemRef clip = ClipAt(**track, time))
      return clip;
  }
  return nullptr;
}

Image FrameRenderer::Render(const Sequence& sequence, TickTime time, Size size) {
  Image target(Size{std::max(1, size.width), std::max(1, size.height)});
  target.Clear(Color(0, 0, 0));
  const Rect frameRect = FrameRect(sequence, size);
  // When the rect is empty, the black image is returned with nothing drawn.
  if (frameRect.IsEmpty())
    return target;
  const Sequence::FrameSize& frame = sequence.GetFrameSize();
  // The scale comes from the rounded rect width, so pictures line up with the rect exactly.
  const double scale = static_cast<double>(frameRect.Width()) / frame.width;
  // Kept at least 1 so the frame-number division below can never divide by zero.
  const TickTime ticksPerFrame =
      std::max<TickTime>(1, sequence.GetVideoFrameRate().GetTicksPerFrame());
  // V1 first: each track above covers it.
  for (const TrackRef& track : sequence.GetVideoTracks()) {
    const TrackItemRef clip = ClipAt(*track, time);
    if (clip == nullptr)
      continue;
    const TickTime clipTime = clip->SequenceTimeToClipTime(SequenceTime(time)).Ticks();
    // Integer division floors the clip time to a frame, so any tick inside a frame shows that
    // frame's number.
    Image picture = Picture(*clip, frame, scale, clipTime / ticksPerFrame);
    const Placement placement = ApplyChain(*clip, clipTime, scale, picture, frame);
    Composite(target, frameRect, scale, picture, placement);
  }
  return target;
}

// Draws the clip's bare picture at scale 1, with `size` as the frame. The chain is not applied and
// nothing is composited. The frame number uses the clip's own frame rate.
Image FrameRenderer::RenderClipFrame(const TrackItem& clip, TickTime time, Size size) {
  const Sequence::FrameSize frame{std::max(1, size.width), std::max(1, size.height)};
  const TickTime ticksPerFrame = std::max<TickTime>(1, clip.GetFrameRate().GetTicksPerFrame());
  const TickTime clipTime = clip.SequenceTimeToClipTime(SequenceTime(time)).Ticks();
  return Picture(clip, frame, 1.0, clipTime / ticksPerFrame);
}
