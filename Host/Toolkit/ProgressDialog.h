#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What a progress dialog shows: texts already localised, and how far the work has come.
struct ProgressDialogRequest {
  std::string title;
};

// Answers progress dialogs: the window front end would show a Stop button; headless runs answer
// from their script. UI thread only.
class ProgressDialogResponder {
 public:
  ProgressDialogResponder() = default;
  ProgressDialogResponder(const ProgressDialogResponder&) = delete;
  ProgressDialogResponder& operator=(const ProgressDialogResponder&) = delete;
  virtual ~ProgressDialogResponder() = default;

  // A dialog opened; Dismiss is asked about it until it closes.
  virtual void Opened(const ProgressDialogRequest& request) = 0;
  // True when the user stops the work now, `stepsDone` steps into it.
  virtual bool Dismiss(std::size_t stepsDone) = 0;
};

// A modal dialog that shows long work while the UI thread's queue runs it (the work is posted
// step by step, as the mask tracker does). Never a busy loop: a round that finds no work queued
// while the work is not done ends the dialog, since nothing could finish it any more.
class ProgressDialog {
 public:
  // Runs rounds of MessageLoop::RunPending until `isDone` answers true (returns false) or the
  // responder dismisses the dialog or the work stalls (returns true). `stepsDone` tells the
  // responder how far the work came. `title` may be a "$$$/" key. Must not be called from
  // inside a delivery of the message loop (it could not run the queue).
  static bool Run(std::string_view title, const std::function<bool()>& isDone,
                  const std::function<std::size_t()>& stepsDone);

  // The process-wide responder (none: the dialog runs until the work is done); returns the
  // previous one.
  static std::shared_ptr<ProgressDialogResponder> SetResponder(
      std::shared_ptr<ProgressDialogResponder> responder);
  static std::shared_ptr<ProgressDialogResponder> GetResponder();
};
