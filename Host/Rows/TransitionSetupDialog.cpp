/*
 * Shows a transition's private bytes as text in an input box titled with its display name. It
 * returns the answer's bytes, or nullopt on cancel.
 */
#include "Host/Rows/TransitionSetupDialog.h"

#include <string>

#include "Host/Model/TrackItem.h"
#include "Host/Toolkit/InputBox.h"

namespace {

constexpr const char* kTitle = "$$$/Vantile/Host/TransitionSetup=Transition Setup";

}  // namespace

std::optional<ParamBlob> TransitionSetupDialog::Run(const TrackItem& transition,
                                                    const ParamBlob& data, TickTime /*at*/) {
  // Each byte becomes one char, and the reverse copy below restores it unchanged.
  const std::string text(data.bytes.begin(), data.bytes.end());
  const std::optional<std::string> answer =
      InputBox::Ask(kTitle, transition.GetTransitionData().displayName, text);
  if (!answer) {
    return std::nullopt;
  }
  // An empty answer gives an empty blob, not nullopt.
  return ParamBlob{std::vector<std::uint8_t>(answer->begin(), answer->end())};
}
