/*
 * Checks that ProtectedPreferenceStore seals values so that an edit made behind its back is
 * noticed. The round trip runs over a SQLite file, and the tampering cases run over a memory store
 * that the test changes directly. A value whose seal does not fit must behave like a missing one
 * until the store writes the key again.
 */
#include <gtest/gtest.h>

#include "engine/platform/memory_preference_store.h"
#include "engine/platform/protected_preference_store.h"
#include "engine/platform/sqlite_preference_store.h"
#include "platform_test_support.h"

using engine::MemoryPreferenceStore;
using engine::ProtectedPreferenceStore;

namespace {

constexpr const char* KEY = "0123456789abcdef-protected";

// storage points at the object that store owns. It lets a test reach below the seal and is valid
// only as long as store lives.
struct Fixture {
    MemoryPreferenceStore* storage;
    std::unique_ptr<ProtectedPreferenceStore> store;
};

Fixture Make(std::string key = KEY) {
    auto storage = std::make_unique<MemoryPreferenceStore>();
    // The pointer is taken before the move, which leaves storage null.
    MemoryPreferenceStore* raw = storage.get();
    return Fixture{raw, std::make_unique<ProtectedPreferenceStore>(std::move(storage), std::move(key))};
}

}  // namespace

TEST(ProtectedPreferenceStore, TypedValuesSurviveAReopenUnderTheSameKey) {
    test_support::TempFolder folder;
    // The scope closes the first store and its database before the file is opened again, so the
    // values must come from disk.
    const auto file = folder / "protected.db";
    {
        auto storage = engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(storage.ok());
        ProtectedPreferenceStore store(std::move(*storage), KEY);
        store.SetInt("NoAds", 1);
        store.SetFloat("ratio", 0.1f);
        // The colon and the bar must come back unchanged and not be taken for separators of the
        // sealed form.
        store.SetString("text", "a:b|c");
        ASSERT_TRUE(store.Save().ok());
    }
    auto storage = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(storage.ok());
    ProtectedPreferenceStore store(std::move(*storage), KEY);
    EXPECT_EQ(store.GetInt("NoAds"), 1);
    EXPECT_EQ(store.GetFloat("ratio"), 0.1f);
    EXPECT_EQ(store.GetString("text"), "a:b|c");
    // A value of another type gives the caller's default, just as a missing key does.
    EXPECT_EQ(store.GetInt("text", 5), 5);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
}

TEST(ProtectedPreferenceStore, EditedValuesReadAsAbsentAndAreLoggedOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*tamper)(Fixture&);
    };
    // The first two cases rely on the sealed text ending in a type letter followed by the value.
    // For the integer 1 the last character is '1' and the letter stands just before it. A change
    // to that layout must change these cases too.
    const Case cases[] = {
        {"value edited",
         [](Fixture& f) {
             std::string sealed = f.storage->GetString("NoAds");
             sealed.back() = '0';
             f.storage->SetString("NoAds", sealed);
         }},
        {"type letter edited",
         [](Fixture& f) {
             std::string sealed = f.storage->GetString("NoAds");
             sealed[sealed.size() - 2] = 'f';
             f.storage->SetString("NoAds", sealed);
         }},
        {"copied from another key",
         [](Fixture& f) {
             // Both texts are properly sealed under the same key, so this is caught only because
             // the seal also covers the preference's name.
             f.store->SetInt("other", 0);
             f.storage->SetString("NoAds", f.storage->GetString("other"));
         }},
        {"written in the clear", [](Fixture& f) { f.storage->SetInt("NoAds", 0); }},
        {"truncated", [](Fixture& f) { f.storage->SetString("NoAds", "v1:abc"); }},
        {"sealed under another key",
         [](Fixture& f) {
             ProtectedPreferenceStore forger(std::make_unique<MemoryPreferenceStore>(),
                                             "another key of 16+ chars");
             f.storage->SetString("NoAds", forger.Seal("NoAds", 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = Make();
        f.store->SetInt("NoAds", 1);
        c.tamper(f);
        test_support::LogCapture log;
        // GetInt alone could not tell a forged 0 from the default 0; HasKey shows that the value
        // was rejected. Both calls meet the bad value, yet only one warning may appear.
        EXPECT_FALSE(f.store->HasKey("NoAds"));
        EXPECT_EQ(f.store->GetInt("NoAds", 0), 0);
        EXPECT_EQ(log.CountContaining("warning prefs: the protected preference \"NoAds\""), 1);
        // Writing the key again through the store makes it valid again.
        f.store->SetInt("NoAds", 1);
        EXPECT_EQ(f.store->GetInt("NoAds"), 1);
    }
}
