#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/sound_player.h"
#include "engine/base/result.h"

struct Mix_Chunk;

namespace engine {

// The desktop sound player on SDL2_mixer: one mixer chunk per clip, a pool of channels for
// overlapping effects. Only one can be open per process, as the mixer device is global.
class SdlSoundPlayer final : public SoundPlayer {
    // Only Open can name it, yet it lets std::make_unique reach the constructor.
    struct OpenKey {
        explicit OpenKey() = default;
    };

public:
    static constexpr int CHANNELS = 24;

    // Opens the audio device (SDL_AUDIODRIVER picks the driver; "dummy" needs no hardware) and
    // loads every clip of the bank.
    static Result<std::unique_ptr<SdlSoundPlayer>> Open(
        std::shared_ptr<const SoundBank> bank = SoundBank::Shared(), AudioLog log = {});
    // The same device, but the shared bank is synthesised and loaded on a worker thread, so the
    // game's first frame does not wait for it. The first clip played waits for the worker if it has
    // not finished; a clip that failed to load is logged then, and the player stays silent.
    static Result<std::unique_ptr<SdlSoundPlayer>> OpenSynthesisingInBackground(AudioLog log = {});
    SdlSoundPlayer(OpenKey, std::shared_ptr<const SoundBank> bank, AudioLog log);
    ~SdlSoundPlayer() override;

    // Channels sounding right now.
    int PlayingCount() const;

protected:
    void StartClip(std::string_view clipName, const PcmClip& clip) override;
    void StopClips() override;
    void ApplyVolumes(bool muted, float musicVolume) override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    using ChunkMap = std::map<std::string, ChunkPtr, std::less<>>;

    static Result<void> OpenDevice(int sampleRate);
    static Result<ChunkMap> LoadChunks(const SoundBank& bank);
    void TakeLoadedChunks();

    ChunkMap chunks_;
    std::future<Result<ChunkMap>> pendingChunks_;
    bool reportedPlayFailure_ = false;
};

}  // namespace engine
