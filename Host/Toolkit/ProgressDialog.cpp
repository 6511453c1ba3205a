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

bool ProgressDialog::Run(std::string_view title, std::function<bool()> isDone,
                         std::function<std::size_t()> stepsDone) {
  const ProgressDialogRequest request{LocalizeString(title), std::move(isDone),
                                      std::move(stepsDone)};
  // Held for the run: the responder may be replaced while the dialog is up.
  const std::shared_ptr<ProgressDialogResponder> responder = InstalledResponder();
  if (responder) {
    return responder->Run(request);
  }
  return RunQueue(request, [](std::size_t) { return false; });
}

bool ProgressDialog::RunQueue(const ProgressDialogRequest& request,
                              const std::function<bool(std::size_t)>& stopNow) {
  MessageLoop& loop = MessageLoop::Instance();
  int idleRounds = 0;
  while (!request.isDone()) {
    if (stopNow(request.stepsDone())) {
      return true;
    }
    const bool hadWork = loop.HasPending();
    const std::size_t delivered = loop.RunPending();
    if (request.isDone()) {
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
