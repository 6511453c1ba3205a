/*
 * Exercises named stations: a station is registered by name or by its first AddListener, delivers
 * each broadcast to its listeners in the order they joined and at most once each, and forgets a
 * listener that is removed or destroyed, or all of them when it is disposed. Each test records
 * deliveries in a shared log as entries such as a:1. The later tests cover re-entrancy: listeners
 * that remove, add or destroy listeners, dispose stations, broadcast again or throw while a
 * broadcast is running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Messaging/Diagnostics.h"
#include "Host/Messaging/FunctionListener.h"
#include "Host/Messaging/MessagingTestScope.h"
#include "Host/Messaging/Station.h"
#include "Tests/Host/Messaging/TestMessages.h"

using Log = std::vector<std::string>;

// Every test gets its own MessagingTestScope, so no stations or memberships carry over into the
// next test; mLog holds deliveries in the order they happened.
class StationTest : public ::testing::Test {
 protected:
  MessagingTestScope mScope;
  Log mLog;
};

// RegisterStation reports with a bool: a taken name gives false and keeps the station that already
// has the name.
TEST_F(StationTest, RegisterRefusesAnExistingName) {
  EXPECT_TRUE(RegisterStation("Sequence"));
  EXPECT_TRUE(StationExists("Sequence"));
  LoggingListener a("a", mLog);
  AddListener("Sequence", a);
  EXPECT_FALSE(RegisterStation("Sequence"));
  // Still the same station: its listener was not dropped.
  EXPECT_TRUE(IsListening("Sequence", a));
}

// The suffix counter only rises: after View#2 is disposed, the next name is View#3, not View#2
// again.
TEST_F(StationTest, UniqueNamesNeverRepeatEvenAfterDisposal) {
  EXPECT_EQ(RegisterUniqueStation("View"), "View");
  EXPECT_EQ(RegisterUniqueStation("View"), "View#1");
  EXPECT_EQ(RegisterUniqueStation("View"), "View#2");
  DisposeStation("View#2");
  // A post still queued for the disposed "View#2" must not reach a newer station.
  EXPECT_EQ(RegisterUniqueStation("View"), "View#3");
  // Nor one for the base name itself.
  DisposeStation("View");
  EXPECT_EQ(RegisterUniqueStation("View"), "View#4");
}

// Names registered by hand count as taken: with Panel and Panel#1 present, the generator moves on
// to Panel#2.
TEST_F(StationTest, UniqueNamesSkipNamesRegisteredByHand) {
  RegisterStation("Panel");
  RegisterStation("Panel#1");
  EXPECT_EQ(RegisterUniqueStation("Panel"), "Panel#2");
}

// Delivery order is the order of the AddListener calls (b, a, c), not the order of the names.
TEST_F(StationTest, BroadcastDeliversInTheOrderListenersWereAdded) {
  LoggingListener a("a", mLog), b("b", mLog), c("c", mLog);
  AddListener("S", b);
  AddListener("S", a);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"b:1", "a:1", "c:1"}));
}

// A second AddListener of the same listener on the same station is ignored.
TEST_F(StationTest, AddingTwiceDeliversOnce) {
  LoggingListener a("a", mLog);
  AddListener("S", a);
  AddListener("S", a);
  EXPECT_EQ(ListenerCount("S"), 1u);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1"}));
}

// Unlike a broadcast (see BroadcastToAMissingStationDoesNothing), AddListener creates the station
// it names.
TEST_F(StationTest, AddingToAMissingStationRegistersIt) {
  LoggingListener a("a", mLog);
  EXPECT_FALSE(StationExists("Clip.7"));
  AddListener("Clip.7", a);
  EXPECT_TRUE(StationExists("Clip.7"));
  BroadcastMessage("Clip.7", PingMessage(7));
  EXPECT_EQ(mLog, (Log{"a:7"}));
}

TEST_F(StationTest, StationsAreIndependent) {
  LoggingListener a("a", mLog), b("b", mLog);
  AddListener("S1", a);
  AddListener("S2", b);
  BroadcastMessage("S2", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"b:2"}));
}

// RemoveListener is harmless when repeated and when the station does not exist.
TEST_F(StationTest, RemovedListenerGetsNothingAndRemovingTwiceIsHarmless) {
  LoggingListener a("a", mLog), b("b", mLog);
  AddListener("S", a);
  AddListener("S", b);
  RemoveListener("S", a);
  RemoveListener("S", a);
  RemoveListener("Nowhere", a);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"b:1"}));
  EXPECT_FALSE(IsListening("S", a));
}

// Every row of a long list listens to the player: thousands on one station, leaving in any order.
TEST_F(StationTest, ManyListenersComeAndGoInAnyOrderAndHearInTheOrderTheyCame) {
  constexpr int kCount = 2000;
  std::vector<std::unique_ptr<LoggingListener>> listeners;
  for (int i = 0; i < kCount; ++i) {
    listeners.push_back(std::make_unique<LoggingListener>(std::to_string(i), mLog));
    AddListener("Player", *listeners.back());
  }
  // From the front, from the back, and destroyed; then one comes back and goes to the end.
  for (int i = 0; i < 600; ++i) {
    RemoveListener("Player", *listeners[i]);
  }
  for (int i = kCount - 1; i >= 1000; --i) {
    RemoveListener("Player", *listeners[i]);
  }
  listeners[700].reset();
  RemoveListener("Player", *listeners[650]);
  RemoveListener("Player", *listeners[650]);
  AddListener("Player", *listeners[5]);
  AddListener("Player", *listeners[601]);  // already there: no second delivery
  // 2000 joined; 600 left from the front and 1000 from the back, leaving 600..999 (400).
  // Destroying 700 and removing 650 take two more, 5 joins again and 601, still there, adds
  // nothing: 400 - 2 + 1 = 399.
  EXPECT_EQ(ListenerCount("Player"), 400u - 2u + 1u);
  EXPECT_TRUE(IsListening("Player", *listeners[5]));
  EXPECT_FALSE(IsListening("Player", *listeners[650]));

  BroadcastMessage("Player", PingMessage(1));
  // Those left hear in the order they joined, with 5 last because it joined again after all of
  // them.
  Log expected;
  for (int i = 600; i < 1000; ++i) {
    if (i != 650 && i != 700) {
      expected.push_back(std::to_string(i) + ":1");
    }
  }
  expected.push_back("5:1");
  EXPECT_EQ(mLog, expected);
}

TEST_F(StationTest, BroadcastToAMissingStationDoesNothing) {
  BroadcastMessage("Nowhere", PingMessage(1));
  EXPECT_FALSE(StationExists("Nowhere"));
}

// Destroying a listener takes it off every station it joined, here both S1 and S2.
TEST_F(StationTest, DestroyedListenerStopsListeningEverywhere) {
  LoggingListener keep("keep", mLog);
  {
    LoggingListener gone("gone", mLog);
    AddListener("S1", gone);
    AddListener("S2", gone);
    AddListener("S1", keep);
  }
  EXPECT_EQ(ListenerCount("S1"), 1u);
  EXPECT_EQ(ListenerCount("S2"), 0u);
  BroadcastMessage("S1", PingMessage(1));
  BroadcastMessage("S2", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"keep:1"}));
}

// After disposal the station is gone and a broadcast to it reaches no one; a listener destroyed
// later must not need the disposed station, and disposing a missing name twice is harmless.
TEST_F(StationTest, DisposedStationForgetsItsListenersWhichCanBeDestroyedLater) {
  auto a = std::make_unique<LoggingListener>("a", mLog);
  AddListener("S", *a);
  DisposeStation("S");
  EXPECT_FALSE(StationExists("S"));
  BroadcastMessage("S", PingMessage(1));
  // Registering the name again gives a fresh station without the old listener.
  RegisterStation("S");
  BroadcastMessage("S", PingMessage(2));
  a.reset();
  EXPECT_TRUE(mLog.empty());
  DisposeStation("S");
  DisposeStation("S");
}

// RemoveListener by name touches only that station: a stays on S2 and b stays on S.
TEST_F(StationTest, RemovingByNameLeavesTheListenersOtherStationsAndAFreshStationOfThatName) {
  LoggingListener a("a", mLog);
  LoggingListener b("b", mLog);
  AddListener("S", a);
  AddListener("S2", a);
  AddListener("S", b);
  RemoveListener("S", a);
  EXPECT_FALSE(IsListening("S", a));
  EXPECT_TRUE(IsListening("S2", a));
  EXPECT_TRUE(IsListening("S", b));
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S2", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"b:1", "a:2"}));

  // A station disposed and registered again under the name is not the one the listener heard.
  DisposeStation("S2");
  RegisterStation("S2");
  // Membership belongs to the station, not to the name: the fresh S2 reports false for a until a
  // is added again.
  EXPECT_FALSE(IsListening("S2", a));
  RemoveListener("S2", a);
  AddListener("S2", a);
  EXPECT_TRUE(IsListening("S2", a));
  EXPECT_EQ(ListenerCount("S2"), 1u);
  RemoveListener("S2", a);
  EXPECT_EQ(ListenerCount("S2"), 0u);
}

TEST_F(StationTest, AHandleKeepsItsStationAndFollowsTheNameOnceItIsDisposed) {
  // A handle can be built for a name that no station has yet.
  const StationHandle handle("Model.Param.1");
  BroadcastMessage(handle, PingMessage(1));
  EXPECT_FALSE(StationExists("Model.Param.1"));  // a broadcast registers nothing

  LoggingListener a("a", mLog), b("b", mLog), c("c", mLog);
  AddListener(handle, a);
  AddListener("Model.Param.1", b);  // by name and by handle: one station
  AddListener(handle, a);
  // a, added twice through the handle, counts once; b, added by name, joins the same station: 2.
  EXPECT_EQ(ListenerCount("Model.Param.1"), 2u);
  BroadcastMessage(handle, PingMessage(2));
  RemoveListener(handle, b);
  EXPECT_FALSE(IsListening("Model.Param.1", b));
  BroadcastMessage("Model.Param.1", PingMessage(3));

  // Disposed and registered again: the handle reaches the new station, not the old one.
  DisposeStation("Model.Param.1");
  AddListener("Model.Param.1", c);
  // The handle follows the name to the new station, so c hears 4 while a, left on the old one,
  // does not.
  BroadcastMessage(handle, PingMessage(4));
  EXPECT_FALSE(IsListening("Model.Param.1", a));
  AddListener(handle, a);
  EXPECT_EQ(ListenerCount("Model.Param.1"), 2u);
  RemoveListener(handle, c);
  BroadcastMessage(handle, PingMessage(5));
  EXPECT_EQ(mLog, (Log{"a:2", "b:2", "a:3", "c:4", "a:5"}));

  // Removing through a handle whose station is gone reaches the station of that name.
  DisposeStation("Model.Param.1");
  AddListener("Model.Param.1", b);
  RemoveListener(handle, b);
  EXPECT_EQ(ListenerCount("Model.Param.1"), 0u);
}

// The first listener disposes the station and destroys the handle in the middle of the broadcast,
// so the broadcast must not read the handle after that call; second is not called because its
// station is gone.
TEST_F(StationTest, AHandleMayGoWithItsOwnerDuringItsBroadcast) {
  auto handle = std::make_unique<StationHandle>("Model.Sequence.1");
  LoggingListener first("first", mLog, [&handle](const Message&) {
    DisposeStation(handle->GetName());
    handle.reset();
  });
  LoggingListener second("second", mLog);
  AddListener(*handle, first);
  AddListener(*handle, second);
  BroadcastMessage(*handle, PingMessage(1));
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(mLog, (Log{"first:1"}));
}

// Leaving every station does not destroy the listener, so it can join again and hear later
// broadcasts.
TEST_F(StationTest, RemoveFromAllStationsKeepsTheListenerUsable) {
  LoggingListener a("a", mLog);
  AddListener("S1", a);
  AddListener("S2", a);
  RemoveListenerFromAllStations(a);
  BroadcastMessage("S1", PingMessage(1));
  AddListener("S2", a);
  BroadcastMessage("S2", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:2"}));
}

// Re-entrancy: what a listener may do to the station while it is being called.

TEST_F(StationTest, ListenerRemovingItselfDuringBroadcastLetsTheOthersRun) {
  // b takes itself off S during its own call; a and c still get 1, and b misses 2.
  LoggingListener a("a", mLog), c("c", mLog);
  LoggingListener b("b", mLog);
  b.SetAction([&](const Message&) { RemoveListener("S", b); });
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "b:1", "c:1", "a:2", "c:2"}));
}

// Removing b before its turn cancels its pending delivery, and the count drops to 2.
TEST_F(StationTest, ListenerRemovingOneNotYetCalledStopsItsDelivery) {
  LoggingListener a("a", mLog), b("b", mLog), c("c", mLog);
  a.SetAction([&](const Message&) { RemoveListener("S", b); });
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1", "c:1"}));
  EXPECT_EQ(ListenerCount("S"), 2u);
}

// Removing a, which was already called, must not shift the walk and skip a listener: b, c and d
// all still get 1.
TEST_F(StationTest, ListenerRemovingOneAlreadyCalledLosesNoOtherListener) {
  LoggingListener a("a", mLog), b("b", mLog), c("c", mLog), d("d", mLog);
  c.SetAction([&](const Message&) { RemoveListener("S", a); });
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  AddListener("S", d);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "b:1", "c:1", "d:1", "b:2", "c:2", "d:2"}));
}

// late joins during message 1 and does not hear it; it joined last, so it hears 2 after a and b.
TEST_F(StationTest, ListenerAddedDuringBroadcastWaitsForTheNextMessage) {
  LoggingListener late("late", mLog);
  LoggingListener a("a", mLog);
  a.SetAction([&](const Message&) { AddListener("S", late); });
  LoggingListener b("b", mLog);
  AddListener("S", a);
  AddListener("S", b);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "b:1", "a:2", "b:2", "late:2"}));
}

// b leaves and joins again during message 1, so it counts as a new listener: it misses 1, and on 2
// it comes after a.
TEST_F(StationTest, ListenerRemovedAndAddedAgainDuringBroadcastIsNotCalledTwice) {
  LoggingListener b("b", mLog);
  LoggingListener a("a", mLog);
  a.SetAction([&](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      RemoveListener("S", b);
      AddListener("S", b);
    }
  });
  AddListener("S", a);
  AddListener("S", b);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1"}));
  EXPECT_EQ(ListenerCount("S"), 2u);
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "b:2"}));
}

namespace {

// A heap listener that deletes itself inside its own callback, so the station must not touch it
// after that call returns.
class SelfDestroyingListener : public Listener {
 public:
  explicit SelfDestroyingListener(Log& log) : mLog(log) {}
  void ListenToMessage(const Message& message) override {
    mLog.push_back("self:" + std::to_string(message.As<PingMessage>()->value));
    delete this;
  }

 private:
  // A reference into the test's log, which outlives this listener.
  Log& mLog;  // owned by the test
};

}  // namespace

// self logs 1 and is gone, so only a and c hear 2 and the count is 2.
TEST_F(StationTest, ListenerDestroyingItselfDuringBroadcast) {
  LoggingListener a("a", mLog), c("c", mLog);
  auto* self = new SelfDestroyingListener(mLog);
  AddListener("S", a);
  AddListener("S", *self);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "self:1", "c:1", "a:2", "c:2"}));
  EXPECT_EQ(ListenerCount("S"), 2u);
}

// killer destroys victim before victim's turn, so victim is skipped, and its membership on Other
// goes too.
TEST_F(StationTest, ListenerDestroyingAnotherNotYetCalledDuringBroadcast) {
  auto victim = std::make_unique<LoggingListener>("victim", mLog);
  LoggingListener killer("killer", mLog, [&](const Message&) { victim.reset(); });
  LoggingListener after("after", mLog);
  AddListener("S", killer);
  AddListener("S", *victim);
  AddListener("Other", *victim);
  AddListener("S", after);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"killer:1", "after:1"}));
  EXPECT_EQ(ListenerCount("Other"), 0u);
}

// early is destroyed after it has heard 1; the rest of that broadcast goes on, and early is not in
// 2.
TEST_F(StationTest, ListenerDestroyingAnotherAlreadyCalledDuringBroadcast) {
  auto early = std::make_unique<LoggingListener>("early", mLog);
  LoggingListener killer("killer", mLog, [&](const Message&) { early.reset(); });
  LoggingListener after("after", mLog);
  AddListener("S", *early);
  AddListener("S", killer);
  AddListener("S", after);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"early:1", "killer:1", "after:1", "killer:2", "after:2"}));
}

// Disposing S inside a's call ends the broadcast, so b is not called and no longer counts as a
// listener of S.
TEST_F(StationTest, StationDisposedDuringBroadcastStopsDelivering) {
  LoggingListener a("a", mLog, [](const Message&) { DisposeStation("S"); });
  LoggingListener b("b", mLog);
  AddListener("S", a);
  AddListener("S", b);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1"}));
  EXPECT_FALSE(StationExists("S"));
  EXPECT_FALSE(IsListening("S", b));
}

TEST_F(StationTest, StationDisposedAndRegisteredAgainDuringBroadcast) {
  LoggingListener fresh("fresh", mLog);
  // a replaces S with a new station and puts fresh on it; b was on the old station only, so it
  // hears neither message.
  LoggingListener a("a", mLog, [&](const Message&) {
    DisposeStation("S");
    AddListener("S", fresh);
  });
  LoggingListener b("b", mLog);
  AddListener("S", a);
  AddListener("S", b);
  BroadcastMessage("S", PingMessage(1));
  BroadcastMessage("S", PingMessage(2));
  // The old station's message reaches neither the old nor the new station's listeners.
  EXPECT_EQ(mLog, (Log{"a:1", "fresh:2"}));
}

// Broadcasts nest depth first: a's call for 1 runs the whole broadcast of 2 (a, then b) before the
// outer broadcast moves on to b.
TEST_F(StationTest, NestedBroadcastOnTheSameStation) {
  LoggingListener a("a", mLog, [](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      BroadcastMessage("S", PingMessage(2));
    }
  });
  LoggingListener b("b", mLog);
  AddListener("S", a);
  AddListener("S", b);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

// c is removed during the inner broadcast, before its turn there, so it hears neither 2 nor the
// outer 1.
TEST_F(StationTest, RemovalInsideANestedBroadcastHoldsForTheOuterOne) {
  LoggingListener c("c", mLog);
  LoggingListener b("b", mLog, [&](const Message& m) {
    if (m.As<PingMessage>()->value == 2) {
      RemoveListener("S", c);
    }
  });
  LoggingListener a("a", mLog, [](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      BroadcastMessage("S", PingMessage(2));
    }
  });
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "b:2", "b:1"}));
  EXPECT_EQ(ListenerCount("S"), 2u);
}

// victim is destroyed in the inner broadcast before its turn, and the outer broadcast also skips
// it.
TEST_F(StationTest, DestroyingAListenerInsideANestedBroadcast) {
  auto victim = std::make_unique<LoggingListener>("victim", mLog);
  LoggingListener b("b", mLog, [&](const Message& m) {
    if (m.As<PingMessage>()->value == 2) {
      victim.reset();
    }
  });
  LoggingListener a("a", mLog, [](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      BroadcastMessage("S", PingMessage(2));
    }
  });
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", *victim);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

// Disposing S in the inner broadcast ends both: b never gets 1, and c is never called.
TEST_F(StationTest, DisposingInsideANestedBroadcastEndsTheOuterOneToo) {
  LoggingListener b("b", mLog, [](const Message& m) {
    if (m.As<PingMessage>()->value == 2) {
      DisposeStation("S");
    }
  });
  LoggingListener a("a", mLog, [](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      BroadcastMessage("S", PingMessage(2));
    }
  });
  LoggingListener c("c", mLog);
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "b:2"}));
}

// A broadcast on another station runs in full inside relay's call, so out logs before relay's call
// returns.
TEST_F(StationTest, BroadcastOnAnotherStationFromAListener) {
  LoggingListener relay("relay", mLog, [](const Message& m) {
    BroadcastMessage("Out", PongMessage("from " + std::to_string(m.As<PingMessage>()->value)));
  });
  LoggingListener out("out", mLog);
  AddListener("In", relay);
  AddListener("Out", out);
  BroadcastMessage("In", PingMessage(5));
  EXPECT_EQ(mLog, (Log{"relay:5", "out:from 5"}));
}

// The failure that RequireInterface raises for a null pointer is caught by the broadcast and
// recorded as one debug assertion whose message names the interface; after still gets the message.
TEST_F(StationTest, NullInterfaceFromAListenerIsRecordedAndDeliveryGoesOn) {
  LoggingListener thrower("thrower", mLog, [](const Message&) {
    RequireInterface(static_cast<int*>(nullptr), "ISequence");
  });
  LoggingListener after("after", mLog);
  AddListener("S", thrower);
  AddListener("S", after);
  BroadcastMessage("S", PingMessage(1));
  EXPECT_EQ(mLog, (Log{"thrower:1", "after:1"}));
  ASSERT_EQ(RecordedDebugAssertions().size(), 1u);
  EXPECT_NE(RecordedDebugAssertions()[0].message.find("ISequence"), std::string::npos);
}

// Any other exception leaves the broadcast, so c misses 1, but the removal of b made before the
// throw stays, and the next broadcast works.
TEST_F(StationTest, OtherExceptionsPropagateAndLeaveTheStationUsable) {
  LoggingListener b("b", mLog);
  LoggingListener a("a", mLog, [&](const Message& m) {
    if (m.As<PingMessage>()->value == 1) {
      RemoveListener("S", b);
      throw std::runtime_error("listener failed");
    }
  });
  LoggingListener c("c", mLog);
  AddListener("S", a);
  AddListener("S", b);
  AddListener("S", c);
  EXPECT_THROW(BroadcastMessage("S", PingMessage(1)), std::runtime_error);
  BroadcastMessage("S", PingMessage(2));
  EXPECT_EQ(mLog, (Log{"a:1", "a:2", "c:2"}));
  EXPECT_EQ(ListenerCount("S"), 2u);
}

// As<PingMessage> gives null for other message types, so the Pong is skipped; the listener leaves
// when it goes out of scope, so 100 never arrives: 2 + 3 = 5.
TEST_F(StationTest, FunctionListenerReceivesTypedMessages) {
  int total = 0;
  {
    FunctionListener listener([&](const Message& m) {
      if (const auto* ping = m.As<PingMessage>()) {
        total += ping->value;
      }
    });
    AddListener("S", listener);
    BroadcastMessage("S", PingMessage(2));
    BroadcastMessage("S", PongMessage("ignored"));
    BroadcastMessage("S", PingMessage(3));
  }
  BroadcastMessage("S", PingMessage(100));
  EXPECT_EQ(total, 5);
}

// A plain test with no fixture: once the scope ends, its stations are gone even though the
// listener still exists, and a later broadcast reaches nothing.
TEST(MessagingTestScope, LeavesNoStationsBehind) {
  std::vector<std::string> log;
  LoggingListener outlives("outlives", log);
  {
    MessagingTestScope scope;
    AddListener("Leaky", outlives);
  }
  EXPECT_FALSE(StationExists("Leaky"));
  BroadcastMessage("Leaky", PingMessage(1));
  EXPECT_TRUE(log.empty());
}

TEST_F(StationTest, AListenerOnManyStationsLeavesAndLosesThemInAnyOrder) {
  LoggingListener many("many", mLog);
  for (const char* station : {"S1", "S2", "S3", "S4", "S5"}) {
    AddListener(station, many);
  }
  RemoveListener("S2", many);
  DisposeStation("S4");
  RemoveListener("S1", many);
  for (const char* station : {"S1", "S2", "S3", "S4", "S5"}) {
    // station[1] - '0' turns the digit in the name into the ping value, so S3 sends 3.
    BroadcastMessage(station, PingMessage(station[1] - '0'));
  }
  // S1 and S2 were left and S4 was disposed, so only S3 and S5 deliver.
  EXPECT_EQ(mLog, (Log{"many:3", "many:5"}));
  // Down to none and back on: the listener's memberships start over.
  RemoveListenerFromAllStations(many);
  AddListener("S1", many);
  BroadcastMessage("S1", PingMessage(1));
  BroadcastMessage("S3", PingMessage(3));
  EXPECT_EQ(mLog, (Log{"many:3", "many:5", "many:1"}));
}
