#pragma once

#include "Host/Model/ModelRefs.h"

// A text edit of a graphic's own text list in progress on a master clip. The edit changes the
// clip's media, and the list that makes it must not rebuild its rows under the typing: while a
// scope lives, IsChangeTextDoAction is true for that clip. Scopes nest. UI thread only.
class EditableTextChange {
 public:
  explicit EditableTextChange(MasterClipRef masterClip);
  ~EditableTextChange();
  EditableTextChange(const EditableTextChange&) = delete;
  EditableTextChange& operator=(const EditableTextChange&) = delete;

  static bool IsChangeTextDoAction(const MasterClip& masterClip);

 private:
  MasterClipRef mMasterClip;
  bool mWasInProgress = false;
};
