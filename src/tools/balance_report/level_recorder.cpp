/*
 * Fills one LevelRecord from two sources while the game runs: LaidTrackObserver takes down the
 * track as the generator lays it, and LevelRecorder listens to game events for the run itself. The
 * first START_PROGRESS_UI is the switch between them: it closes the observer and lets the run
 * events count. The first DEAD or ON_ENTER_GOAL sets the outcome, after which further events
 * change nothing. The record is written once, on quitting or on destruction, whichever comes
 * first.
 */
#include "tools/balance_report/level_recorder.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include <glm/geometric.hpp>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "runner/player.h"
#include "track/track_assets.h"
#include "track/track_layer.h"

namespace tools::balance_report {
namespace {

constexpr const char* TAG = "balance";
// Subscribing and unsubscribing both walk this list, so they can't drift apart. A type added here
// also needs a case in OnGameEvent, or it is received and dropped.
constexpr core::EVENT_TYPE WATCHED[] = {core::EVENT_TYPE::START_PROGRESS_UI,
                                        core::EVENT_TYPE::START_GAME,
                                        core::EVENT_TYPE::ON_PLAYER_PASS,
                                        core::EVENT_TYPE::ON_GET_MONEY,
                                        core::EVENT_TYPE::ON_GET_BOOST,
                                        core::EVENT_TYPE::ON_PLAYER_HIT,
                                        core::EVENT_TYPE::DEAD,
                                        core::EVENT_TYPE::ON_ENTER_GOAL};
// A hit block sits within a tile's reach of its wall's base.
constexpr float WALL_MATCH_DISTANCE = 2.5f;

}  // namespace

// Collects what the generator lays for the first track of the session; later tracks are ignored.
class LaidTrackObserver final : public track::TrackLayer {
public:
    // Writes straight into the recorder's own record, so the recorder has to outlive any call made
    // on this object.
    explicit LaidTrackObserver(LevelRecord& record) : record_(record) {}

    // There is no way to open it again; this is what keeps the tracks of later levels out of the
    // record.
    void Close() { closed_ = true; }

    void OnSectionStart(size_t sectionIndex, const track::Section&,
                        const track::ObstacleSheetData& group) override {
        if (closed_) return;
        // Section and row are kept as state, because LayObstacle isn't told them: each wall gets
        // those of the section started last.
        section_ = static_cast<int32_t>(sectionIndex);
        // Cleared first, so a group that is not in the table gives -1 and not the row of the
        // section before.
        row_ = -1;
        // The table's own rows are handed out as they are, so the row is found by address.
        if (auto tables = track::LoadedObstacleTable(); tables) {
            const auto& rows = (*tables)->obstacleDB.dataArray;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].get() == &group) row_ = static_cast<int32_t>(i);
            }
        }
    }
    void LayGround(track::TileId tile, const glm::vec3& worldPosition) override {
        if (closed_) return;
        // Tiles may come in any order: with three positions held, tile 5 grows the list to six.
        if (static_cast<size_t>(tile) >= tilePositions_.size())
            tilePositions_.resize(static_cast<size_t>(tile) + 1);
        tilePositions_[static_cast<size_t>(tile)] = worldPosition;
        // The count is the highest tile index plus one, so laying tiles 0 to 41 gives 42, and
        // laying a tile twice doesn't raise it.
        record_.tiles = std::max(record_.tiles, tile + 1);
    }
    void AddCorner(track::TileId) override {}
    void AddGoalPoint(track::TileId) override {}
    void LayObstacle(track::TileId tile, int32_t obstacleIndex, const track::ObstacleMap&) override {
        if (closed_) return;
        // The ground of a tile must be laid before its walls, since the wall's place is worked out
        // from it. at() throws for a tile beyond the last one known.
        const glm::vec3 base = tilePositions_.at(static_cast<size_t>(tile)) + track::OBSTACLE_OFFSET;
        record_.walls.push_back({tile, obstacleIndex, row_, section_, base.x, base.y, base.z});
    }
    void LayBooster(track::TileId) override {
        if (!closed_) record_.boosterPlaced = true;
    }
    void LayMoney(track::TileId) override {
        if (!closed_) ++record_.jewelsPlaced;
    }
    void InitGround(track::TileId, const track::GroundTile&) override {}

private:
    LevelRecord& record_;
    std::vector<glm::vec3> tilePositions_;
    int32_t section_ = 0;
    int32_t row_ = -1;
    bool closed_ = false;
};

void LevelRecorder::OnCreated() {
    // The observer must exist before the events arrive, because the handler for START_PROGRESS_UI
    // calls it without a check.
    observer_ = std::make_shared<LaidTrackObserver>(record_);
    for (core::EVENT_TYPE type : WATCHED)
        core::EventManager::SubscribeRaw(type, *this, &LevelRecorder::OnGameEvent);
}

void LevelRecorder::OnDestroyed() {
    for (core::EVENT_TYPE type : WATCHED)
        core::EventManager::UnsubscribeRaw(type, *this, &LevelRecorder::OnGameEvent);
    // The generators are told nothing more from here on.
    observer_.reset();
    // Covers a recorder destroyed before the app quits; if the record was already written, this
    // does nothing.
    OnApplicationQuit();
}

// Callers get a weak pointer, so the recorder stays the owner and lock() yields null once
// OnDestroyed has let go of the observer.
std::weak_ptr<track::TrackLayer> LevelRecorder::LayingObserver() const {
    return observer_;
}

void LevelRecorder::OnPhysicsStep() {
    // Speed counts only from the first touch until the goal or the fatal hit.
    if (!trackLaid_ || Finished() || record_.startedAt < 0.0) return;
    runner::Player* player = player_.Get();
    // The scene is searched only while the handle gives no player; after that the kept handle
    // saves the search on each step. Without a player the step is skipped and tried again on the
    // next.
    if (player == nullptr) {
        player = GetEngine().Scenes().FindObjectOfType<runner::Player>();
        if (player == nullptr) return;
        player_ = engine::Handle<runner::Player>(*player);
    }
    record_.topSpeed = std::max(record_.topSpeed, player->GetSpeed());
}

// The block is matched through its parent's position: the nearest recorded wall wins, if it is
// within WALL_MATCH_DISTANCE. With walls 4.0 and 0.8 away the result is index 1; with a nearest
// distance of 3.0 it is -1. On a tie the wall laid first is kept.
int LevelRecorder::WallOf(const engine::Component& block) const {
    const engine::Transform* wall = block.GetTransform().Parent();
    if (wall == nullptr) return -1;
    const glm::vec3 at = wall->WorldPosition();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < record_.walls.size(); ++i) {
        const LaidWall& laid = record_.walls[i];
        const float distance = glm::distance(at, glm::vec3(laid.x, laid.y, laid.z));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    // With no walls recorded, bestDistance is still the largest float, so this gives -1 as well.
    return bestDistance <= WALL_MATCH_DISTANCE ? best : -1;
}

void LevelRecorder::OnGameEvent(core::EVENT_TYPE eventType, engine::Component* sender,
                                const core::EventPayload& param) {
    const double now = GetEngine().Time();
    if (eventType == core::EVENT_TYPE::START_PROGRESS_UI) {
        // Later levels raise this event too; returning here keeps the level number and load time
        // of the first.
        if (trackLaid_) return;
        trackLaid_ = true;
        observer_->Close();
        record_.level = core::GameManager::Instance()->GetLevel();
        record_.levelLoadedAt = now;
        record_.progressLength = param.ValueOr(0.0f);
        return;
    }
    // Drops events from before the track was ready and those after the end, so a second attempt
    // can't add to the counts or replace the outcome.
    if (!trackLaid_ || Finished()) return;
    switch (eventType) {
        case core::EVENT_TYPE::START_GAME:
            // Only the first start sets the time; -1 marks a run that has not started.
            if (record_.startedAt < 0.0) record_.startedAt = now;
            break;
        case core::EVENT_TYPE::ON_PLAYER_PASS:
            ++record_.passes;
            break;
        case core::EVENT_TYPE::ON_GET_MONEY:
            ++record_.jewels;
            break;
        case core::EVENT_TYPE::ON_GET_BOOST:
            record_.boosterTaken = true;
            break;
        case core::EVENT_TYPE::ON_PLAYER_HIT:
            // The runner reacts after this listener: a hit that kills raises DEAD from its handler.
            if (sender != nullptr) lastHitWall_ = WallOf(*sender);
            break;
        case core::EVENT_TYPE::DEAD:
            record_.outcome = RunOutcome::Failed;
            record_.endedAt = now;
            // The wall comes from the hit noted just before. It stays -1 if no hit was seen or its
            // block matched no wall.
            record_.fatalWall = lastHitWall_;
            break;
        case core::EVENT_TYPE::ON_ENTER_GOAL:
            record_.outcome = RunOutcome::Cleared;
            record_.endedAt = now;
            break;
        default:
            break;
    }
}

void LevelRecorder::OnApplicationQuit() {
    // With no path set nothing is written, and the record can still be read through Record().
    if (written_ || output_.empty()) return;
    // Set before writing, so a failed write is logged once and not tried again on destruction.
    written_ = true;
    std::ofstream out(output_, std::ios::binary | std::ios::trunc);
    out << WriteLevelRecord(record_);
    // Closing flushes the buffer, so a failure that shows only then is caught by the check below.
    out.close();
    if (!out) engine::Log::Error(TAG, "cannot write the level record " + output_.string());
}

LevelRecorder& InstallLevelRecorder(engine::Engine& engine, const std::filesystem::path& file) {
    // The keep-alive scene holds the recorder, and with it the subscriptions and the observer,
    // across scene changes.
    engine::SceneObject& holder = engine.Scenes().KeepAlive().CreateObject("LevelRecorder");
    LevelRecorder& recorder = holder.AddComponent<LevelRecorder>();
    recorder.SetOutput(file);
    return recorder;
}

}  // namespace tools::balance_report
