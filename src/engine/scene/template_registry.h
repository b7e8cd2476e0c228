#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

// Builds one instance of a template on a fresh root object (named after the template): adds its
// components and children and sets their values. Hooks run after it returns. A factory may leave
// the root inactive.
using TemplateFactory = std::function<void(SceneObject& root)>;

// The templates ("Ground", "Obstacle", popups, ...) by name: what Engine::Instantiate and the
// object pool build from.
class TemplateRegistry {
public:
    // Registering a name again replaces its factory.
    void Register(std::string name, TemplateFactory factory);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const TemplateFactory* Find(std::string_view name) const;

private:
    std::map<std::string, TemplateFactory, std::less<>> factories_;
};

}  // namespace engine
