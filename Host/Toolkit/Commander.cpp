/*
 * Keeps commanders in a tree of non-owning links and routes commands and keys along its duty
 * chain. Each commander holds its super commander, its sub commanders and its own slot index in
 * the super's list; the tree's target is read only from the root's mTarget. BecomeTarget and
 * DetachFromSuperCommander keep that target valid as it moves and as branches leave, and they call
 * the duty hooks. The Process methods walk from this commander up through the super commanders
 * with WalkChain. Commands and statuses that nobody answers then go to CommandHandler's fallback
 * handlers.
 */
#include "Host/Toolkit/Commander.h"

#include <algorithm>
#include <iterator>

#include "Host/Messaging/Diagnostics.h"

namespace {

// Walks from `start` up the super commanders, asking each; keeps each one alive while it is
// asked, and re-reads its super commander afterwards (the answer may have moved it).
template <class Ask>
bool WalkChain(Commander& start, Ask ask, std::shared_ptr<const void> (*keepAlive)(Commander&)) {
  // The walk stops at the first commander that answers true. When every ask returns false, it ends
  // after the root, whose super commander is null.
  Commander* commander = &start;
  while (commander != nullptr) {
    const std::shared_ptr<const void> alive = keepAlive(*commander);
    if (ask(*commander)) {
      return true;
    }
    commander = commander->GetSuperCommander();
  }
  return false;
}

}  // namespace

// A friend class that gives WalkChain a plain function pointer to the protected
// KeepAliveForDispatch, which a free function could not call directly.
class CommanderAccess {
 public:
  static std::shared_ptr<const void> KeepAlive(Commander& commander) {
    return commander.KeepAliveForDispatch();
  }
};

Commander::Commander(Commander* superCommander) {
  SetSuperCommander(superCommander);
}

Commander::~Commander() {
  // Passing true moves the target up without NowOffDuty calls on this branch. Inside a base
  // destructor, the derived overrides of those hooks are already gone.
  DetachFromSuperCommander(true);
  // Each sub commander becomes a root. Its mTarget was cleared when it joined, so it becomes its
  // own tree's target.
  for (Commander* sub : mSubCommanders) {
    sub->mSuperCommander = nullptr;
  }
  mSubCommanders.clear();
}

void Commander::DetachFromSuperCommander(bool dying) {
  // A root has no slot to free. Clearing mTarget makes the root its own target again.
  if (mSuperCommander == nullptr) {
    mTarget = nullptr;
    return;
  }
  Commander& root = GetRootCommander();
  // IsSuperCommanderOf is also true when the target is this commander itself.
  if (root.mTarget != nullptr && IsSuperCommanderOf(*root.mTarget)) {
    // The target is in this branch: the duty chain shrinks to our super commander.
    if (!dying) {
      // NowOffDuty runs from the old target up to and including this commander, which is the part
      // of the chain that leaves. Example: target D under C under this B under root A. D, C and B
      // go off duty, and A's mTarget becomes null, so A itself is the target.
      for (Commander* commander = root.mTarget; commander != nullptr;
           commander = commander->mSuperCommander) {
        commander->NowOffDuty();
        if (commander == this) {
          break;
        }
      }
    }
    root.mTarget = mSuperCommander == &root ? nullptr : mSuperCommander;
  }
  // Swapped out through the stored index: leaving stays constant time however many siblings
  // there are (a long list's rows lend and take back fields among thousands).
  auto& siblings = mSuperCommander->mSubCommanders;
  // Only removes the entry when the stored slot really holds this commander. The last sibling
  // moves into the freed slot and learns its new index: with siblings [P,Q,R], Q leaving from slot
  // 1 leaves [P,R] with R at 1.
  if (mIndexInSuper < siblings.size() && siblings[mIndexInSuper] == this) {
    siblings[mIndexInSuper] = siblings.back();
    siblings[mIndexInSuper]->mIndexInSuper = mIndexInSuper;
    siblings.pop_back();
  }
  mSuperCommander = nullptr;
  mTarget = nullptr;
}

void Commander::SetSuperCommander(Commander* superCommander) {
  // Re-attaching to the same super commander does nothing and calls no hooks.
  if (superCommander == mSuperCommander) {
    return;
  }
  // Refuses a move under this commander or one of its own sub commanders, which would make a
  // cycle; when the check fails nothing changes.
  if (!HOST_VERIFY(superCommander == nullptr || !IsSuperCommanderOf(*superCommander),
                   "A commander cannot be its own super commander")) {
    return;
  }
  // Leaving first hands the old tree's target on and frees the old slot. The new slot index is the
  // end of the new super's list.
  DetachFromSuperCommander(false);
  if (superCommander != nullptr) {
    mTarget = nullptr;  // a branch keeps no target of its own
    mSuperCommander = superCommander;
    mIndexInSuper = superCommander->mSubCommanders.size();
    superCommander->mSubCommanders.push_back(this);
  }
}

Commander& Commander::GetRootCommander() {
  Commander* commander = this;
  while (commander->mSuperCommander != nullptr) {
    commander = commander->mSuperCommander;
  }
  return *commander;
}

bool Commander::IsSuperCommanderOf(const Commander& other) const {
  for (const Commander* commander = &other; commander != nullptr;
       commander = commander->mSuperCommander) {
    if (commander == this) {
      return true;
    }
  }
  return false;
}

Commander& Commander::GetTarget() {
  Commander& root = GetRootCommander();
  return root.mTarget != nullptr ? *root.mTarget : root;
}

bool Commander::IsTarget() {
  return &GetTarget() == this;
}

bool Commander::IsOnDuty() {
  // On duty when the target is this commander or lies below it.
  return IsSuperCommanderOf(GetTarget());
}

std::vector<Commander*> Commander::ChainFrom(Commander& target) {
  std::vector<Commander*> chain;
  for (Commander* commander = &target; commander != nullptr;
       commander = commander->mSuperCommander) {
    chain.push_back(commander);
  }
  return chain;
}

void Commander::BecomeTarget() {
  Commander& root = GetRootCommander();
  Commander& oldTarget = GetTarget();
  if (&oldTarget == this) {
    return;
  }
  // Both chains are taken before the target changes. Commanders common to both keep their duty and
  // get no hook. Example: old target D under B, new target E under B, both under root A. D goes
  // off duty and E comes on; B and A get nothing.
  const std::vector<Commander*> oldChain = ChainFrom(oldTarget);
  const std::vector<Commander*> newChain = ChainFrom(*this);
  // Set before any hook runs, so the hooks already see the new target.
  root.mTarget = this == &root ? nullptr : this;

  const auto inChain = [](const std::vector<Commander*>& chain, Commander* commander) {
    return std::find(chain.begin(), chain.end(), commander) != chain.end();
  };
  // A hook that calls BecomeTarget again changes the root's target. This outer switch then stops,
  // so the inner switch's hooks are the last to run.
  const auto switchedAgain = [&] { return &root.GetTarget() != this; };
  for (Commander* commander : oldChain) {
    if (!inChain(newChain, commander)) {
      commander->NowOffDuty();
      if (switchedAgain()) {
        return;
      }
    }
  }
  // Newcomers come on duty from the top down, so super commanders are on duty before those below
  // them.
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (!inChain(oldChain, *it)) {
      (*it)->NowOnDuty();
      if (switchedAgain()) {
        return;
      }
    }
  }
}

bool Commander::ProcessCommand(CommandID command) {
  try {
    if (WalkChain(
            *this, [&](Commander& commander) { return commander.ObeyCommand(command); },
            &CommanderAccess::KeepAlive)) {
      return true;
    }
    return CommandHandler::ObeyFallbackCommand(command);
  } catch (const NullInterfaceException& exception) {
    ReportNullInterface(exception, "Commander::ProcessCommand");
    // A handler that threw counts as having handled the command, so the command goes no further
    // and no fallback sees it.
    return true;
  }
}

bool Commander::ProcessCommandStatus(CommandID command, CommandStatus& status) {
  // Reset first, so a command that nobody answers reads as the default status.
  status = CommandStatus{};
  try {
    if (WalkChain(
            *this,
            [&](Commander& commander) { return commander.FindCommandStatus(command, status); },
            &CommanderAccess::KeepAlive)) {
      return true;
    }
    return CommandHandler::FindFallbackCommandStatus(command, status);
  } catch (const NullInterfaceException& exception) {
    ReportNullInterface(exception, "Commander::ProcessCommandStatus");
    // Cleared again so that a status the throwing handler half filled is not returned.
    status = CommandStatus{};
    return false;
  }
}

// Keys stop at the root; fallback handlers are never offered them.
bool Commander::ProcessKeyDown(const KeyEvent& event) {
  try {
    return WalkChain(
        *this, [&](Commander& commander) { return commander.KeyDownSelf(event); },
        &CommanderAccess::KeepAlive);
  } catch (const NullInterfaceException& exception) {
    ReportNullInterface(exception, "Commander::ProcessKeyDown");
    return true;
  }
}

bool Commander::ProcessTextInput(std::string_view utf8) {
  try {
    return WalkChain(
        *this, [&](Commander& commander) { return commander.TextInputSelf(utf8); },
        &CommanderAccess::KeepAlive);
  } catch (const NullInterfaceException& exception) {
    ReportNullInterface(exception, "Commander::ProcessTextInput");
    return true;
  }
}

bool Commander::KeyDownSelf(const KeyEvent&) {
  return false;
}

bool Commander::TextInputSelf(std::string_view) {
  return false;
}
