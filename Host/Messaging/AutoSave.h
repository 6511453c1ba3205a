#pragma once

// The application's auto save, as far as work that must not be saved half-done needs it: while
// any block is held, auto save waits. Blocks nest. Process-wide; UI thread only.
class AutoSave {
 public:
  static void Block();
  // Unbalanced calls are a contract failure (debug assertion) and change nothing.
  static void Unblock();
  static bool IsBlocked();
  static int GetBlockCount();
};

// Holds an auto-save block for its lifetime, so that every way out of the work (an early
// return, an exception, the owner destroyed) lets auto save run again.
class ScopedAutoSaveBlock {
 public:
  ScopedAutoSaveBlock() { AutoSave::Block(); }
  ~ScopedAutoSaveBlock() { AutoSave::Unblock(); }
  ScopedAutoSaveBlock(const ScopedAutoSaveBlock&) = delete;
  ScopedAutoSaveBlock& operator=(const ScopedAutoSaveBlock&) = delete;
};
