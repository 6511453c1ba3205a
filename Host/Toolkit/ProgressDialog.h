#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What a progress dialog shows and the work it waits for. The work runs from the UI thread's
// queue (posted step by step, as the mask tracker does), never inside the dialog's own calls.
struct ProgressDialogRequest {
  std::string title;                       // localised
  std::function<bool()> isDone;            // the work has finished: the dialog closes by itself
  std::function<std::size_t()> stepsDone;  // how far the work has come
};

// Shows progress dialogs: the window front end draws one with a Stop button; headless runs
// answer from their script. UI thread only.
class ProgressDialogResponder {
 public:
  ProgressDialogResponder() = default;
  ProgressDialogResponder(const ProgressDialogResponder&) = delete;
  ProgressDialogResponder& operator=(const ProgressDialogResponder&) = delete;
  virtual ~ProgressDialogResponder() = default;

  // Keeps the dialog up, with the UI thread's queue running, until the work is done (false) or
  // the user stops it (true).
  virtual bool Run(const ProgressDialogRequest& request) = 0;
};

// A modal dialog that shows long work while the UI thread's queue runs it.
class ProgressDialog {
 public:
  // Shows the dialog through the installed responder (none: the queue runs until the work is
  // done). True when it was stopped before the work was done. `title` may be a "$$$/" key.
  // Must not be called from inside a delivery of the message loop (it could not run the queue).
  static bool Run(std::string_view title, std::function<bool()> isDone,
                  std::function<std::size_t()> stepsDone);

  // For responders without a window: runs rounds of MessageLoop::RunPending until the work is
  // done (false) or `stopNow` answers true for the steps done (true). Never a busy loop: when
  // the rounds deliver nothing while the work is not done, nothing could finish it any more,
  // and the dialog ends as stopped.
  static bool RunQueue(const ProgressDialogRequest& request,
                       const std::function<bool(std::size_t stepsDone)>& stopNow);

  // The process-wide responder (none: RunQueue without stopping); returns the previous one.
  static std::shared_ptr<ProgressDialogResponder> SetResponder(
      std::shared_ptr<ProgressDialogResponder> responder);
  static std::shared_ptr<ProgressDialogResponder> GetResponder();
};
