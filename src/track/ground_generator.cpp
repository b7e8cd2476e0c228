/*
 * Turns a GENERATE_GROUNDS event into tile, wall and item objects in the scene. The handler picks
 * the obstacle tables and gives the track generator a layer to call; the generator decides what
 * lies where, and the layer carries out each call at once with pooled objects. If an observer is
 * set, a second layer wraps the first and repeats each call to it. A tile must be laid before
 * other calls name its TileId, which is its index in the pool layer's list. An exception while
 * laying fails the run, and the progress event is then not raised.
 */
#include "track/ground_generator.h"

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/log.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "track/obstacle.h"
#include "track/tile_triggers.h"
#include "track/track_assets.h"
#include "track/track_ports.h"

namespace track {
namespace {

// Takes every tile, wall and item from the pool the moment the generator asks for it, so the spawn
// order is the laying order.
class PoolTrackLayer final : public TrackLayer {
public:
    explicit PoolTrackLayer(GroundGenerator& generator)
        : generator_(generator), pool_(generator.GetEngine().Pool()) {}

    void LayGround(TileId tile, const glm::vec3& worldPosition) override {
        engine::SceneObject& object = Spawn("Ground");
        // The parent comes first and the world position second, so the tile ends at the given
        // place whatever the parent's own transform is.
        object.GetTransform().SetParent(&generator_.GetTransform(), false);
        object.GetTransform().SetWorldPosition(worldPosition);
        Ground* ground = object.GetComponent<Ground>();
        if (ground == nullptr) throw std::runtime_error("the \"Ground\" template has no Ground component");
        // The id doubles as the index into tiles_: with three tiles laid, the next id must be 3. A
        // gap or a repeat would make later calls decorate the wrong tile.
        if (static_cast<size_t>(tile) != tiles_.size()) throw std::logic_error("tiles are laid in order");
        tiles_.push_back(object.GetHandle());
        // This list lives in the generator and grows across requests, while tiles_ starts empty
        // with each new layer. After a second request a TileId no longer equals the index in
        // groundList.
        generator_.groundList.emplace_back(*ground);
    }
    void AddCorner(TileId tile) override { Tile(tile).AddComponent<Corner>(); }
    void AddGoalPoint(TileId tile) override { Tile(tile).AddComponent<GoalPoint>(); }
    void LayObstacle(TileId tile, int32_t, const ObstacleMap& map) override {
        engine::SceneObject& object = PlaceOn(tile, "Obstacle", OBSTACLE_OFFSET);
        Obstacle* obstacle = object.GetComponent<Obstacle>();
        if (obstacle == nullptr)
            throw std::runtime_error("the \"Obstacle\" template has no Obstacle component");
        obstacle->OnCreate(map);
    }
    void LayBooster(TileId tile) override { PlaceOn(tile, "Booster", BOOSTER_OFFSET); }
    void LayMoney(TileId tile) override { PlaceOn(tile, "Money", MONEY_OFFSET); }
    void InitGround(TileId tile, const GroundTile& ground) override {
        // The component needs no null check here, because LayGround() has already refused any tile
        // without one.
        Tile(tile).GetComponent<Ground>()->InitGround(ground.type, ground.direction);
    }

private:
    engine::SceneObject& Spawn(const char* templateName) {
        engine::SceneObject* object = pool_.Spawn(templateName);
        if (object == nullptr) throw std::runtime_error(std::string("no \"") + templateName + "\" template");
        return *object;
    }
    engine::SceneObject& Tile(TileId tile) {
        // Two failures are told apart: at() throws for an id that was never laid, and an empty
        // handle means the object has gone since.
        engine::SceneObject* object = tiles_.at(static_cast<size_t>(tile)).Get();
        if (object == nullptr) throw std::runtime_error("a tile vanished while the track was laid");
        return *object;
    }
    // The pool has activated the object already, so an item has taken its float height and
    // started bobbing; here it only moves under its tile.
    engine::SceneObject& PlaceOn(TileId tile, const char* templateName, const glm::vec3& localPosition) {
        // The tile is looked up before anything is spawned, so a bad id throws without leaving a
        // stray item taken from the pool.
        engine::SceneObject& parent = Tile(tile);
        engine::SceneObject& object = Spawn(templateName);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        object.GetTransform().SetLocalPosition(localPosition);
        return object;
    }

    GroundGenerator& generator_;
    engine::ObjectPool& pool_;
    std::vector<engine::Handle<engine::SceneObject>> tiles_;
};

// Hands every call to the pool's layer first, then to the observer.
class ObservedTrackLayer final : public TrackLayer {
public:
    ObservedTrackLayer(TrackLayer& laying, TrackLayer& observer) : laying_(laying), observer_(observer) {}

    void OnSectionStart(size_t sectionIndex, const Section& section,
                        const ObstacleSheetData& group) override {
        // The pool layer does not override this call, so on that side the base class's version
        // runs.
        laying_.OnSectionStart(sectionIndex, section, group);
        observer_.OnSectionStart(sectionIndex, section, group);
    }
    void LayGround(TileId tile, const glm::vec3& worldPosition) override {
        // If the pool layer throws, the observer is not told of the call, so it hears only of
        // steps that succeeded.
        laying_.LayGround(tile, worldPosition);
        observer_.LayGround(tile, worldPosition);
    }
    void AddCorner(TileId tile) override {
        laying_.AddCorner(tile);
        observer_.AddCorner(tile);
    }
    void AddGoalPoint(TileId tile) override {
        laying_.AddGoalPoint(tile);
        observer_.AddGoalPoint(tile);
    }
    void LayObstacle(TileId tile, int32_t obstacleIndex, const ObstacleMap& map) override {
        laying_.LayObstacle(tile, obstacleIndex, map);
        observer_.LayObstacle(tile, obstacleIndex, map);
    }
    void LayBooster(TileId tile) override {
        laying_.LayBooster(tile);
        observer_.LayBooster(tile);
    }
    void LayMoney(TileId tile) override {
        laying_.LayMoney(tile);
        observer_.LayMoney(tile);
    }
    void InitGround(TileId tile, const GroundTile& ground) override {
        laying_.InitGround(tile, ground);
        observer_.InitGround(tile, ground);
    }

private:
    TrackLayer& laying_;
    TrackLayer& observer_;
};

}  // namespace

GroundGenerator::GroundGenerator() : generator_(0.0f) {}

void GroundGenerator::OnCreated() {
    // Set before subscribing, so that a request cannot reach the generator without it.
    generator_.moneyProp = core::GameManager::Instance()->GetCommonValue("jewelProp");
    groundList.clear();
    core::EventManager::Subscribe<core::EVENT_TYPE::GENERATE_GROUNDS>(*this,
                                                                      &GroundGenerator::OnGenerateGrounds);
}

void GroundGenerator::OnDestroyed() {
    core::EventManager::Unsubscribe<core::EVENT_TYPE::GENERATE_GROUNDS>(*this,
                                                                        &GroundGenerator::OnGenerateGrounds);
}

void GroundGenerator::OnGenerateGrounds(core::EVENT_TYPE, engine::Component*,
                                        const track::GroundsRequest& param) {
    // The local copy shares ownership, so a SetTables() call during the laying cannot free the
    // tables in use.
    std::shared_ptr<const ObstacleTableData> tables = tables_;
    if (!tables) {
        auto loaded = LoadedObstacleTable();
        // Tables that fail to load are only logged and the run goes on without a track, unlike an
        // exception during the laying, which fails the run.
        if (!loaded) {
            core::Log(core::LogLevel::Error, "track", "the track cannot be laid: " + loaded.error());
            return;
        }
        // The process-wide store outlives every generator; this only borrows it.
        tables = std::shared_ptr<const ObstacleTableData>(std::shared_ptr<void>(), *loaded);
    }
    float progressLength = 0.0f;
    try {
        PoolTrackLayer pool(*this);
        std::optional<ObservedTrackLayer> observed;
        // Locking gives null for an observer that is unset or already gone, and otherwise keeps it
        // alive until the laying is over.
        const std::shared_ptr<TrackLayer> observer = Services().layingObserver.lock();
        if (observer) observed.emplace(pool, *observer);
        // The cast is needed because the two layer classes are unrelated siblings; it gives both
        // branches the common type TrackLayer.
        TrackLayer& layer = observed ? static_cast<TrackLayer&>(*observed) : pool;
        progressLength = generator_.GenerateGrounds(param.sections, param.level, *tables, layer);
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, because the first handler that matches
        // is the one that runs.
        GetEngine().FailRun("the track of level " + std::to_string(param.level) +
                            " ran out of memory while it was laid");
        return;
    } catch (const std::exception& failure) {
        GetEngine().FailRun("the track of level " + std::to_string(param.level) +
                            " could not be laid: " + failure.what());
        return;
    }
    // Reached only when the whole track is laid, so listeners get the full length and not that of
    // a partial track.
    core::EventManager::Raise<core::EVENT_TYPE::START_PROGRESS_UI>(this, progressLength);
}

}  // namespace track
