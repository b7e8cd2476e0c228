#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The renderer's device-side copy of a mesh or texture. CPU objects own it so that a mesh dropped by
// the game frees its buffers too; the GL backend derives from it.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

// Lets a CPU resource carry its device copy and say when that copy is stale.
class GpuSlot {
public:
    GpuResource* Get() const { return resource_.get(); }
    uint64_t UploadedVersion() const { return uploadedVersion_; }
    void Set(std::unique_ptr<GpuResource> resource, uint64_t version) const {
        resource_ = std::move(resource);
        uploadedVersion_ = version;
    }
    void MarkUploaded(uint64_t version) const { uploadedVersion_ = version; }

private:
    mutable std::unique_ptr<GpuResource> resource_;
    mutable uint64_t uploadedVersion_ = 0;
};

}  // namespace engine
