/*
 * Writes a trace line for each change before handing it to the wrapped store, so the trace shows
 * requests in call order even when the store then fails.
 */
#include "engine/platform/traced_preference_store.h"

#include <cassert>

namespace engine {

TracedPreferenceStore::TracedPreferenceStore(std::unique_ptr<PreferenceStore> inner, TraceWriter& trace)
    : inner_(std::move(inner)), trace_(trace) {
    assert(inner_ != nullptr && "a traced store wraps a store");
}

void TracedPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // This must run before the move below, which may empty the value. The visit hands the writer
    // the held alternative, not the variant.
    std::visit([&](const auto& v) { trace_.Prefs(PrefsAction::Set, key, v); }, value);
    inner_->Set(key, std::move(value));
}

void TracedPreferenceStore::DeleteKey(std::string_view key) {
    trace_.Prefs(PrefsAction::Delete, key);
    inner_->DeleteKey(key);
}

void TracedPreferenceStore::DeleteAll() {
    trace_.Prefs(PrefsAction::DeleteAll);
    inner_->DeleteAll();
}

Result<void> TracedPreferenceStore::Save() {
    trace_.Prefs(PrefsAction::Save);
    return inner_->Save();
}

}  // namespace engine
