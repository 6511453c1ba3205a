#pragma once

#include <cstddef>

#include "Host/Messaging/InlineVector.h"

class Message;
class StationCore;

// Receives the messages broadcast on the stations it was added to (see Station.h).
// Listening is tied to the object's lifetime: the destructor stops listening on every station,
// and that is safe even while one of those stations is delivering to this very listener.
// A derived class whose destructor could cause a broadcast to itself (it disposes an object it
// listens to, say) calls RemoveListenerFromAllStations first: by the time ~Listener runs, the
// derived ListenToMessage is gone. UI thread only.
class Listener {
 public:
  Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  virtual ~Listener();

  // Called on the UI thread for each message of a station this listener is on. The listener may
  // add or remove listeners (itself included), broadcast, dispose stations or destroy listeners
  // (itself included, as long as it touches no member afterwards) from here.
  virtual void ListenToMessage(const Message& message) = 0;

 private:
  friend class StationCore;
  friend void RemoveListenerFromAllStations(Listener& listener);

  // A station this listener is on, and an upper bound of where it sits in that station's list
  // (a station only ever moves its listeners towards the front). The registry owns the station,
  // and a station drops its memberships before it goes, so the pointer never dangles.
  struct Membership {
    StationCore* station;
    std::size_t slot;
  };
  // Most listeners hear a model object and perhaps the player: no allocation for those.
  InlineVector<Membership, 2> mStations;
};
