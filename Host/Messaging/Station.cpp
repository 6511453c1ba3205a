#include "Host/Messaging/Station.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/Listener.h"
#include "Host/Messaging/Message.h"
#include "Host/Messaging/MessageLoop.h"

// One station's listeners. Delivery walks the vector by index; removal leaves a null in place and
// the vector is compacted only when no delivery is running, so indices stay valid while listeners
// come and go, and a broadcast keeps the station alive by holding a shared_ptr to it.
//
// A station may have thousands of listeners (the rows of a long list, say), so
// joining and leaving must not walk them: a listener knows its few stations and its slot in each,
// compaction only moves listeners towards the front, so leaving searches down from that slot, and
// the holes left in the middle are closed up once they make half the vector.
class StationCore : public std::enable_shared_from_this<StationCore> {
 public:
  explicit StationCore(StationName name) : mName(std::move(name)) {}
  StationCore(const StationCore&) = delete;
  StationCore& operator=(const StationCore&) = delete;
  // Registries that go away without disposing (the process exiting) must not leave listeners
  // pointing here.
  ~StationCore() { Dispose(); }

  const StationName& GetName() const { return mName; }

  // The listener's own station of that name, found without the registry: a listener hears a
  // few stations, the registry holds one per model object and view.
  static StationCore* FindOf(const Listener& listener, const StationName& name) {
    for (const Listener::Membership& membership : listener.mStations) {
      if (membership.station->mName == name) {
        return membership.station;
      }
    }
    return nullptr;
  }

  std::size_t LiveCount() const { return mListeners.size() - mHoles; }
  bool IsDisposed() const { return mDisposed; }

  void Add(Listener& listener) {
    if (mDisposed || MembershipOf(listener) != listener.mStations.end()) {
      return;
    }
    listener.mStations.push_back({this, mListeners.size()});
    mListeners.push_back(&listener);
  }

  void Remove(Listener& listener) {
    const auto membership = MembershipOf(listener);
    if (membership == listener.mStations.end()) {
      return;
    }
    const std::size_t slot = FindSlot(listener, membership->slot);
    listener.mStations.erase(membership);
    if (slot < mListeners.size()) {
      mListeners[slot] = nullptr;
      ++mHoles;
    }
    CompactIfIdle();
  }

  void Dispose() {
    mDisposed = true;
    for (Listener*& listener : mListeners) {
      if (listener != nullptr) {
        auto& memberships = listener->mStations;
        memberships.erase(
            std::remove_if(memberships.begin(), memberships.end(),
                           [this](const Listener::Membership& m) { return m.station == this; }),
            memberships.end());
        listener = nullptr;
        ++mHoles;
      }
    }
    CompactIfIdle();
  }

  void Deliver(const Message& message) {
    // Keeps this station alive if it is disposed by a listener.
    const std::shared_ptr<StationCore> keepAlive = shared_from_this();
    const std::size_t count = mListeners.size();  // listeners added from here on wait for the next
    ++mDeliveryDepth;
    struct DepthGuard {
      StationCore& core;
      ~DepthGuard() {
        --core.mDeliveryDepth;
        core.CompactIfIdle();
      }
    } guard{*this};
    for (std::size_t i = 0; i < count && i < mListeners.size(); ++i) {
      Listener* const listener = mListeners[i];
      if (listener == nullptr) {
        continue;
      }
      try {
        listener->ListenToMessage(message);
      } catch (const NullInterfaceException& exception) {
        ReportNullInterface(exception, message.GetTypeName());
      }
    }
  }

 private:
  Listener::Membership* MembershipOf(Listener& listener) const {
    return std::find_if(listener.mStations.begin(), listener.mStations.end(),
                        [this](const Listener::Membership& m) { return m.station == this; });
  }

  // Where a member listener sits: at or below the slot it was given.
  std::size_t FindSlot(const Listener& listener, std::size_t slot) const {
    for (std::size_t i = std::min(slot + 1, mListeners.size()); i-- > 0;) {
      if (mListeners[i] == &listener) {
        return i;
      }
    }
    HOST_ASSERT(false, "A station lost a member listener");
    return mListeners.size();
  }

  void CompactIfIdle() {
    if (mDeliveryDepth > 0) {
      return;
    }
    while (!mListeners.empty() && mListeners.back() == nullptr) {
      mListeners.pop_back();
      --mHoles;
    }
    if (mHoles > 0 && 2 * mHoles >= mListeners.size()) {
      std::erase(mListeners, nullptr);
      mHoles = 0;
    }
  }

  StationName mName;
  std::vector<Listener*> mListeners;  // in the order added; null where removed mid-delivery
  int mDeliveryDepth = 0;             // nested broadcasts on this station
  std::size_t mHoles = 0;             // nulls in mListeners
  bool mDisposed = false;
};

namespace {

struct Registry {
  std::unordered_map<StationName, std::shared_ptr<StationCore>> stations;
  std::unordered_map<StationName, unsigned> nextUniqueSuffix;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

std::shared_ptr<StationCore> FindStation(const StationName& name) {
  auto& stations = GetRegistry().stations;
  const auto it = stations.find(name);
  return it == stations.end() ? nullptr : it->second;
}

std::shared_ptr<StationCore> FindOrRegisterStation(const StationName& name) {
  auto& slot = GetRegistry().stations[name];
  if (slot == nullptr) {
    slot = std::make_shared<StationCore>(name);
  }
  return slot;
}

}  // namespace

bool RegisterStation(const StationName& name) {
  auto [slot, added] = GetRegistry().stations.try_emplace(name);
  if (added) {
    slot->second = std::make_shared<StationCore>(name);
  }
  return added;
}

StationName RegisterUniqueStation(const StationName& base) {
  // The base itself is tried the first time only: a name handed out is never handed out again,
  // even once its station is gone, and thousands of controls need not hash it twice.
  const auto [next, first] = GetRegistry().nextUniqueSuffix.try_emplace(base, 0u);
  if (first && RegisterStation(base)) {
    return base;
  }
  unsigned& suffix = next->second;
  for (;;) {
    StationName candidate = base + "#" + std::to_string(++suffix);
    if (RegisterStation(candidate)) {
      return candidate;
    }
  }
}

void DisposeStation(const StationName& name) {
  auto& stations = GetRegistry().stations;
  const auto it = stations.find(name);
  if (it == stations.end()) {
    return;
  }
  // Out of the registry first: a listener reacting to disposal may register the name again.
  const std::shared_ptr<StationCore> core = std::move(it->second);
  stations.erase(it);
  core->Dispose();
}

bool StationExists(const StationName& name) {
  return GetRegistry().stations.contains(name);
}

void AddListener(const StationName& station, Listener& listener) {
  FindOrRegisterStation(station)->Add(listener);
}

void AddListener(const StationHandle& station, Listener& listener) {
  if (station.mCore == nullptr || station.mCore->IsDisposed()) {
    station.mCore = FindOrRegisterStation(station.mName);
  }
  station.mCore->Add(listener);
}

void RemoveListener(const StationName& station, Listener& listener) {
  if (StationCore* const core = StationCore::FindOf(listener, station)) {
    core->Remove(listener);
  }
}

void RemoveListener(const StationHandle& station, Listener& listener) {
  // A live kept station is the one registered under the name.
  if (station.mCore != nullptr && !station.mCore->IsDisposed()) {
    station.mCore->Remove(listener);
  } else {
    RemoveListener(station.mName, listener);
  }
}

void RemoveListenerFromAllStations(Listener& listener) {
  // Remove() takes the membership out, so the last one is a different one each time.
  while (!listener.mStations.empty()) {
    listener.mStations.back().station->Remove(listener);
  }
}

bool IsListening(const StationName& station, const Listener& listener) {
  return StationCore::FindOf(listener, station) != nullptr;
}

std::size_t ListenerCount(const StationName& station) {
  const auto core = FindStation(station);
  return core == nullptr ? 0 : core->LiveCount();
}

void BroadcastMessage(const StationName& station, const Message& message) {
  if (const auto core = FindStation(station)) {
    core->Deliver(message);
  }
}

void BroadcastMessage(const StationHandle& station, const Message& message) {
  if (station.mCore == nullptr || station.mCore->IsDisposed()) {
    // Broadcasting registers nothing: a station nobody joined has nobody to hear it.
    station.mCore = FindStation(station.mName);
  }
  if (station.mCore != nullptr) {
    // Its own reference: a listener may dispose the station and the handle's owner with it.
    const std::shared_ptr<StationCore> core = station.mCore;
    core->Deliver(message);
  }
}

void PostMessageToUIThread(const StationName& station, std::shared_ptr<const Message> message) {
  MessageLoop::Instance().Post(station, std::move(message));
}

void ResetStationsForTesting() {
  auto& registry = GetRegistry();
  auto stations = std::move(registry.stations);
  registry.stations.clear();
  registry.nextUniqueSuffix.clear();
  for (auto& [name, core] : stations) {
    core->Dispose();
  }
}
