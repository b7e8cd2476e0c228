/*
 * Keeps a list of objects under each name and has each object remember its position in nameSlot_,
 * so that removal needs no search of the list.
 */
#include "engine/scene/name_index.h"

#include <cassert>

#include "engine/scene/scene_object.h"

namespace engine {

void NameIndex::Add(SceneObject& object) {
    auto found = byName_.find(std::string_view(object.Name()));
    if (found == byName_.end()) found = byName_.emplace(object.Name(), std::vector<SceneObject*>{}).first;
    std::vector<SceneObject*>& named = found->second;
    object.nameSlot_ = static_cast<std::uint32_t>(named.size());
    named.push_back(&object);
}

// The object must still carry the name it was added under, so a rename has to remove it first.
void NameIndex::Remove(SceneObject& object) {
    const auto found = byName_.find(std::string_view(object.Name()));
    assert(found != byName_.end() && "an object missing from the name index");
    if (found == byName_.end()) return;
    std::vector<SceneObject*>& named = found->second;
    const std::size_t slot = object.nameSlot_;
    assert(slot < named.size() && named[slot] == &object && "an object's name slot is stale");
    // The last object of the name takes the freed slot.
    named[slot] = named.back();
    // Removing A from {A, B, C} leaves {C, B}, with C's slot going from 2 to 0.
    named[slot]->nameSlot_ = static_cast<std::uint32_t>(slot);
    named.pop_back();
}

const std::vector<SceneObject*>& NameIndex::Named(std::string_view name) const {
    static const std::vector<SceneObject*> none;
    const auto found = byName_.find(name);
    return found == byName_.end() ? none : found->second;
}

}  // namespace engine
