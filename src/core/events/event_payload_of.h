#pragma once

#include <string>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/events/event_payload.h"
#include "core/events/event_type.h"
#include "core/game_enums.h"

namespace core {

// What each event carries, checked when the code compiles: EventManager::Raise<E> takes exactly
// this type and a listener subscribed with Subscribe<E> reads exactly it, so a wrong payload is a
// compile error instead of a silent default. NoPayload is the payload of the events that carry
// nothing. The two events that carry the track's records (BUILD_STAGE's Stage and
// GENERATE_GROUNDS's GroundsRequest) have their entries beside those types, in
// track/track_events.h; an event whose entry a file cannot see does not compile there.
template <EVENT_TYPE E>
struct EventPayloadOf;

template <EVENT_TYPE E>
using PayloadOf = typename EventPayloadOf<E>::type;

#define VELLOWAY_EVENT_PAYLOAD(EVENT, TYPE)    \
    template <>                                \
    struct EventPayloadOf<EVENT_TYPE::EVENT> { \
        using type = TYPE;                     \
    }

VELLOWAY_EVENT_PAYLOAD(START_GAME, NoPayload);
VELLOWAY_EVENT_PAYLOAD(START_STAGE, NoPayload);
VELLOWAY_EVENT_PAYLOAD(END_STAGE, NoPayload);
// Whether the level was cleared.
VELLOWAY_EVENT_PAYLOAD(END_GAME, bool);
VELLOWAY_EVENT_PAYLOAD(GENERATE_PLAYER, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_PLAYER_GENERATED, NoPayload);
// The direction the corner turns the runner to.
VELLOWAY_EVENT_PAYLOAD(ON_ENTER_CORNER, DIRECTION);
VELLOWAY_EVENT_PAYLOAD(ON_ENTER_GOAL, NoPayload);
// The drag since the last frame, in screen units.
VELLOWAY_EVENT_PAYLOAD(ON_SWIPE_INPUT, glm::vec2);
VELLOWAY_EVENT_PAYLOAD(ON_PLAYER_HIT, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_PLAYER_PASS, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_GET_BOOST, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_END_BOOST, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_GET_MONEY, NoPayload);
// The track's length to the goal.
VELLOWAY_EVENT_PAYLOAD(START_PROGRESS_UI, float);
// How far the runner has come.
VELLOWAY_EVENT_PAYLOAD(UPDATE_PROGRESS_UI, float);
VELLOWAY_EVENT_PAYLOAD(UPDATE_MONEY_UI, NoPayload);
VELLOWAY_EVENT_PAYLOAD(UPDATE_LEVEL_UI, NoPayload);
// The runner's shape (its scale) when it passed.
VELLOWAY_EVENT_PAYLOAD(CREATE_EFFECT_POSITIVE, glm::vec3);
VELLOWAY_EVENT_PAYLOAD(CREATE_EFFECT_EXPLOSION, glm::vec3);
VELLOWAY_EVENT_PAYLOAD(CREATE_EFFECT_POP, NoPayload);
VELLOWAY_EVENT_PAYLOAD(CREATE_POP_TEXT, NoPayload);
VELLOWAY_EVENT_PAYLOAD(DEAD, NoPayload);
VELLOWAY_EVENT_PAYLOAD(REVIVE, NoPayload);
VELLOWAY_EVENT_PAYLOAD(RETRY, NoPayload);
VELLOWAY_EVENT_PAYLOAD(CHANGE_SKIN, NoPayload);
VELLOWAY_EVENT_PAYLOAD(REQUEST_REVIVE, NoPayload);
VELLOWAY_EVENT_PAYLOAD(REWARDED_OVER, NoPayload);
VELLOWAY_EVENT_PAYLOAD(REWARDED_SKIN, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_LOCK, NoPayload);
// The theme's index.
VELLOWAY_EVENT_PAYLOAD(SET_BG_COLOR, int);
// The shop page's index.
VELLOWAY_EVENT_PAYLOAD(SET_PAGE, int);
VELLOWAY_EVENT_PAYLOAD(OPEN_COMPLETE, NoPayload);
VELLOWAY_EVENT_PAYLOAD(MONEY_UI_POP, NoPayload);
VELLOWAY_EVENT_PAYLOAD(HIDE_CONTINUE, NoPayload);
VELLOWAY_EVENT_PAYLOAD(OPEN_SKIN_UI, NoPayload);
VELLOWAY_EVENT_PAYLOAD(ON_CLOSE_SKIN_UI, NoPayload);
// What the reward or the interstitial was for ("Continue", "Clear Jewel").
VELLOWAY_EVENT_PAYLOAD(FB_EVENT_REWARD, std::string);
VELLOWAY_EVENT_PAYLOAD(FB_EVENT_INTERSTITIAL, std::string);
VELLOWAY_EVENT_PAYLOAD(SKIN_UNLOCK, NoPayload);

#undef VELLOWAY_EVENT_PAYLOAD

// For events raised by number from data (an item's event): true when the event carries nothing,
// so that data can raise it. Kept beside the table above; the test of the table checks the two agree.
constexpr bool EventCarriesNothing(EVENT_TYPE type) {
    switch (type) {
        case EVENT_TYPE::BUILD_STAGE:
        case EVENT_TYPE::GENERATE_GROUNDS:
        case EVENT_TYPE::END_GAME:
        case EVENT_TYPE::ON_ENTER_CORNER:
        case EVENT_TYPE::ON_SWIPE_INPUT:
        case EVENT_TYPE::START_PROGRESS_UI:
        case EVENT_TYPE::UPDATE_PROGRESS_UI:
        case EVENT_TYPE::CREATE_EFFECT_POSITIVE:
        case EVENT_TYPE::CREATE_EFFECT_EXPLOSION:
        case EVENT_TYPE::SET_BG_COLOR:
        case EVENT_TYPE::SET_PAGE:
        case EVENT_TYPE::FB_EVENT_REWARD:
        case EVENT_TYPE::FB_EVENT_INTERSTITIAL:
            return false;
        default:
            return true;
    }
}

}  // namespace core
