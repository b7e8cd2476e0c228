#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "core/game_enums.h"

namespace core {

// The payload of the events that carry nothing.
struct NoPayload {
    bool operator==(const NoPayload&) const = default;
};

// What a bus event carries: nothing, a boxed value (int, float, bool, DIRECTION, 2- or 3-vector), a
// text, or a record such as a Stage or the track's GroundsRequest. Which one is declared per event in
// event_payload_of.h, and the typed Raise and Subscribe of EventManager pack and unpack it. Records are
// shared, immutable copies, so a listener that keeps a payload can never see it dangle.
class EventPayload {
public:
    EventPayload() = default;
    EventPayload(int value) : value_(value) {}
    EventPayload(float value) : value_(value) {}
    EventPayload(bool value) : value_(value) {}
    EventPayload(DIRECTION value) : value_(value) {}
    EventPayload(glm::vec2 value) : value_(value) {}
    EventPayload(glm::vec3 value) : value_(value) {}
    EventPayload(std::string value) : value_(std::move(value)) {}
    EventPayload(const char* value) : value_(std::string(value)) {}

    // A record payload, copied once into shared storage.
    template <class T>
    static EventPayload Object(T value) {
        static_assert(!IS_BOXED<std::decay_t<T>>, "boxed values and texts have their own constructors");
        EventPayload payload;
        payload.value_ =
            Record{std::make_shared<const std::decay_t<T>>(std::move(value)), &typeid(std::decay_t<T>)};
        return payload;
    }

    // The travelling form of a declared payload (see event_payload_of.h): a boxed value or text
    // as itself, a record copied into shared storage, nothing for NoPayload.
    template <class P>
    static EventPayload From(P value) {
        if constexpr (std::is_same_v<P, NoPayload>) {
            return {};
        } else if constexpr (IS_BOXED<P>) {
            return EventPayload(std::move(value));
        } else {
            return Object(std::move(value));
        }
    }

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

    // The payload read as T, or nullptr when it holds something else.
    template <class T>
    const T* Get() const {
        if constexpr (IS_BOXED<T>) {
            return std::get_if<T>(&value_);
        } else {
            const Record* record = std::get_if<Record>(&value_);
            if (record == nullptr || *record->type != typeid(T)) return nullptr;
            return static_cast<const T*>(record->value.get());
        }
    }

    template <class T>
    T ValueOr(T fallback) const {
        const T* value = Get<T>();
        return value != nullptr ? *value : fallback;
    }

    // The trace form: null, a number, a bool, a text, [x, y], [x, y, z], or for a record what its
    // registered converter makes (a record without one shows its type name).
    nlohmann::ordered_json ToJson() const;

    using Converter = std::function<nlohmann::ordered_json(const void* record)>;

    // Teaches ToJson a record type; registering a type again replaces its converter.
    template <class T>
    static void RegisterConverter(std::function<nlohmann::ordered_json(const T&)> convert) {
        RegisterConverter(typeid(T), [convert = std::move(convert)](const void* record) {
            return convert(*static_cast<const T*>(record));
        });
    }
    static void RegisterConverter(std::type_index type, Converter convert);

private:
    struct Record {
        std::shared_ptr<const void> value;
        const std::type_info* type;
    };

    template <class T>
    static constexpr bool IS_BOXED =
        std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
        std::is_same_v<T, DIRECTION> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
        std::is_same_v<T, std::string>;

    std::variant<std::monostate, int, float, bool, DIRECTION, glm::vec2, glm::vec3, std::string, Record>
        value_;
};

}  // namespace core
