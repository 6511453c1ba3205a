#include "Host/Toolkit/ProgressDialog.h"

#include <utility>

#include "Host/Messaging/Localization.h"
#include "Host/Messaging/MessageLoop.h"

namespace {

std::shared_ptr<ProgressDialogResponder>& InstalledResponder() {
  static std::shared_ptr<ProgressDialogResponder> responder;
  return responder;
}

// Rounds in a row that deliver nothing while work stays queued: the queue is not ours to run
// (a nested call), so the dialog gives up rather than spin.
constexpr int kMaxIdleRounds = 3;

}  // namespace

bool ProgressDialog::Run(std::string_view title, const std::function<bool()>& isDone,
                         const std::function<std::size_t()>& stepsDone) {
  // Held for the run: the responder may be replaced while the dialog is up.
  const std::shared_ptr<ProgressDialogResponder> responder = InstalledResponder();
  if (responder) {
    responder->Opened(ProgressDialogRequest{LocalizeString(title)});
  }
  MessageLoop& loop = MessageLoop::Instance();
  int idleRounds = 0;
  while (!isDone()) {
    if (responder && responder->Dismiss(stepsDone())) {
      return true;
    }
    const bool hadWork = loop.HasPending();
    const std::size_t delivered = loop.RunPending();
    if (isDone()) {
      break;
    }
    if (!hadWork || (delivered == 0 && ++idleRounds >= kMaxIdleRounds)) {
      return true;
    }
    if (delivered > 0) {
      idleRounds = 0;
    }
  }
  return false;
}

std::shared_ptr<ProgressDialogResponder> ProgressDialog::SetResponder(
    std::shared_ptr<ProgressDialogResponder> responder) {
  return std::exchange(InstalledResponder(), std::move(responder));
}

std::shared_ptr<ProgressDialogResponder> ProgressDialog::GetResponder() {
  return InstalledResponder();
}
