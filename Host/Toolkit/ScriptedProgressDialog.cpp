#include "Host/Toolkit/ScriptedProgressDialog.h"

void ScriptedProgressDialog::Opened(const ProgressDialogRequest& request) {
  mTitles.push_back(request.title);
  mStopAfter.reset();
  if (!mAnswers.empty()) {
    mStopAfter = mAnswers.front();
    mAnswers.pop_front();
  }
}

bool ScriptedProgressDialog::Dismiss(std::size_t stepsDone) {
  return mStopAfter && stepsDone >= *mStopAfter;
}
