#pragma once

#include <string_view>

#include "services/protected_store.h"

namespace engine {
class PreferenceStore;
}

namespace services {

// The ad switch's slice of the platform's protected preference store. A flag is kept as the int 1
// or 0 and committed at once, so a switch bought or set survives a crash. Detached (the platform
// going away first), reads give their default and writes are dropped with a log line.
class EngineProtectedStore : public ProtectedStore {
public:
    explicit EngineProtectedStore(engine::PreferenceStore& store) : store_(&store) {}

    bool GetBool(std::string_view key, bool defaultValue) const override;
    void SetBool(std::string_view key, bool value) override;

    void Detach() { store_ = nullptr; }

private:
    engine::PreferenceStore* store_;
};

}  // namespace services
