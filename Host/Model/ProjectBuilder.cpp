/*
 * Builds a project by creating model objects, numbering them and attaching each to its owner as it
 * is made. Number is the one place ids are assigned: under Sequential each call takes the next
 * value of mLastID, so the order of calls inside each Add method fixes the ids a run produces.
 * NumberComponent walks a component, its parameters and its masks, so an effect and everything
 * inside it is numbered together. Explicit ids are written after numbering and replace the
 * numbered value.
 */
#include "Host/Model/ProjectBuilder.h"

#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/MasterClip.h"
#include "Host/Model/Media.h"
#include "Host/Model/Project.h"
#include "Host/Model/Sequence.h"
#include "Host/Model/Track.h"
#include "Host/Model/TrackItem.h"

namespace {

const EffectCatalogue& Catalogue() {
  return EffectCatalogue::Standard();
}

}  // namespace

ProjectBuilder::ProjectBuilder(std::string projectName, Ids ids) : mIds(ids) {
  mProject = Project::Create(std::move(projectName));
  // Under Sequential the project itself takes id 1.
  Number(mProject);
}

template <class Ref>
const Ref& ProjectBuilder::Number(const Ref& object) {
  // Under Automatic the object keeps the id it got at construction. SetID also reserves the
  // process counter up to the new id, so objects made later with automatic ids stay above it.
  if (mIds == Ids::Sequential) {
    object->SetID(++mLastID);
  }
  return object;
}

const ComponentRef& ProjectBuilder::NumberComponent(const ComponentRef& component) {
  // Depth first: the component, its parameters in order, then each mask with its own parameters
  // and masks. After id 4, a component with two parameters and one mask holding one parameter gets
  // 5, parameters 6 and 7, mask 8, mask parameter 9.
  Number(component);
  for (const ComponentParamRef& param : component->GetParams()) {
    Number(param);
  }
  for (const ComponentRef& mask : component->GetMasks()) {
    NumberComponent(mask);
  }
  return component;
}

MediaRef ProjectBuilder::AddMedia(std::string name, TickTime duration, Streams streams) {
  // The third argument is true unless `streams` is Audio and the fourth true unless it is Video,
  // so VideoAndAudio sets both.
  return Number(Media::Create(std::move(name), duration, streams != Streams::Audio,
                              streams != Streams::Video));
}

std::vector<MasterClipRef> ProjectBuilder::AddMasterClips(
    std::initializer_list<std::pair<std::string, MediaRef>> clips) {
  // Two loops so every clip is numbered before any video chain: after id 3, clips A and B take 4
  // and 5, their chains 6 and 7.
  std::vector<MasterClipRef> made;
  for (const auto& [name, media] : clips) {
    made.push_back(Number(MasterClip::Create(name, media)));
  }
  for (const MasterClipRef& clip : made) {
    Number(clip->GetVideoChain());
    mProject->AddMasterClip(clip);
  }
  return made;
}

MasterClipRef ProjectBuilder::AddMasterClip(std::string name, MediaRef media) {
  return AddMasterClips({{std::move(name), std::move(media)}}).front();
}

SequenceRef ProjectBuilder::AddSequence(std::string name, FrameRate videoRate,
                                        FrameRate audioRate) {
  SequenceRef sequence = Number(Sequence::Create(std::move(name), videoRate, audioRate));
  mProject->AddSequence(sequence);
  // Only the first sequence added becomes active; later ones leave the active sequence alone.
  if (mProject->GetActiveSequence() == nullptr) {
    mProject->SetActiveSequence(sequence);
  }
  return sequence;
}

TrackRef ProjectBuilder::AddTrack(const SequenceRef& sequence, MediaType mediaType,
                                  std::string name) {
  TrackRef track = Number(Track::Create(mediaType, std::move(name)));
  sequence->AddTrack(track);
  return track;
}

TrackItemRef ProjectBuilder::AddClip(const TrackRef& track, const MasterClipRef& masterClip,
                                     const ClipPlacement& placement) {
  const MediaType mediaType = track->GetMediaType();
  // The item is numbered even when an explicit id follows, so under Sequential that number is used
  // up and the next object skips it.
  TrackItemRef item = Number(TrackItem::CreateClip(mediaType, placement.start, placement.end,
                                                   masterClip, placement.mediaIn));
  if (placement.id != 0) {
    item->SetID(placement.id);
  }
  // The chain is numbered right after its item, before the intrinsics and effects it will hold.
  const ComponentChainRef& chain = Number(item->GetComponentChain());
  if (placement.withIntrinsics) {
    for (const ComponentRef& intrinsic : Catalogue().CreateIntrinsics(mediaType)) {
      chain->Append(NumberComponent(intrinsic));
    }
  }
  for (const ComponentRef& effect : placement.effects) {
    chain->Append(NumberComponent(effect));
  }
  // The item goes on the track only once its chain is complete; the link group is set after that.
  track->AddItem(item);
  if (placement.linkGroup != 0) {
    item->SetLinkGroup(placement.linkGroup);
  }
  return item;
}

TrackItemRef ProjectBuilder::AddTransition(const TrackRef& track, TickTime start, TickTime end,
                                           TransitionData data, ObjectID id) {
  // Same order as AddClip, with an empty chain that is still numbered.
  TrackItemRef item =
      Number(TrackItem::CreateTransition(track->GetMediaType(), start, end, std::move(data)));
  if (id != 0) {
    item->SetID(id);
  }
  Number(item->GetComponentChain());
  track->AddItem(item);
  return item;
}

ComponentRef ProjectBuilder::AddEffect(const TrackItemRef& item, std::string_view matchName) {
  ComponentRef effect = Catalogue().Create(matchName);
  // The catalogue gives null for an unknown match name; nothing is then numbered or appended.
  return effect ? AddComponent(item->GetComponentChain(), std::move(effect)) : nullptr;
}

ComponentRef ProjectBuilder::AddEffect(const MasterClipRef& masterClip,
                                       std::string_view matchName) {
  ComponentRef effect = Catalogue().Create(matchName);
  return effect ? AddComponent(masterClip->GetVideoChain(), std::move(effect)) : nullptr;
}

ComponentRef ProjectBuilder::AddComponent(const ComponentChainRef& chain, ComponentRef component) {
  // Numbered before the chain adopts it.
  chain->Append(NumberComponent(component));
  return component;
}

bool ProjectBuilder::AddKeyframes(const ComponentParamRef& param,
                                  std::initializer_list<KeyframeEntry> keys) {
  if (param == nullptr) {
    return false;
  }
  // A copy of the state is edited and applied once at the end, so the parameter sees a single
  // change.
  ComponentParam::State state = param->GetState();
  state.timeVarying = true;
  bool tookAll = true;
  for (const KeyframeEntry& key : keys) {
    Keyframe keyframe;
    keyframe.time = key.time;
    keyframe.value = key.value;
    keyframe.interpolation = key.interpolation;
    // Add runs before the && test, so every key is tried even after an earlier one was refused.
    tookAll = state.keyframes.Add(keyframe) == CurveStatus::Ok && tookAll;
  }
  param->ApplyState(std::move(state));
  return tookAll;
}

ComponentParamRef ProjectBuilder::AddParam(const ComponentRef& component, ComponentParamRef param) {
  // A null component or parameter returns null with nothing numbered or added.
  if (!component || !param) {
    return nullptr;
  }
  component->AddParam(param);
  return Number(param);
}
