#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

// Every scene object of one engine by name, kept up to date as objects are made, renamed and
// destroyed, so that a search by name looks at the few objects of that name instead of walking
// every object of every scene (the bot asks for buttons by name on every frame between levels).
class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    void Add(SceneObject& object);
    void Remove(SceneObject& object);

    // The objects of that name, in no particular order; empty when there are none.
    const std::vector<SceneObject*>& Named(std::string_view name) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    // Emptied lists stay, so that names used again and again (a level's blocks) find their room.
    std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>> byName_;
};

}  // namespace engine
