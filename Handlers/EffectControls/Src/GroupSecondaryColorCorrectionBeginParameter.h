#pragma once

#include <cstddef>
#include <vector>

#include "Handlers/EffectControls/Src/GroupColorPickerRangeBeginParameter.h"

// A secondary correction: a key picked from the picture (the centre picker over children 0, the
// key colour, and 1, its tolerance, as in the colour range group) and the corrections applied
// inside the key (children 2 on). It follows the picker's eyedropper mode: while the user picks
// the key, the corrections accept no input, so nothing but the key changes under a pick, and
// they come back as they were when the mode ends, however it ends. Laid out as the colour range
// group: the picker in place of the name while expanded, the children stacked under it.
class GroupSecondaryColorCorrectionBeginParameter : public GroupColorPickerRangeBeginParameter {
 public:
  // The first child that is a correction rather than part of the key.
  static constexpr std::size_t kFirstCorrection = 2;

  explicit GroupSecondaryColorCorrectionBeginParameter(const ParameterControlInfo& info);
  ~GroupSecondaryColorCorrectionBeginParameter() override;

  void ListenToMessage(const Message& message) override;
  void Destroy() override;

  bool IsFollowingEyedropper() const { return mFollowing; }

 private:
  // Locks the corrections for the eyedropper mode, or gives them back their own state.
  void FollowEyedropper(bool picking);

  bool mFollowing = false;
  // The corrections' own read-only flags while they are locked, by child index.
  std::vector<bool> mReadOnlyBefore;
};
