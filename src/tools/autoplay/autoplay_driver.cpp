#include "tools/autoplay/autoplay_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <glm/geometric.hpp>

#include "core/scene/scene_control_manager.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/world/box_volume.h"
#include "level/swipe_area.h"
#include "runner/character.h"
#include "runner/player.h"
#include "runner/runner_motion.h"
#include "services/ads/local_ads_screen.h"
#include "tools/autoplay/autoplay_watcher.h"
#include "tools/autoplay/shop_visit.h"

namespace tools::autoplay {
namespace {

constexpr int FINGER = 1;
constexpr const char* TAG = "autoplay";
// Frames the bot lets a fresh level settle before its first touch.
constexpr int SETTLE_FRAMES = 30;
// The track is laid all at once when a level starts; a slow rescan only guards against surprises.
constexpr int RESCAN_FRAMES = 100;
// Only walls this close ahead count, and only while the runner has not gone through them.
constexpr float LOOK_AHEAD = 45.0f;
constexpr float BEHIND = -0.6f;
constexpr float LANE_HALF_WIDTH = 2.4f;
// A high jewel floats above this height; stretching to this shape reaches it.
constexpr float HIGH_JEWEL_HEIGHT = 1.5f;
constexpr float REACH_SHAPE = -0.5f;
// Room between a jewel and the wall after it needed to change back in time.
constexpr float RESHAPE_DISTANCE = 3.0f;
// Shape error below which the finger rests.
constexpr float DEAD_BAND = 0.012f;
// After a result: seconds before the bot looks for the result screen (it opens 1.5 s after a death
// and 2.5 s after a clear), how long it lets the screen show before "No, Thanks" (the jewels of a
// clear have landed by then), and when it gives up on the screen and reloads the scene itself.
constexpr double BUTTON_WAIT = 1.5;
constexpr double WAY_ON_WAIT = 1.5;
constexpr double RELOAD_WAIT = 12.0;
// "No, Thanks" on the result screen leads on to the next attempt; the revive offer's button.
constexpr const char* WAY_ON_BUTTON = "CloseButton";
constexpr const char* REVIVE_BUTTON = "ContinueButton";
// What covers the game between levels and how to get it out of the way: the rating request's
// "Later", a notice's "OK". Full-screen ads are sat out and closed apart.
constexpr const char* DISMISS_BUTTONS[] = {"RatingCloseButton", "ButtonOK"};
constexpr const char* AD_CLOSE_BUTTON = "AdCloseButton";
// Frames between two tries of a touch that did not take (covered by an ad, input switched off).
constexpr int RETRY_FRAMES = 25;
constexpr int JUDGEMENT_FRAMES = 5;

struct AlongAcross {
    float along;
    float across;
};

// The runner's place and axes, read from its transform once for all the walls, blocks and jewels
// a frame measures against them.
struct RunnerFrame {
    explicit RunnerFrame(const engine::Transform& runner)
        : position(runner.WorldPosition()), forward(runner.Forward()), right(runner.Right()) {}

    AlongAcross Of(const glm::vec3& point) const {
        const glm::vec3 offset = point - position;
        return {glm::dot(offset, forward), glm::dot(offset, right)};
    }

    glm::vec3 position;
    glm::vec3 forward;
    glm::vec3 right;
};

bool IsRunning(const runner::Player& player) {
    const runner::Character* character = player.GetCharacter();
    return !player.hitFlag && player.GetSpeed() > 0.0f && character != nullptr &&
           character->GetState() == runner::Character::STATE::MOVE;
}

}  // namespace

AutoplayDriver::AutoplayDriver(AutoplayContext& context)
    : pointer_(context.pointer), canvasToScreen_(context.canvasToScreen), settings_(context.settings) {
    engine::SceneObject& holder = context.engine.Scenes().KeepAlive().CreateObject("AutoplayWatcher");
    watcher_ = engine::Handle<AutoplayWatcher>(holder.AddComponent<AutoplayWatcher>());
    screen_ = canvasToScreen_ ? canvasToScreen_({1080.0f, 1920.0f}) : glm::vec2(540.0f, 960.0f);
    if (settings_.shop) shop_ = std::make_unique<ShopVisit>(pointer_, canvasToScreen_);
}

AutoplayDriver::~AutoplayDriver() {
    if (AutoplayWatcher* watcher = watcher_.Get()) watcher->Object().Destroy();
}

const AutoplayWatcher* AutoplayDriver::Watcher() const {
    return watcher_.Get();
}

bool AutoplayDriver::Finished() const {
    const AutoplayWatcher* watcher = watcher_.Get();
    if (watcher == nullptr || !settings_.levels) return false;
    // A moment after the last result, so that its effects (the saved level) are in.
    return watcher->results >= *settings_.levels && now_ - watcher->lastResultTime > 1.0;
}

void AutoplayDriver::WriteReport(std::ostream& out) const {
    const AutoplayWatcher* watcher = watcher_.Get();
    if (watcher == nullptr) return;
    out << "attempts: " << watcher->attempts << "\n"
        << "cleared: " << watcher->cleared << "\n"
        << "failed: " << watcher->failed << "\n"
        << "jewels collected: " << watcher->jewels << "\n";
    if (shop_) shop_->WriteReport(out);
}

void AutoplayDriver::Press(glm::vec2 at) {
    finger_ = at;
    fingerDown_ = true;
    pointer_.Send({engine::PointerAction::Down, FINGER, finger_});
}

void AutoplayDriver::Tap(glm::vec2 at, std::string_view name) {
    Press(at);
    Release();
    // One line per tap on a named object, so a trace shows what the bot answered to.
    engine::Log::Info(TAG, "tap " + std::string(name));
}

void AutoplayDriver::Release() {
    if (!fingerDown_) return;
    fingerDown_ = false;
    pointer_.Send({engine::PointerAction::Up, FINGER, finger_});
}

void AutoplayDriver::MoveFinger(float pixelsUp) {
    const float low = screen_.y * 0.12f;
    const float high = screen_.y * 0.88f;
    if (finger_.y + pixelsUp < low || finger_.y + pixelsUp > high) {
        // Out of room on the screen: lift and put the finger down again in the middle, as a
        // player would. The new touch has to travel the drag threshold before it counts.
        Release();
        Press({screen_.x * 0.5f, screen_.y * 0.5f});
        return;
    }
    finger_.y += pixelsUp;
    pointer_.Send({engine::PointerAction::Move, FINGER, finger_});
}

void AutoplayDriver::OnInput(engine::Engine& engine) {
    now_ = engine.Time();
    ++framesSinceTry_;
    // A full-screen ad takes every touch: nothing else is tried until it is closed.
    if (SitOutAd(engine)) return;
    // Looking for dialogs costs a search of the scenes, so only while no run is going on.
    const runner::Player* running = player_.Get();
    if ((running == nullptr || !IsRunning(*running)) && framesSinceTry_ >= RETRY_FRAMES) {
        for (const char* name : DISMISS_BUTTONS) {
            if (std::optional<glm::vec2> close = pointer_.CentreOf(name)) {
                framesSinceTry_ = 0;
                Release();
                Tap(*close, name);
                return;
            }
        }
    }
    if (++framesSinceScan_ >= RESCAN_FRAMES) Rescan(engine);

    // Searching the scenes is the costly part of a frame; the level's objects are found once.
    level::SwipeArea* area = area_.Get();
    if (area == nullptr) area = engine.Scenes().FindObjectOfType<level::SwipeArea>();
    if (area != nullptr && area != area_.Get()) {
        area_ = engine::Handle<level::SwipeArea>(*area);
        framesWithArea_ = 0;
        Release();
        Rescan(engine);
    }
    if (area != nullptr) ++framesWithArea_;
    if (area != nullptr && area->isFirstTouch) {
        // Before the first touch of a level the bot may go shopping, with its steering finger lifted.
        if (shop_ && framesWithArea_ >= SETTLE_FRAMES && !fingerDown_ && shop_->Busy(engine, *area, now_))
            return;
        if (framesWithArea_ >= SETTLE_FRAMES && framesSinceTry_ >= RETRY_FRAMES) StartLevel(*area);
        return;
    }

    const runner::Player* player = player_.Get();
    if (player == nullptr) {
        player = engine.Scenes().FindObjectOfType<runner::Player>();
        if (player != nullptr) player_ = engine::Handle<runner::Player>(*player);
    }
    if (player != nullptr && IsRunning(*player)) {
        resultSeenAt_ = -1.0;
        wayOnSeenAt_ = -1.0;
        // A revived run offers the revive again at its next death.
        reviveTried_ = false;
        Steer(*player);
        return;
    }
    Release();
    AfterResult(engine);
}

bool AutoplayDriver::SitOutAd(engine::Engine& engine) {
    services::LocalAdsScreen* screen = adsScreen_.Get();
    if (screen == nullptr) {
        // The ads' screen lives for the whole session; a build or test without one is looked at
        // only now and then.
        if (++framesSinceAdsLookup_ < RESCAN_FRAMES && adsLookedUp_) return false;
        framesSinceAdsLookup_ = 0;
        adsLookedUp_ = true;
        screen = engine.Scenes().FindObjectOfType<services::LocalAdsScreen>();
        if (screen == nullptr) return false;
        adsScreen_ = engine::Handle<services::LocalAdsScreen>(*screen);
    }
    const auto& ads = screen->Ads();
    const std::optional<services::mobileads::FullScreenAdView> showing =
        ads ? ads->ShowingAd() : std::nullopt;
    if (!showing) return false;
    Release();
    // An interstitial is closed as soon as it may be; a rewarded video is watched to its end, since
    // closing it earlier forfeits the reward.
    const bool over = showing->format == services::mobileads::AdFormat::Rewarded
                          ? showing->secondsLeft <= 0.0f
                          : showing->closeAllowed;
    if (over && framesSinceTry_ >= RETRY_FRAMES) {
        if (std::optional<glm::vec2> close = pointer_.CentreOf(AD_CLOSE_BUTTON)) {
            framesSinceTry_ = 0;
            Tap(*close, AD_CLOSE_BUTTON);
        }
    }
    return true;
}

void AutoplayDriver::StartLevel(level::SwipeArea&) {
    reloadAsked_ = false;
    reviveTried_ = false;
    resultSeenAt_ = -1.0;
    wayOnSeenAt_ = -1.0;
    framesSinceTry_ = 0;
    // A press that did not start the level was caught by something else: lift and try again.
    Release();
    const std::optional<glm::vec2> centre = pointer_.CentreOf("SwipeArea");
    // The finger goes down in the middle of the screen and stays there for the run's drags.
    Press(centre.value_or(screen_ * 0.5f));
    framesSinceScan_ = RESCAN_FRAMES;
}

void AutoplayDriver::AfterResult(engine::Engine& engine) {
    AutoplayWatcher* watcher = watcher_.Get();
    if (watcher == nullptr || watcher->results <= handledResults_) return;
    if (resultSeenAt_ < 0.0) resultSeenAt_ = now_;
    const double waited = now_ - resultSeenAt_;
    if (Finished()) return;
    if (settings_.revive && !reviveTried_ && watcher->failed > 0 && watcher->lastResultWasFailure) {
        if (std::optional<glm::vec2> at = pointer_.CentreOf(REVIVE_BUTTON)) {
            reviveTried_ = true;
            Tap(*at, REVIVE_BUTTON);
            return;
        }
    }
    if (waited >= BUTTON_WAIT && !fingerDown_) {
        const std::optional<glm::vec2> at = pointer_.CentreOf(WAY_ON_BUTTON);
        if (at && wayOnSeenAt_ < 0.0) wayOnSeenAt_ = now_;
        if (at && now_ - wayOnSeenAt_ >= WAY_ON_WAIT) {
            Tap(*at, WAY_ON_BUTTON);
            wayOnSeenAt_ = -1.0;
            handledResults_ = watcher->results;
            resultSeenAt_ = -1.0;
            return;
        }
    }
    if (waited >= RELOAD_WAIT && !reloadAsked_) {
        // No result screen to tap through yet: go on to the next attempt the way it would.
        reloadAsked_ = true;
        handledResults_ = watcher->results;
        resultSeenAt_ = -1.0;
        core::SceneControlManager::Instance()->LoadScene(core::SceneType::Game);
    }
    (void)engine;
}

void AutoplayDriver::Rescan(engine::Engine& engine) {
    framesSinceScan_ = 0;
    walls_.clear();
    jewels_.clear();
    // Jewels and wall blocks are the objects of their names that carry a box volume, found through
    // the scenes' name index in the order a walk of every object would meet them; a wall is the
    // parent of its blocks.
    std::vector<engine::SceneObject*>& found = scanFound_;
    std::vector<engine::BoxVolume*>& volumes = scanVolumes_;
    const auto volumeCount = [&volumes](const engine::SceneObject& object) {
        volumes.clear();
        object.GetComponents(volumes);
        return volumes.size();
    };
    engine.Scenes().FindObjects("Money", found);
    for (const engine::SceneObject* object : found) {
        for (std::size_t i = volumeCount(*object); i > 0; --i) jewels_.push_back({object->GetHandle()});
    }
    engine.Scenes().FindObjects("Obstacle", found);
    for (const engine::SceneObject* object : found) {
        for (int i = 0; i < object->ChildCount(); ++i) {
            const engine::SceneObject& block = object->Child(i);
            if (block.ActiveInHierarchy() && block.Name() == "ObstacleUnit" && volumeCount(block) > 0) {
                walls_.push_back({object->GetHandle()});
                break;
            }
        }
    }
}

std::optional<float> AutoplayDriver::DesiredShape(const runner::Player& player) {
    const engine::Transform& runner = player.GetTransform();
    const engine::Transform* dummy = player.DummyTransform();
    const float runnerBottom = dummy != nullptr ? dummy->WorldPosition().y : runner.WorldPosition().y - 0.1f;
    const RunnerFrame frame(runner);

    const engine::SceneObject* next = nullptr;
    float nextAlong = LOOK_AHEAD;
    for (const Wall& wall : walls_) {
        const engine::SceneObject* object = wall.object.Get();
        if (object == nullptr || !object->ActiveInHierarchy()) continue;
        const AlongAcross at = frame.Of(object->GetTransform().WorldPosition());
        if (at.along < BEHIND || at.along >= nextAlong || std::abs(at.across) > LANE_HALF_WIDTH) continue;
        next = object;
        nextAlong = at.along;
    }
    // The runner drifts across its lane only slowly, so a wall's verdict holds for a few frames.
    const bool fresh = next != nullptr && next->GetHandle() == judgedWall_ && --judgementFrames_ > 0;
    std::vector<ShapeRange>& ranges = judgedRanges_;
    if (next == nullptr) {
        ranges.clear();
    } else if (!fresh) {
        judgedWall_ = next->GetHandle();
        judgementFrames_ = JUDGEMENT_FRAMES;
        std::vector<BlockBox>& blocks = judgedBlocks_;
        blocks.clear();
        for (int i = 0; i < next->ChildCount(); ++i) {
            const engine::SceneObject& block = next->Child(i);
            if (!block.ActiveInHierarchy() || block.Name() != "ObstacleUnit") continue;
            const engine::Transform& transform = block.GetTransform();
            const AlongAcross at = frame.Of(transform.WorldPosition());
            const glm::vec3 half = transform.WorldScale() * 0.5f;
            const float y = transform.WorldPosition().y;
            blocks.push_back({at.across - half.x, at.across + half.x, y - half.y, y + half.y});
        }
        // Running straight, the runner often finds the same blocks where they were at the last
        // look (more than half the looks of a run): the same boxes give the same shapes.
        const bool sameBlocks =
            planned_.known && planned_.bottom == runnerBottom && planned_.blocks.size() == blocks.size() &&
            std::memcmp(planned_.blocks.data(), blocks.data(), blocks.size() * sizeof(BlockBox)) == 0;
        if (!sameBlocks) {
            ranges = PassingShapes(blocks, runnerBottom, CLEARANCE);
            planned_.blocks = blocks;
            planned_.bottom = runnerBottom;
            planned_.ranges = ranges;
            planned_.known = true;
        } else {
            ranges = planned_.ranges;
        }
    }
    const float current = player.GetDeformationAmount();
    const auto reachable = [&](float shape) {
        return std::any_of(ranges.begin(), ranges.end(), [shape](const ShapeRange& range) {
            return shape >= range.from && shape <= range.to;
        });
    };

    // A high jewel before the next wall is worth a stretch when there is time to fit the wall after.
    for (const Jewel& jewel : jewels_) {
        const engine::SceneObject* object = jewel.object.Get();
        if (object == nullptr || !object->ActiveInHierarchy()) continue;
        const glm::vec3 position = object->GetTransform().WorldPosition();
        if (position.y < HIGH_JEWEL_HEIGHT) continue;
        const AlongAcross at = frame.Of(position);
        if (at.along < -0.3f || at.along > 12.0f || std::abs(at.across) > 0.6f) continue;
        if (next == nullptr || at.along + RESHAPE_DISTANCE < nextAlong || reachable(REACH_SHAPE))
            return REACH_SHAPE;
    }
    if (next == nullptr) return std::nullopt;
    return ChooseShape(ranges, current, SHAPE_MARGIN);
}

void AutoplayDriver::Steer(const runner::Player& player) {
    if (!fingerDown_) Press(screen_ * 0.5f);
    const std::optional<float> target = DesiredShape(player);
    if (!target) return;
    const float error = *target - player.GetDeformationAmount();
    if (std::abs(error) < DEAD_BAND) return;
    // Dragging down widens the runner: each pixel is one step of the swipe's shape change.
    const float pixelsUp =
        std::clamp(-error / runner::SWIPE_TO_DEFORMATION, -MAX_DRAG_PER_FRAME, MAX_DRAG_PER_FRAME);
    MoveFinger(pixelsUp);
}

void InstallAutoplay() {
    AutoplayHooks::Register([](AutoplayContext& context) -> std::unique_ptr<AutoplayBot> {
        return std::make_unique<AutoplayDriver>(context);
    });
}

}  // namespace tools::autoplay
