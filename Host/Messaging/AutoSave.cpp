/*
 * Counts nested auto-save blocks in one file-local integer; auto save is blocked while it is above
 * zero.
 */
#include "Host/Messaging/AutoSave.h"

#include "Host/Messaging/Diagnostics.h"

namespace {

int gBlockCount = 0;  // UI thread only

}  // namespace

void AutoSave::Block() {
  ++gBlockCount;
}

void AutoSave::Unblock() {
  if (HOST_VERIFY(gBlockCount > 0, "Auto save is not blocked")) {
    --gBlockCount;
  }
}

bool AutoSave::IsBlocked() {
  return gBlockCount > 0;
}

int AutoSave::GetBlockCount() {
  return gBlockCount;
}
