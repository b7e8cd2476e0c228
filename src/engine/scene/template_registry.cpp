/*
 * Stores template factories by name and looks them up, giving null for an unknown name.
 */
#include "engine/scene/template_registry.h"

#include <cassert>

namespace engine {

void TemplateRegistry::Register(std::string name, TemplateFactory factory) {
    assert(factory && "a template needs a factory");
    factories_[std::move(name)] = std::move(factory);
}

// The pointer stays valid as other names are added; registering this name again changes the
// factory behind it.
const TemplateFactory* TemplateRegistry::Find(std::string_view name) const {
    auto found = factories_.find(name);
    return found == factories_.end() ? nullptr : &found->second;
}

}  // namespace engine
