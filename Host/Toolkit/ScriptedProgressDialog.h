#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Host/Toolkit/ProgressDialog.h"

// Answers progress dialogs from a queue (the automation script's "progress-answer", or a test):
// each dialog takes the next answer, the number of steps after which the user presses Stop;
// nullopt, or an empty queue, lets the work finish. Keeps the titles of the dialogs it saw.
class ScriptedProgressDialog : public ProgressDialogResponder {
 public:
  void PushAnswer(std::optional<std::size_t> stopAfterSteps) { mAnswers.push_back(stopAfterSteps); }
  std::size_t PendingAnswers() const { return mAnswers.size(); }
  const std::vector<std::string>& GetTitles() const { return mTitles; }

  bool Run(const ProgressDialogRequest& request) override;

 private:
  std::deque<std::optional<std::size_t>> mAnswers;
  std::vector<std::string> mTitles;
};
