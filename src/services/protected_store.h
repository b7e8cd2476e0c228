#pragma once

#include <map>
#include <string>
#include <string_view>

namespace services {

// The slice of the tamper-evident preference store that the ad switch needs.
class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;

    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
};

// Keeps flags in memory: the headless runs' store and the tests' fixture.
class MemoryProtectedStore : public ProtectedStore {
public:
    bool GetBool(std::string_view key, bool defaultValue) const override {
        const auto it = flags_.find(key);
        return it == flags_.end() ? defaultValue : it->second;
    }
    void SetBool(std::string_view key, bool value) override {
        flags_.insert_or_assign(std::string(key), value);
    }

private:
    std::map<std::string, bool, std::less<>> flags_;
};

}  // namespace services
