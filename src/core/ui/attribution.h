#pragma once

#include <string>
#include <string_view>

namespace core {

// The attribution SDK as the game calls it: it is handed the developer key, the customer user id
// and the app id, and is then started with the key.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void SetAppsFlyerKey(std::string_view devKey) = 0;
    virtual void SetCustomerUserId(std::string_view customerUserId) = 0;
    virtual void SetAppId(std::string_view appId) = 0;
    virtual void InitSdk(std::string_view devKey) = 0;
};

// The local stand-in: records what it is given and logs the start-up without ever printing the key
// or the customer's device id (only whether they were given).
class LocalAttribution : public Attribution {
public:
    void SetAppsFlyerKey(std::string_view devKey) override { devKey_ = devKey; }
    void SetCustomerUserId(std::string_view customerUserId) override { customerUserId_ = customerUserId; }
    void SetAppId(std::string_view appId) override { appId_ = appId; }
    void InitSdk(std::string_view devKey) override;

    bool IsStarted() const { return started_; }
    bool HasDevKey() const { return !devKey_.empty(); }
    // True when the key given at start-up is the one set before.
    bool StartedWithSetKey() const { return started_ && startKeyMatches_; }
    const std::string& CustomerUserId() const { return customerUserId_; }
    const std::string& AppId() const { return appId_; }

private:
    std::string devKey_;
    std::string customerUserId_;
    std::string appId_;
    bool started_ = false;
    bool startKeyMatches_ = false;
};

}  // namespace core
