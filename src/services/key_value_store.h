#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace services {

// The slice of the plain preference store that the services read and write: typed entries with a
// default for a missing key or one that holds the other type.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

// Keeps entries in memory: the headless runs' store and the tests' fixture.
class MemoryKeyValueStore : public KeyValueStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> entries_;
};

}  // namespace services
