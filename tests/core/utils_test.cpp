/*
 * Checks two small helpers. JsonToDict must keep the members of a JSON object in their written
 * order and return an error for other text. Vibration forwards a duration to a service that may
 * not exist yet or may already be gone, and both cases must pass quietly.
 */
#include <gtest/gtest.h>

#include "core/platform/core_services.h"
#include "core/utils/utils.h"
#include "core/utils/vibration.h"

namespace {

TEST(Utils, JsonToDictKeepsTopLevelMembersInDocumentOrder) {
    // The keys are deliberately not in alphabetical order: a container that sorts them would put
    // "device" first and fail.
    const auto dict =
        core::Utils::JsonToDict(R"({"zip": 1, "device": "android", "order": 0, "signed_key": null,
        "nested": {"a": [1, 2]}, "on": true})");
    ASSERT_TRUE(dict.ok()) << dict.error();
    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zip", "device", "order", "signed_key", "nested", "on"}));
    EXPECT_EQ(dict->at("device"), "android");
    EXPECT_TRUE(dict->at("signed_key").is_null());
    EXPECT_EQ(dict->at("nested")["a"][1], 2);
    EXPECT_TRUE(core::Utils::JsonToDict("{}")->empty());
}

TEST(Utils, JsonToDictReportsTextThatIsNotAJsonObject) {
    // Covers empty and cut-off text, valid JSON that is not an object, and an object followed by
    // more text.
    for (const char* text :
         {"", "{", "{\"a\": }", "[1, 2]", "\"text\"", "42", "null", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(text);
        const auto dict = core::Utils::JsonToDict(text);
        ASSERT_FALSE(dict.ok());
        // rfind with start 0 can match only at the beginning, so this tests for the prefix.
        EXPECT_EQ(dict.error().rfind("JsonToDict: ", 0), 0u);
    }
}

class CountingVibrator : public core::VibrationService {
public:
    void Vibrate(std::int64_t milliseconds) override { total += milliseconds; }
    std::int64_t total = 0;
};

TEST(Vibration, ReachesTheServiceWhileItLivesAndIgnoresEmptyDurations) {
    core::Vibration::Vibrate(50);  // no service yet: nothing happens
    auto vibrator = std::make_shared<CountingVibrator>();
    core::Services().vibration = vibrator;
    core::Vibration::Vibrate(50);
    core::Vibration::Vibrate(0);
    core::Vibration::Vibrate(-5);
    // Only the first 50 counts; a forwarded -5 would make it 45.
    EXPECT_EQ(vibrator->total, 50);
    // The local pointer is the only owner, so this ends the service's life although it is still
    // registered.
    vibrator.reset();
    core::Vibration::Vibrate(50);  // the service is gone: still nothing happens
    core::Services().vibration.reset();
}

}  // namespace
