/*
 * Connects a component to its object and, through that, to the engine's lifecycle and sequence
 * scheduler. The object pointer starts null, so the transform, engine and sequence calls need it
 * set first; SetEnabled and Describe also work on a detached component.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_object.h"
#include "engine/sequence_scheduler.h"

namespace engine {

namespace detail {

std::uint32_t NextComponentTypeIndex() {
    // 0 stays for components that were never added through AddComponent (never in a search).
    static std::uint32_t next = 1;
    return next++;
}

}  // namespace detail

Component::Component() : slot_(this) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ != nullptr) object_->NoteLayoutChangeIfWatched();
    // The flag is already changed when Reconcile runs. Before the object is awake, only the flag
    // is stored.
    if (object_ != nullptr && object_->awake_) object_->GetEngine().GetLifecycle().Reconcile(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetEngine().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    GetEngine().Sequences().Stop(handle);
    // Clears the caller's handle so that it no longer refers to the stopped sequence.
    handle = {};
}

void Component::StopAllSequences() {
    GetEngine().Sequences().StopOwnedBy(*this);
}

std::string Component::Describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free; on failure the raw type name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string type = status == 0 && demangled ? demangled.get() : mangled;
    return (object_ != nullptr ? object_->Name() : std::string("(detached)")) + " (" + type + ")";
}

}  // namespace engine
