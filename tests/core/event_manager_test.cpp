/*
 * Pins down the event bus: subscribing and unsubscribing, what a dispatch does when its listener
 * list changes under it, tracing, and the typed layer that ties each event to one payload type.
 * Listeners are components on objects of a real engine, and they write their names into one shared
 * list, so a test compares the exact order of calls. Several tests fix behaviour that callers can
 * notice, such as a listener skipped after a removal, so a change to the dispatch loop is likely
 * to show here first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/platform/core_services.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "log_capture.h"

namespace {

// Records every call with its own name; optional actions run from inside a handler.
class Listener : public engine::Component {
public:
    Listener(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}

    // The name is recorded before onCall runs, so a handler that throws or unsubscribes itself
    // still appears in the list.
    void OnEvent(core::EVENT_TYPE, engine::Component*, const core::EventPayload&) {
        calls_.push_back(name_);
        if (onCall) onCall();
    }
    void OnOther(core::EVENT_TYPE, engine::Component*, const core::EventPayload&) {
        calls_.push_back(name_ + ".other");
    }

    std::function<void()> onCall;

private:
    // Refers to the fixture's list, so calls from different listeners form one sequence. The
    // fixture destroys that list before its engine, so a listener must not write to it while being
    // torn down.
    std::vector<std::string>& calls_;
    std::string name_;
};

class EventBus : public ::testing::Test {
protected:
    // Objects go into the keep-alive scene so that they and their subscriptions survive a scene
    // load, which the compaction test depends on.
    Listener& Make(const std::string& name) {
        return engine.Scenes().KeepAlive().CreateObject(name).AddComponent<Listener>(calls, name);
    }
    core::EventManager& Bus() { return *core::EventManager::Instance(); }
    void Raise(core::EVENT_TYPE type = core::EVENT_TYPE::DEAD) { Bus().DispatchEvent(type, nullptr, {}); }

    engine::Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Subscriptions are not merged: two equal ones give two calls per dispatch, and each Off takes
// away one of them.
TEST_F(EventBus, DuplicateSubscriptionRunsTwiceAndOneOffRemovesOnlyOne) {
    Listener& a = Make("a");
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Raise();
    EXPECT_EQ(calls, (Calls{"a", "a"}));

    calls.clear();
    // Off is given a newly built listener, so it has to match by equality rather than by identity.
    Bus().Off(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Raise();
    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(EventBus, ListenersAreEqualBySameTargetAndSameMethodOnly) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    EXPECT_EQ(core::onEvent::Raw(a, &Listener::OnEvent), core::onEvent::Raw(a, &Listener::OnEvent));
    EXPECT_FALSE(core::onEvent::Raw(a, &Listener::OnEvent) == core::onEvent::Raw(b, &Listener::OnEvent));
    EXPECT_FALSE(core::onEvent::Raw(a, &Listener::OnEvent) == core::onEvent::Raw(a, &Listener::OnOther));

    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnOther));
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(b, &Listener::OnEvent));
    // A freshly made listener finds the earlier subscription; one not subscribed changes nothing.
    Bus().Off(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnOther));
    // b is subscribed with OnEvent, not OnOther, and a's OnEvent sits under DEAD, not REVIVE.
    // Neither call finds a match, so both OnEvent entries remain.
    Bus().Off(core::EVENT_TYPE::DEAD, core::onEvent::Raw(b, &Listener::OnOther));
    Bus().Off(core::EVENT_TYPE::REVIVE, core::onEvent::Raw(a, &Listener::OnEvent));
    Raise();
    EXPECT_EQ(calls, (Calls{"a", "b"}));
}

// A dispatch does not work from a copy taken at its start: an entry appended by a running handler
// is still reached in the same pass.
TEST_F(EventBus, ListenerAddedDuringDispatchRunsInThatDispatch) {
    Listener& a = Make("a");
    Listener& late = Make("late");
    bool added = false;
    a.onCall = [&] {
        // Keeps the subscription to one, however often a is called.
        if (added) return;
        added = true;
        Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(late, &Listener::OnEvent));
    };
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Raise();
    EXPECT_EQ(calls, (Calls{"a", "late"}));
}

// With a, b, c at positions 0, 1, 2, a runs and removes itself, b moves to 0 and c to 1, and the
// dispatch goes on at 1. So b misses this pass but stays subscribed, as the second Raise shows.
TEST_F(EventBus, RemovalDuringDispatchShiftsTheNextListenerOut) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    a.onCall = [&] { Bus().Off(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent)); };
    for (Listener* listener : {&a, &b, &c})
        Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(*listener, &Listener::OnEvent));
    Raise();
    EXPECT_EQ(calls, (Calls{"a", "c"}));

    // Changing another type's list during a dispatch (what the game does) affects nothing here.
    calls.clear();
    b.onCall = [&] { Bus().Off(core::EVENT_TYPE::REVIVE, core::onEvent::Raw(c, &Listener::OnEvent)); };
    Raise();
    EXPECT_EQ(calls, (Calls{"b", "c"}));
}

// Off can leave an empty list behind: the entry still exists and raising its event calls nobody. A
// scene load then drops empty entries and keeps those that still have listeners.
TEST_F(EventBus, EmptiedListStaysUntilTheNextSceneLoadCompactsIt) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().On(core::EVENT_TYPE::REVIVE, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().On(core::EVENT_TYPE::REVIVE, core::onEvent::Raw(b, &Listener::OnEvent));
    Bus().Off(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().Off(core::EVENT_TYPE::REVIVE, core::onEvent::Raw(a, &Listener::OnEvent));

    // An assertion that stops the test, because the next line dereferences the list.
    ASSERT_TRUE(Bus().HasEntry(core::EVENT_TYPE::DEAD));
    EXPECT_TRUE(Bus().ListenersOf(core::EVENT_TYPE::DEAD)->empty());
    Raise(core::EVENT_TYPE::DEAD);
    EXPECT_TRUE(calls.empty());

    // The scene builds nothing; it is there to give the engine a load to perform.
    engine.Scenes().Register("Level", [](engine::Scene&) {});
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
    engine.Frame();
    EXPECT_FALSE(Bus().HasEntry(core::EVENT_TYPE::DEAD));
    ASSERT_TRUE(Bus().HasEntry(core::EVENT_TYPE::REVIVE));
    EXPECT_EQ(Bus().ListenersOf(core::EVENT_TYPE::REVIVE)->size(), 1u);
    Raise(core::EVENT_TYPE::REVIVE);
    EXPECT_EQ(calls, (Calls{"b"}));
}

TEST_F(EventBus, ListenerWhoseTargetIsGoneIsDroppedNotCalled) {
    LogCapture log;
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    for (Listener* listener : {&a, &b, &c})
        Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(*listener, &Listener::OnEvent));
    b.Object().Destroy();
    // Destruction has to be carried out before the event is raised, so that the dispatch meets a
    // listener whose target no longer exists.
    engine.FlushDestroyed();
    Raise();
    Raise();
    // c is called in the first pass too, so dropping a dead entry does not skip its neighbour the
    // way an Off from inside a handler does. The single log line over two passes shows that the
    // entry was gone by the second.
    EXPECT_EQ(calls, (Calls{"a", "c", "a", "c"}));
    EXPECT_EQ(log.lines.size(), 1u);
    Bus().RemoveRedundancies();
    EXPECT_EQ(Bus().ListenersOf(core::EVENT_TYPE::DEAD)->size(), 2u);
}

// The bus does not catch what a handler throws: b, later in the list, is not called, and the code
// that raised the event has to deal with the exception.
TEST_F(EventBus, ListenerExceptionEndsTheDispatchAndReachesTheRaiser) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    a.onCall = [] { throw std::runtime_error("listener failed"); };
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(a, &Listener::OnEvent));
    Bus().On(core::EVENT_TYPE::DEAD, core::onEvent::Raw(b, &Listener::OnEvent));
    EXPECT_THROW(Raise(), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(EventBus, TraceSeesEveryDispatchWithTypeSenderAndPayload) {
    // ordered_json keeps fields in insertion order, which lets the tests below compare the dumped
    // text exactly.
    std::vector<nlohmann::ordered_json> lines;
    core::Services().trace.event = [&](core::EVENT_TYPE type, const engine::Component* sender,
                                       const core::EventPayload& param) {
        lines.push_back(core::EventManager::TraceFields(type, sender, param));
    };
    // The object is named "sender", yet the trace reports "Listener", the component's class. No
    // one is subscribed in this test, so tracing does not depend on there being listeners.
    Listener& sender = Make("sender");
    Bus().DispatchEvent(core::EVENT_TYPE::ON_ENTER_CORNER, &sender, core::DIRECTION::RIGHT);
    Bus().DispatchEvent(core::EVENT_TYPE::ON_SWIPE_INPUT, &sender, glm::vec2(1.5f, -2.0f));
    Bus().DispatchEvent(core::EVENT_TYPE::FB_EVENT_INTERSTITIAL, nullptr, "Clear");
    // The callback holds a reference to the local lines, and this fixture does not reset the
    // services, so it must be removed before the test ends.
    core::Services().trace.event = {};

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"type":"ON_ENTER_CORNER","sender":"Listener","payload":2})");
    EXPECT_EQ(lines[1]["payload"].dump(), "[1.5,-2.0]");
    EXPECT_EQ(lines[2].dump(), R"({"type":"FB_EVENT_INTERSTITIAL","sender":null,"payload":"Clear"})");
}

// A listener of declared payloads, as game code writes one.
class TypedListener : public engine::Component {
public:
    void OnSwipe(core::EVENT_TYPE, engine::Component*, const glm::vec2& delta) { swipes.push_back(delta); }
    void OnDead(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) { ++deaths; }
    void OnReward(core::EVENT_TYPE, engine::Component*, const std::string& what) { rewards.push_back(what); }

    std::vector<glm::vec2> swipes;
    int deaths = 0;
    std::vector<std::string> rewards;
};

// Wrapping the call in a requires expression turns a call that does not compile into false, so a
// refusal can be checked with static_assert without breaking the build.
template <core::EVENT_TYPE E, class P>
concept CanRaiseWith = requires(P payload) {
    core::EventManager::Raise<E>(nullptr, payload);
};
template <core::EVENT_TYPE E>
concept CanRaiseEmpty = requires {
    core::EventManager::Raise<E>();
};
// The method type is fixed to a glm::vec2 reader, so this asks whether event E accepts such a
// reader, not whether it accepts any listener.
template <core::EVENT_TYPE E, class T>
concept CanSubscribe = requires(T& target, core::onEvent::Method<T, glm::vec2> method) {
    core::EventManager::Subscribe<E>(target, method);
};

// The point of the table: a wrong payload does not compile, in either direction.
static_assert(CanRaiseWith<core::EVENT_TYPE::ON_SWIPE_INPUT, glm::vec2>);
static_assert(!CanRaiseWith<core::EVENT_TYPE::ON_SWIPE_INPUT, float>);
static_assert(!CanRaiseWith<core::EVENT_TYPE::SET_PAGE, float>, "no silent conversion between numbers");
// The raiser may pass a plain C string, although the listener of this event reads a std::string.
static_assert(CanRaiseWith<core::EVENT_TYPE::FB_EVENT_REWARD, const char*>);
static_assert(!CanRaiseWith<core::EVENT_TYPE::DEAD, int>, "an event of no payload takes none");
static_assert(CanRaiseEmpty<core::EVENT_TYPE::DEAD>);
static_assert(!CanRaiseEmpty<core::EVENT_TYPE::ON_SWIPE_INPUT>, "a payload event needs its payload");
static_assert(CanSubscribe<core::EVENT_TYPE::ON_SWIPE_INPUT, TypedListener>);
static_assert(!CanSubscribe<core::EVENT_TYPE::UPDATE_PROGRESS_UI, TypedListener>,
              "a float event has no vec2 reader");

// Covers the typed path at run time, then the two untyped ways in: an event named by data and a
// direct DispatchEvent. Those cannot be checked by the compiler, so mismatches are stopped and
// logged while running.
TEST_F(EventBus, TypedListenersReadTheDeclaredPayloadAndDataCannotRaiseAPayloadEvent) {
    TypedListener& typed = engine.Scenes().KeepAlive().CreateObject("typed").AddComponent<TypedListener>();
    core::EventManager::Subscribe<core::EVENT_TYPE::ON_SWIPE_INPUT>(typed, &TypedListener::OnSwipe);
    core::EventManager::Subscribe<core::EVENT_TYPE::DEAD>(typed, &TypedListener::OnDead);
    core::EventManager::Subscribe<core::EVENT_TYPE::FB_EVENT_REWARD>(typed, &TypedListener::OnReward);
    core::EventManager::Raise<core::EVENT_TYPE::ON_SWIPE_INPUT>(nullptr, glm::vec2(0.5f, -1.0f));
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    core::EventManager::Raise<core::EVENT_TYPE::FB_EVENT_REWARD>(nullptr, "Continue");
    // DEAD declares no payload, so data may raise it by name; with the typed Raise above this
    // makes two deaths.
    core::EventManager::RaiseNamedByData(core::EVENT_TYPE::DEAD, nullptr);
    EXPECT_EQ(typed.swipes, (std::vector<glm::vec2>{{0.5f, -1.0f}}));
    EXPECT_EQ(typed.deaths, 2);
    EXPECT_EQ(typed.rewards, (std::vector<std::string>{"Continue"}));

    LogCapture log;
    // Searches for part of a message, so the test does not depend on the full wording or on how
    // many lines were logged.
    const auto logged = [&log](const std::string& part) {
        for (const std::string& line : log.lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    core::EventManager::RaiseNamedByData(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr);
    // Goes around the typed Raise with a float where a vec2 is declared; the typed listener must
    // not run, so swipes stays at one entry.
    Bus().DispatchEvent(core::EVENT_TYPE::ON_SWIPE_INPUT, nullptr, 3.0f);
    EXPECT_EQ(typed.swipes.size(), 1u) << "neither reaches a listener with a payload it does not carry";
    EXPECT_TRUE(logged("ON_SWIPE_INPUT carries a payload"));
    EXPECT_TRUE(logged("another payload than the event declares"));

    core::EventManager::Unsubscribe<core::EVENT_TYPE::DEAD>(typed, &TypedListener::OnDead);
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    EXPECT_EQ(typed.deaths, 2) << "unsubscribing a typed listener finds it again";
}

// A record type the payload class has no built-in JSON form for.
struct Sample {
    int level = 0;
};

TEST(EventPayloadTest, ReadsBackAsItsOwnTypeOnlyAndConvertsToJson) {
    const core::EventPayload none;
    const core::EventPayload number = 3.5f;
    const core::EventPayload flag = true;
    const core::EventPayload point = glm::vec3(1, 2, 3);
    const core::EventPayload record = core::EventPayload::Object(Sample{7});

    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(number.ValueOr(0.0f), 3.5f);
    // Reading as another type gives null rather than a converted number, so 3.5f is not readable
    // as an int.
    EXPECT_EQ(number.Get<int>(), nullptr);
    ASSERT_NE(record.Get<Sample>(), nullptr);
    EXPECT_EQ(record.Get<Sample>()->level, 7);
    EXPECT_EQ(record.Get<int>(), nullptr);

    EXPECT_EQ(none.ToJson().dump(), "null");
    EXPECT_EQ(flag.ToJson().dump(), "true");
    EXPECT_EQ(point.ToJson().dump(), "[1.0,2.0,3.0]");
    EXPECT_EQ(record.ToJson().dump(), R"({"record":"Sample"})");
    // The converter belongs to the type, not to one value: record was created earlier and still
    // changes its JSON. The placeholder form therefore has to be checked before this registration.
    core::EventPayload::RegisterConverter<Sample>([](const Sample& s) {
        return nlohmann::ordered_json{{"level", s.level}};
    });
    EXPECT_EQ(record.ToJson().dump(), R"({"level":7})");
}

}  // namespace
