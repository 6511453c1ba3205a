/*
 * Records each dialog's title, takes the next queued stop count if any, and runs the queue until
 * the steps reach it.
 */
#include "Host/Toolkit/ScriptedProgressDialog.h"

bool ScriptedProgressDialog::Run(const ProgressDialogRequest& request) {
  mTitles.push_back(request.title);
  std::optional<std::size_t> stopAfter;
  if (!mAnswers.empty()) {
    stopAfter = mAnswers.front();
    mAnswers.pop_front();
  }
  return ProgressDialog::RunQueue(
      request, [stopAfter](std::size_t stepsDone) { return stopAfter && stepsDone >= *stopAfter; });
}
