/*
 * Shared helpers that turn engine callbacks into lists a test can compare. A recording component
 * appends one text entry per hook to a log owned by the test, and several components can write to
 * one log, so the entries show the order across objects. The log is then searched by whole entry
 * or by ending. A separate collector gathers the engine's error lines.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_object.h"

namespace enginetest {

// Shared record of hook calls, "label.hook" in call order.
struct HookLog {
    std::vector<std::string> entries;

    void Add(const std::string& entry) { entries.push_back(entry); }
    // Matches whole entries, so "a.first" does not count "ba.first".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    // Position of the first entry ending in suffix, or -1.
    int FirstEnding(const std::string& suffix) const {
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& e = entries[i];
            // The size check comes first because the subtraction is unsigned and would wrap round
            // for an entry shorter than the suffix. For "a.first" and ".first" the comparison
            // starts at 7 - 6 = 1.
            if (e.size() >= suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int LastEnding(const std::string& suffix) const {
        // The index is tested and then lowered, so the body sees size - 1 down to 0. An empty log
        // ends the loop at once, without the unsigned index wrapping.
        for (size_t i = entries.size(); i-- > 0;) {
            const std::string& e = entries[i];
            if (e.size() >= suffix.size() &&
                e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Gives the first of several equal entries. The -1 for a missing one is lower than any real
    // position, which matters when two results are compared.
    int IndexOf(const std::string& entry) const {
        auto found = std::find(entries.begin(), entries.end(), entry);
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }
};

// Writes every lifecycle hook to a log; per-frame hooks only when asked, to keep logs short.
class Recorder : public engine::Component {
public:
    // The log is held by reference and must outlive the component.
    Recorder(HookLog& log, std::string label, bool frames = false)
        : log_(log), label_(std::move(label)), frames_(frames) {}

    void OnCreated() override { log_.Add(label_ + ".created"); }
    void OnActivated() override { log_.Add(label_ + ".activated"); }
    void OnDeactivated() override { log_.Add(label_ + ".deactivated"); }
    void OnFirstActive() override { log_.Add(label_ + ".first"); }
    void OnDestroyed() override { log_.Add(label_ + ".destroyed"); }
    void OnPhysicsStep() override {
        if (frames_) log_.Add(label_ + ".step");
    }
    void OnFrame() override {
        if (frames_) log_.Add(label_ + ".frame");
    }
    void OnLateFrame() override {
        if (frames_) log_.Add(label_ + ".late");
    }
    void OnApplicationPause(bool paused) override { log_.Add(label_ + (paused ? ".paused" : ".resumed")); }
    void OnApplicationQuit() override { log_.Add(label_ + ".quit"); }

private:
    HookLog& log_;
    std::string label_;
    bool frames_;
};

// Collects engine error lines instead of printing them.
struct CapturedLog {
    std::vector<std::string> lines;
    void Attach(engine::Engine& engine) {
        // The handler refers to this very object, so lines do not reach a copy of it. The views
        // are copied into a string of the form "subsystem: message", which stays readable after
        // the call.
        engine.SetLogHandler([this](std::string_view subsystem, std::string_view message) {
            lines.push_back(std::string(subsystem) + ": " + std::string(message));
        });
    }
};

}  // namespace enginetest
