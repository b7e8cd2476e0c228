#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "core/platform/core_services.h"
#include "engine/engine.h"

// A headless engine with the core services back at their defaults, an in-memory preference store
// and the shipped cipher key. NextRun() plays a restart: a new engine over what was committed.
class CoreFixture : public ::testing::Test {
protected:
    static constexpr const char* kKey = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";

    CoreFixture() {
        core::ResetServices();
        core::Services().crk = kKey;
        core::Services().preferences = store;
        engine = std::make_unique<engine::Engine>();
    }
    ~CoreFixture() override {
        engine.reset();
        core::ResetServices();
    }

    void NextRun() {
        engine.reset();
        store = std::make_shared<core::MemoryPreferenceStore>(store->CommittedCopy());
        core::Services().preferences = store;
        engine = std::make_unique<engine::Engine>();
    }

    std::shared_ptr<core::MemoryPreferenceStore> store = std::make_shared<core::MemoryPreferenceStore>();
    std::unique_ptr<engine::Engine> engine;
};
