#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An ordered list of callbacks that tolerates listeners adding or removing themselves, or each other,
// while it is being invoked: a removed listener is skipped and destroyed only after the outermost
// invocation ends, and one added during an invocation first runs on the next.
template <class... Args>
class CallbackList {
public:
    using Id = std::uint64_t;
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    [[nodiscard]] Id Add(Callback callback) {
        const Id id = nextId_++;
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), true}));
        return id;
    }

    // Returns whether the listener was there.
    bool Remove(Id id) {
        for (auto& entry : entries_) {
            if (entry->id == id && entry->live) {
                entry->live = false;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& entry : entries_) {
            entry->live = false;
        }
        Compact();
    }

    std::size_t Size() const {
        std::size_t live = 0;
        for (const auto& entry : entries_) {
            live += entry->live ? 1 : 0;
        }
        return live;
    }

    void Invoke(Args... args) {
        // Entries are heap-held, so one running stays put even when another listener's Add grows the list.
        const Guard guard{*this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            if (entry.live) {
                entry.callback(args...);
            }
        }
    }

private:
    struct Entry {
        Id id;
        Callback callback;
        bool live;
    };

    struct Guard {
        CallbackList& list;
        explicit Guard(CallbackList& l) : list(l) { ++list.depth_; }
        ~Guard() {
            --list.depth_;
            list.Compact();
        }
    };

    void Compact() {
        if (depth_ == 0) {
            std::erase_if(entries_, [](const auto& entry) { return !entry->live; });
        }
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Id nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
