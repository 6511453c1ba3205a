// Which rows the effect list makes, in which order and section, planned without any view.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Handlers/EffectControls/Src/EffectRowPlan.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Model/Component.h"
#include "Host/Model/ComponentChain.h"
#include "Host/Model/ComponentParam.h"
#include "Host/Model/EffectCatalogue.h"
#include "Host/Model/TrackItem.h"
#include "Tests/Host/Model/WideText.h"

namespace {

using Strings = std::vector<std::string>;

// One second in ticks; the audio helper makes five-second clips from it and the shared-key test a
// one-second transition.
constexpr TickTime kSecond = kTicksPerSecond;

// "Name", "mask Name", "<shape>", "<custom 1>", with "@level" when nested.
std::string Label(const PlannedRow& row) {
  // The label is built first and the nesting suffix added last, so every kind of row gets the same
  // "@level" treatment.
  std::string label;
  switch (row.kind) {
    case PlannedRowKind::Effect:
      // The "mask " prefix comes from the row's isMask flag and not from the name, so a non-mask
      // component placed among the masks still reads as plain "Matte@1".
      label = (row.isMask ? "mask " : "") + row.component->GetDisplayName();
      break;
    case PlannedRowKind::MaskShape:
      label = "<shape>";
      break;
    case PlannedRowKind::CustomAudio:
      // Custom rows are told apart only by their index, e.g. customAudioIndex 1 gives "<custom
      // 1>".
      label = "<custom " + std::to_string(row.customAudioIndex) + ">";
      break;
    case PlannedRowKind::Group:
    case PlannedRowKind::Parameter:
      // Groups and parameters both show the parameter's name; a group is recognisable in an
      // outline only by the braces around its children.
      label = row.param->GetName();
      break;
  }
  // Top-level rows and an effect's own parameters carry level 0 and get no suffix; a mask nested
  // in a mask at level 2 reads "mask Mask@2".
  return row.groupLevel > 0 ? label + "@" + std::to_string(row.groupLevel) : label;
}

// Declared ahead because the row overload and the list overload call each other.
std::string Outline(const std::vector<PlannedRow>& rows);

// A row and everything under it on one line: "Effect{Group{Param@1}, Param}".
std::string Outline(const PlannedRow& row) {
  // A row with no children prints no braces at all, which is why an empty counted group shows as
  // just "Counted".
  return row.children.empty() ? Label(row) : Label(row) + "{" + Outline(row.children) + "}";
}

std::string Outline(const std::vector<PlannedRow>& rows) {
  std::string text;
  for (const PlannedRow& row : rows) {
    // The separator goes only before rows after the first; an empty list gives an empty string.
    text += (text.empty() ? "" : ", ") + Outline(row);
  }
  return text;
}

// Only the top level of the list is named; children are ignored, so tests use this when the order
// within one section is what matters.
Strings Titles(const std::vector<PlannedRow>& rows) {
  Strings titles;
  for (const PlannedRow& row : rows) {
    titles.push_back(Label(row));
  }
  return titles;
}

class EffectRowPlanTest : public ::testing::Test {
 protected:
  // The part cap is raised so that it never trims the audio tests that do not set it themselves.
  EffectRowPlanTest() { rules.maxAudioParts = 50; }

  static ComponentRef Make(const char* matchName) {
    // Catalogue effects come with their parameters, which is where child rows such as "Blurriness"
    // come from.
    return EffectCatalogue::Standard().Create(matchName);
  }
  static ComponentRef Applied(std::string name) {
    // The final false marks an applied effect; the tests create intrinsics, capsules and graphic
    // groups with true. Such a component has no parameters, so its row has no children.
    return Component::Create("XO.KRVN " + name, name, MediaType::Video, false);
  }
  static ComponentRef WithRole(ComponentRef component, ComponentRole role) {
    // Returns the same component so that it can be written inline inside a Chain list.
    component->SetRole(role);
    return component;
  }
  static ComponentChainRef Chain(const std::vector<ComponentRef>& components,
                                 MediaType mediaType = MediaType::Video) {
    // Components are appended in the order given; the planner, not this helper, decides the order
    // within each section.
    ComponentChainRef chain = ComponentChain::Create(mediaType);
    for (const ComponentRef& component : components) {
      chain->Append(component);
    }
    return chain;
  }
  static TrackItemRef AudioClip(const std::vector<ComponentRef>& components,
                                std::uint32_t partKey = 0) {
    // A five-second audio clip with no media; the order key is set after its effects are appended
    // and defaults to 0, the key the shared-key test relies on.
    TrackItemRef item = TrackItem::CreateClip(MediaType::Audio, 0, 5 * kSecond, nullptr);
    for (const ComponentRef& component : components) {
      item->GetComponentChain()->Append(component);
    }
    item->SetPartOrderKey(partKey);
    return item;
  }
  // An effect whose first parameter is a counted group spanning `spans`.
  static ComponentRef CountedGroupEffect(ParamValue spans, const Strings& following) {
    // No group end is added: the counted group's extent comes only from its value, and the named
    // float sliders follow it.
    ComponentRef effect = Applied("Test");
    effect->AddParam(ComponentParam::Create("Counted", ParamType::GroupBegin, std::move(spans))
                         ->SetGroupKind(GroupKind::Counted));
    for (const std::string& name : following) {
      effect->AddParam(ComponentParam::Create(name, ParamType::FloatSlider, 1.0));
    }
    return effect;
  }

  EffectRowPlan PlanVideo(const std::vector<ComponentRef>& components,
                          EffectRowMode mode = EffectRowMode::Clip) const {
    EffectRowSource source;
    // Only the video chain and the mode are set, so the audio section always plans empty here.
    source.mode = mode;
    source.videoChain = Chain(components);
    return PlanEffectRows(source, rules);
  }
  EffectRowPlan PlanAudio(const std::vector<TrackItemRef>& items) const {
    EffectRowSource source;
    source.audioItems = items;
    return PlanEffectRows(source, rules);
  }
  static std::string OutlineOf(const ComponentRef& effect) {
    EffectRowSource source;
    source.videoChain = Chain({effect});
    // Uses default rules rather than the fixture's, which is why this helper can be static, and
    // outlines only the video section.
    return Outline(PlanEffectRows(source, EffectRowRules{}).video);
  }

  MessagingTestScope messaging;
  // Tests change these rules (hideTimeRemapping, noMaskControls, noAudio, maxAudioParts) before
  // planning, and each plan reads them at the time of the call.
  EffectRowRules rules;
};

// --- Sections and their order ---

TEST_F(EffectRowPlanTest, IntrinsicsComeFirstThenAppliedEffectsEachInReverseChainOrder) {
  // Chain order Motion, Blur, Opacity, Crop. The intrinsics Motion and Opacity reverse to Opacity,
  // Motion, and the applied Blur and Crop reverse to Crop, Blur, giving the expected four.
  const EffectRowPlan plan = PlanVideo({Make(kMatchName_Motion), Make(kMatchName_GaussianBlur),
                                        Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  EXPECT_EQ(Titles(plan.video), (Strings{"Opacity", "Motion", "Crop", "Gaussian Blur"}));
  EXPECT_TRUE(plan.graphics.empty());
  EXPECT_FALSE(plan.graphicsLayers);
  EXPECT_TRUE(plan.audioParts.empty());
  // Every top-level video row here is a plain clip row: video media, not a master clip effect, and
  // level 0.
  for (const PlannedRow& row : plan.video) {
    EXPECT_EQ(row.mediaType, MediaType::Video);
    EXPECT_FALSE(row.masterClipEffect);
    EXPECT_EQ(row.groupLevel, 0);
  }
}

TEST_F(EffectRowPlanTest, HidingTimeRemappingDropsOnlyThatIntrinsic) {
  const std::vector<ComponentRef> intrinsics =
      EffectCatalogue::Standard().CreateIntrinsics(MediaType::Video);
  EXPECT_EQ(Titles(PlanVideo(intrinsics).video), (Strings{"Time Remapping", "Opacity", "Motion"}));
  // The flag removes just the Time Remapping row; Opacity and Motion keep their order.
  rules.hideTimeRemapping = true;
  EXPECT_EQ(Titles(PlanVideo(intrinsics).video), (Strings{"Opacity", "Motion"}));
}

TEST_F(EffectRowPlanTest, CapsulesShowOnlyForATemplate) {
  // The capsule is made as an intrinsic, so when it is shown it lands among the reversed
  // intrinsics, ahead of Motion.
  ComponentRef capsule = Component::Create("XO.KRVN Capsule", "Capsule", MediaType::Video, true);
  capsule->SetRole(ComponentRole::Capsule);
  EffectRowSource source;
  source.videoChain = Chain({Make(kMatchName_Motion), capsule, Make(kMatchName_Crop)});
  EXPECT_EQ(Titles(PlanEffectRows(source, rules).video), (Strings{"Motion", "Crop"}));
  source.showCapsules = true;
  EXPECT_EQ(Titles(PlanEffectRows(source, rules).video), (Strings{"Capsule", "Motion", "Crop"}));
}

TEST_F(EffectRowPlanTest, GraphicsLayersTakeTheAppliedEffectsToTheGraphicsSectionInChainOrder) {
  // The graphic group is an intrinsic, while Text and Shape are applied effects with the Graphics
  // role.
  ComponentRef group = Component::Create("XO.KRVN GraphicGroup", "Graphic", MediaType::Video, true);
  EffectRowSource source;
  source.videoChain =
      Chain({Make(kMatchName_Motion), WithRole(Applied("Text"), ComponentRole::Graphics),
             Make(kMatchName_Opacity), group, WithRole(Applied("Shape"), ComponentRole::Graphics),
             Make(kMatchName_GaussianBlur)});
  // The master graphic's own layers follow; its intrinsics do not.
  source.masterGraphicChain = Chain({Make(kMatchName_Motion), Applied("Logo")});
  const EffectRowPlan plan = PlanEffectRows(source, rules);
  // The Graphics-role layers set this flag, and with it every applied effect moves to the graphics
  // section: the group first, then Text, Shape and Blur in chain order, then the master chain's
  // applied Logo. The video section keeps only the reversed intrinsics.
  EXPECT_TRUE(plan.graphicsLayers);
  EXPECT_EQ(Titles(plan.video), (Strings{"Opacity", "Motion"}));
  EXPECT_EQ(Titles(plan.graphics), (Strings{"Graphic", "Text", "Shape", "Gaussian Blur", "Logo"}));
}

TEST_F(EffectRowPlanTest, AGraphicGroupAloneMakesNoGraphicsClip) {
  // Here no component has the Graphics role, so the group is the only thing in the graphics
  // section.
  ComponentRef group = Component::Create("XO.KRVN GraphicGroup", "Graphic", MediaType::Video, true);
  EffectRowSource source;
  source.videoChain = Chain({group, Applied("First"), Make(kMatchName_Opacity), Applied("Second")});
  source.masterGraphicChain = Chain({Applied("Logo")});
  const EffectRowPlan plan = PlanEffectRows(source, rules);
  // Without graphics layers the applied effects stay in the video section in reverse order (Second
  // before First), and the master chain's Logo is not planned.
  EXPECT_FALSE(plan.graphicsLayers);
  EXPECT_EQ(Titles(plan.graphics), (Strings{"Graphic"}));
  EXPECT_EQ(Titles(plan.video), (Strings{"Opacity", "Second", "First"}));
}

TEST_F(EffectRowPlanTest, MasterClipEffectsHaveNoMaskShapeAndTheClipNoAudio) {
  // The mask lets the master-clip row be compared with the clip row: in master-clip mode there is
  // no shape row before the mask, and in clip mode there is.
  ComponentRef tint = Make(kMatchName_Tint);
  tint->SetMasks({Make(kMatchName_Mask)});
  EffectRowSource source;
  source.mode = EffectRowMode::MasterClip;
  source.videoChain = Chain({tint});
  source.audioItems = {AudioClip({Make(kMatchName_Volume)})};
  // Audio items are set but master-clip mode plans no audio parts.
  const EffectRowPlan plan = PlanEffectRows(source, rules);
  ASSERT_EQ(plan.video.size(), 1u);
  EXPECT_TRUE(plan.video[0].masterClipEffect);
  EXPECT_TRUE(plan.audioParts.empty());
  // The mask keeps its row, but is not the master clip's.
  EXPECT_EQ(Titles(plan.video[0].children),
            (Strings{"mask Mask@1", "Map Black To", "Map White To", "Amount to Tint"}));
  EXPECT_FALSE(plan.video[0].children[0].masterClipEffect);

  source.mode = EffectRowMode::Clip;
  EXPECT_EQ(Titles(PlanEffectRows(source, rules).video[0].children).front(), "<shape>");
}

TEST_F(EffectRowPlanTest, TransitionChainShowsOnlyTheComponentAfterTheTransition) {
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  blur->SetMasks({Make(kMatchName_Mask)});
  // An empty chain, or one holding only an intrinsic, plans nothing in transition mode.
  EXPECT_TRUE(PlanVideo({}, EffectRowMode::TransitionEffects).video.empty());
  EXPECT_TRUE(
      PlanVideo({Make(kMatchName_Opacity)}, EffectRowMode::TransitionEffects).video.empty());
  // Of Opacity, Blur and Crop only the blur gets a row, so neither the intrinsic nor the last
  // component is chosen here.
  const EffectRowPlan plan = PlanVideo({Make(kMatchName_Opacity), blur, Make(kMatchName_Crop)},
                                       EffectRowMode::TransitionEffects);
  ASSERT_EQ(Titles(plan.video), (Strings{"Gaussian Blur"}));
  // Its masks, but no mask shape to draw new ones with.
  EXPECT_EQ(Titles(plan.video[0].children).front(), "mask Mask@1");
  EXPECT_FALSE(plan.video[0].masterClipEffect);
}

TEST_F(EffectRowPlanTest, NoChainOrAnEmptyOnePlansNothing) {
  EffectRowSource source;
  const EffectRowPlan none = PlanEffectRows(source, rules);
  EXPECT_TRUE(none.video.empty());
  EXPECT_TRUE(none.graphics.empty());
  EXPECT_TRUE(none.audioParts.empty());
  EXPECT_FALSE(none.videoLimiterPresent);
  EXPECT_TRUE(PlanVideo({}).video.empty());
}

// --- Under an effect ---

TEST_F(EffectRowPlanTest, MaskShapeHeadsOnlyEffectsThatTakeMasksOutsideMasterClipMode) {
  // All three are marked as taking masks, yet none of them gets a shape row; taking masks is not
  // enough on its own.
  ComponentRef stabilizer =
      Component::Create("XO.KRVN WarpStabilizer", "Warp", MediaType::Video, false);
  ComponentRef reframe =
      Component::Create("XO.KRVN AutoReframe", "Reframe", MediaType::Video, false);
  ComponentRef intrinsic = Component::Create("XO.KRVN Inner", "Inner", MediaType::Video, true);
  for (const ComponentRef& component : {stabilizer, reframe, intrinsic}) {
    component->SetCanTakeMasks(true);
  }
  const EffectRowPlan plan = PlanVideo({Make(kMatchName_Opacity), intrinsic, stabilizer, reframe,
                                        Make(kMatchName_Crop), Make(kMatchName_GaussianBlur)});
  Strings shaped;
  for (const PlannedRow& row : plan.video) {
    // A row counts as shaped when its first child is the mask-shape row.
    if (!row.children.empty() && row.children.front().kind == PlannedRowKind::MaskShape) {
      shaped.push_back(Label(row));
    }
  }
  // Of the intrinsics only opacity; Crop takes no masks.
  EXPECT_EQ(shaped, (Strings{"Opacity", "Gaussian Blur"}));

  // With mask controls off, a blur that has a mask plans only its three parameters: neither the
  // shape nor the mask row.
  rules.noMaskControls = true;
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  blur->SetMasks({Make(kMatchName_Mask)});
  EXPECT_EQ(Titles(PlanVideo({blur}).video[0].children),
            (Strings{"Blurriness", "Blur Dimensions", "Repeat Edge Pixels"}));
}

TEST_F(EffectRowPlanTest, MasksFollowTheShapeOneLevelDeeperWithTheirOwnMasksDeeperStill) {
  ComponentRef inner = Make(kMatchName_Mask);
  ComponentRef outer = Make(kMatchName_Mask);
  // Only a mask that can take masks gets its own nested masks planned under it.
  outer->SetCanTakeMasks(true);
  outer->SetMasks({inner});
  ComponentRef notAMask = Applied("Matte");
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  blur->SetMasks({outer, notAMask});
  const EffectRowPlan plan = PlanVideo({blur});
  const PlannedRow& row = plan.video.at(0);
  // The shape row comes first, then the masks in the order set, then the effect's parameters at
  // level 0.
  ASSERT_EQ(Titles(row.children), (Strings{"<shape>", "mask Mask@1", "Matte@1", "Blurriness",
                                           "Blur Dimensions", "Repeat Edge Pixels"}));
  const PlannedRow& mask = row.children[1];
  // A mask has no shape row of its own; its parameters sit at its level.
  const Strings maskRows = Titles(mask.children);
  // Guards the two-element slice below against a shorter list.
  ASSERT_GE(maskRows.size(), 2u);
  EXPECT_EQ(Strings(maskRows.begin(), maskRows.begin() + 2),
            (Strings{"mask Mask@2", "Mask Feather@1"}));
  EXPECT_EQ(mask.mediaType, MediaType::Video);
  EXPECT_FALSE(row.children[2].isMask);
}

TEST_F(EffectRowPlanTest, OfflineEffectHasNoRowsUnderIt) {
  // The mask is set so that the empty children show that going offline drops masks as well as
  // parameters.
  ComponentRef missing = Make(kMatchName_GaussianBlur);
  missing->SetOffline(true);
  missing->SetMasks({Make(kMatchName_Mask)});
  const EffectRowPlan plan = PlanVideo({Make(kMatchName_Opacity), missing});
  ASSERT_EQ(Titles(plan.video), (Strings{"Opacity", "Gaussian Blur"}));
  EXPECT_TRUE(plan.video[1].children.empty());
  // Opacity, which is online, keeps its child rows beside the offline effect.
  EXPECT_FALSE(plan.video[0].children.empty());
}

TEST_F(EffectRowPlanTest, AVideoLimiterIsNotedWhereverItIsUnlessOffline) {
  auto limiter = [] {
    // A fresh limiter on each call, because one instance is marked offline below.
    return Component::Create("XO.KRVN VideoLimiter", "Limiter", MediaType::Video, false);
  };
  EXPECT_FALSE(PlanVideo({Make(kMatchName_Opacity)}).videoLimiterPresent);
  EXPECT_TRUE(PlanVideo({limiter()}).videoLimiterPresent);
  ComponentRef offline = limiter();
  offline->SetOffline(true);
  EXPECT_FALSE(PlanVideo({offline}).videoLimiterPresent);
  ComponentRef blur = Make(kMatchName_GaussianBlur);
  // A limiter with a different match name, placed only among the blur's masks, still sets the
  // flag.
  blur->SetMasks(
      {Component::Create("XO.KRVN DigitalVideoLimiter", "Digital", MediaType::Video, false)});
  EXPECT_TRUE(PlanVideo({blur}).videoLimiterPresent);
}

// --- Parameter groups ---

TEST_F(EffectRowPlanTest, GroupHoldsTheParametersBetweenItsBeginAndEnd) {
  // Parameters inside the group are at level 1; after the group's end the rest fall back to level
  // 0.
  EXPECT_EQ(OutlineOf(Make(kMatchName_Timecode)),
            "Timecode{Position and Size{Position@1, Size@1}, Time Display, Field Symbol, "
            "Starting Timecode, Offset}");
}

TEST_F(EffectRowPlanTest, EveryGroupKindNestsItsParameters) {
  ComponentRef effect = Applied("Kinds");
  // Each kind gets a begin, one slider and an end; every kind produces the same nesting.
  for (const GroupKind kind : {GroupKind::None, GroupKind::Buttons, GroupKind::Levels}) {
    effect->AddParam(ComponentParam::Create("G", ParamType::GroupBegin, false)->SetGroupKind(kind));
    effect->AddParam(ComponentParam::Create("p", ParamType::FloatSlider, 1.0));
    effect->AddParam(ComponentParam::Create("", ParamType::GroupEnd, false));
  }
  EXPECT_EQ(OutlineOf(effect), "Kinds{G{p@1}, G{p@1}, G{p@1}}");
}

TEST_F(EffectRowPlanTest, CountedGroupSpansAsManyParametersAsItsValueHasSemicolons) {
  // Two semicolons make a span of two, so "After" falls outside the group.
  EXPECT_EQ(OutlineOf(CountedGroupEffect(WideText("Smoothness;Settings;"),
                                         {"Smoothness", "Settings", "After"})),
            "Test{Counted{Smoothness@1, Settings@1}, After}");
  // Plain text counts the same way.
  EXPECT_EQ(OutlineOf(CountedGroupEffect(std::string("a;"), {"One", "After"})),
            "Test{Counted{One@1}, After}");
  // No semicolon: an empty group.
  EXPECT_EQ(OutlineOf(CountedGroupEffect(WideText(""), {"After"})), "Test{Counted, After}");
}

TEST_F(EffectRowPlanTest, TheCataloguesCountedGroupHoldsTheParametersItNames) {
  // Grid Distortion's "Advanced" group is counted: its text names Smoothness and Settings.
  // A row borrows from its plan's chain: the plan stays.
  const EffectRowPlan plan = PlanVideo({Make(kMatchName_GridDistortion)});
  // The counted group is the last child of the Grid Distortion row.
  const PlannedRow& row = plan.video.at(0);
  ASSERT_FALSE(row.children.empty());
  EXPECT_EQ(Outline(row.children.back()), "Advanced{Smoothness@1, Settings@1}");
}

TEST_F(EffectRowPlanTest, CountedGroupEndsEarlyWhenTheEffectRunsOutOfParameters) {
  // The value asks for four parameters but only "Only" follows, so the group closes when the
  // parameters run out.
  ComponentRef effect = CountedGroupEffect(WideText("a;b;c;d;"), {"Only"});
  // A stray group end closes nothing it should not.
  effect->AddParam(ComponentParam::Create("", ParamType::GroupEnd, false));
  // The trailing group end neither adds a row nor closes the effect early, so the outline ends
  // with just the two closing braces.
  EXPECT_EQ(OutlineOf(effect), "Test{Counted{Only@1}}");
}

TEST_F(EffectRowPlanTest, GroupEndClosesTheCountedGroupsInsideItsGroup) {
  ComponentRef effect = Applied("Nest");
  effect->AddParam(ComponentParam::Create("Outer", ParamType::GroupBegin, false));
  // The counted group asks for three but sees only "One" before the end; that end closes both it
  // and Outer, so "After" returns to level 0.
  effect->AddParam(ComponentParam::Create("Counted", ParamType::GroupBegin, WideText("a;b;c;"))
                       ->SetGroupKind(GroupKind::Counted));
  effect->AddParam(ComponentParam::Create("One", ParamType::FloatSlider, 1.0));
  effect->AddParam(ComponentParam::Create("", ParamType::GroupEnd, false));
  effect->AddParam(ComponentParam::Create("After", ParamType::FloatSlider, 1.0));
  // The counted group sits one level deeper inside Outer, so its parameter is at level 2.
  EXPECT_EQ(OutlineOf(effect), "Nest{Outer{Counted@1{One@2}}, After}");
}

TEST_F(EffectRowPlanTest, ACountedGroupThatRunsOutInsideAnInnerGroupClosesWithIt) {
  // The span of two runs out while Inner is still open. The counted group then stays open until
  // Inner's end closes both, so "y" still lands in Inner.
  ComponentRef effect = CountedGroupEffect(WideText("a;b;"), {});
  effect->AddParam(ComponentParam::Create("Inner", ParamType::GroupBegin, false));
  effect->AddParam(ComponentParam::Create("x", ParamType::FloatSlider, 1.0));
  effect->AddParam(ComponentParam::Create("y", ParamType::FloatSlider, 1.0));
  effect->AddParam(ComponentParam::Create("", ParamType::GroupEnd, false));
  effect->AddParam(ComponentParam::Create("After", ParamType::FloatSlider, 1.0));
  EXPECT_EQ(OutlineOf(effect), "Test{Counted{Inner@1{x@2, y@2}}, After}");
}

// --- Audio parts ---

TEST_F(EffectRowPlanTest, AudioPartsFollowTheirOrderKeysWithEachChainInOrder) {
  // Given in key order 2, 0, 1, the parts come out 0, 1, 2.
  const TrackItemRef keyTwo = AudioClip({Make(kMatchName_Volume)}, 2);
  const TrackItemRef keyZero = AudioClip({Make(kMatchName_Panner), Make(kMatchName_Volume)}, 0);
  const TrackItemRef keyOne = AudioClip({Make(kMatchName_Delay)}, 1);
  const EffectRowPlan plan = PlanAudio({keyTwo, keyZero, keyOne});
  ASSERT_EQ(plan.audioParts.size(), 3u);
  EXPECT_EQ(plan.audioParts[0].item, keyZero);
  EXPECT_EQ(plan.audioParts[1].item, keyOne);
  EXPECT_EQ(plan.audioParts[2].item, keyTwo);
  // Within a part the chain keeps its order (Panner before Volume), unlike the reversed video
  // sections, and its rows are audio rows.
  EXPECT_EQ(Titles(plan.audioParts[0].rows), (Strings{"Panner", "Volume"}));
  EXPECT_EQ(plan.audioParts[0].rows[0].mediaType, MediaType::Audio);
  EXPECT_TRUE(plan.video.empty());

  const EffectRowPlan single = PlanAudio({keyOne});
  ASSERT_EQ(single.audioParts.size(), 1u);
  EXPECT_EQ(single.audioParts[0].item, keyOne);
}

TEST_F(EffectRowPlanTest, AudioPartsSharingAKeyAreAllShownInSelectionOrder) {
  // Regression: taking "the smallest key above the last one" lost every part after the first
  // of equal keys (every new part has key 0).
  const TrackItemRef left = AudioClip({Make(kMatchName_Volume)});
  const TrackItemRef right = AudioClip({Make(kMatchName_Panner)});
  // The null entry, this key-10000 clip and the transition are all skipped, as the count of two
  // shows.
  const TrackItemRef notAPart = AudioClip({Make(kMatchName_Delay)}, 10000);
  TransitionData data;
  data.matchName = "XO.KRVN ConstantPower";
  const TrackItemRef transition = TrackItem::CreateTransition(MediaType::Audio, 0, kSecond, data);
  const EffectRowPlan plan = PlanAudio({left, nullptr, notAPart, transition, right});
  ASSERT_EQ(plan.audioParts.size(), 2u);
  EXPECT_EQ(plan.audioParts[0].item, left);
  EXPECT_EQ(plan.audioParts[1].item, right);
}

TEST_F(EffectRowPlanTest, AtMostTheAllowedNumberOfPartsTheFirstByKey) {
  // With a cap of two and keys 9, 1, 5, only the parts keyed 1 and 5 stay; the key-9 part is
  // dropped even though it was selected first.
  rules.maxAudioParts = 2;
  const TrackItemRef last = AudioClip({}, 9);
  const TrackItemRef first = AudioClip({}, 1);
  const TrackItemRef second = AudioClip({}, 5);
  const EffectRowPlan plan = PlanAudio({last, first, second});
  ASSERT_EQ(plan.audioParts.size(), 2u);
  EXPECT_EQ(plan.audioParts[0].item, first);
  EXPECT_EQ(plan.audioParts[1].item, second);
  // A clip with an empty chain still gets a part, with no rows.
  EXPECT_TRUE(plan.audioParts[0].rows.empty());
}

TEST_F(EffectRowPlanTest, OnlyAClipWithAudioAllowedHasParts) {
  EffectRowSource source;
  source.videoChain = Chain({Make(kMatchName_Opacity), Make(kMatchName_Crop)});
  source.audioItems = {AudioClip({Make(kMatchName_Volume)})};
  // With the default mode the one audio clip becomes one part.
  EXPECT_EQ(PlanEffectRows(source, rules).audioParts.size(), 1u);
  source.mode = EffectRowMode::TransitionEffects;
  EXPECT_TRUE(PlanEffectRows(source, rules).audioParts.empty());
  source.mode = EffectRowMode::Clip;
  // Turning audio off drops the parts but leaves the video rows untouched.
  rules.noAudio = true;
  const EffectRowPlan plan = PlanEffectRows(source, rules);
  EXPECT_TRUE(plan.audioParts.empty());
  EXPECT_EQ(Titles(plan.video), (Strings{"Opacity", "Crop"}));
}

TEST_F(EffectRowPlanTest, AudioEffectsShowWhatTheirDescriptionShowsAndTheirOwnWindowFirst) {
  ComponentRef plugin = Make(kMatchName_Delay);
  // A setup dialog adds the two custom rows, ahead of the parameters.
  plugin->SetHasSetupDialog(true);
  // Masks are a video matter.
  plugin->SetCanTakeMasks(true);
  plugin->SetMasks({Make(kMatchName_Mask)});
  // The plain Delay shows only its three parameters, while the plugin has its custom rows first
  // and no shape or mask rows despite its mask.
  const EffectRowPlan plan = PlanAudio({AudioClip({Make(kMatchName_Delay), plugin})});
  ASSERT_EQ(plan.audioParts.size(), 1u);
  // "Plug-in State" is hidden by the effect's description.
  EXPECT_EQ(Outline(plan.audioParts[0].rows),
            "Delay{Delay, Feedback, Mix}, Delay{<custom 0>, <custom 1>, Delay, Feedback, Mix}");
}

}  // namespace
