/*
 * Looks up colours and plain numbers between timed keys through one shared template, which holds
 * the end values outside the keys' range. The constructors sort the keys and add a default one to
 * an empty list, because the lookup reads the first and last key unchecked.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

namespace {

template <class KeyT, class Value>
Value EvaluateKeys(const std::vector<KeyT>& keys, float t, Value KeyT::*field) {
    if (t <= keys.front().time) return keys.front().*field;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].*field, keys[i].*field, f);
        }
    }
    return keys.back().*field;
}

template <class KeyT>
void SortKeys(std::vector<KeyT>& keys) {
    // Stable, so keys with equal times keep their given order and make a hard step: with times 0,
    // 0.5, 0.5 and 1, t = 0.5 returns the first of the pair and anything above blends from the
    // second.
    std::stable_sort(keys.begin(), keys.end(), [](const KeyT& a, const KeyT& b) { return a.time < b.time; });
}

}  // namespace

ColorGradient::ColorGradient(std::initializer_list<Key> keys) : keys_(keys) {
    if (keys_.empty()) keys_.push_back({});
    SortKeys(keys_);
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    return EvaluateKeys(keys_, t, &Key::color);
}

Curve::Curve(std::initializer_list<Key> keys) : keys_(keys) {
    if (keys_.empty()) keys_.push_back({});
    SortKeys(keys_);
}

float Curve::Evaluate(float t) const {
    return EvaluateKeys(keys_, t, &Key::value);
}

}  // namespace engine
