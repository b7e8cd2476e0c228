/*
 * Simulates an ad network inside the process: ads load after a set time, show one full-screen ad
 * at a time and answer through handlers. Each ad object is a slot found by its id, and its state
 * decides what a load or show may do. Calls change state at once but only queue their
 * notifications; Update advances the clocks and then delivers the queue. The ad on screen is kept
 * apart from its slot, so it survives a reload, destruction or release of the object that opened
 * it. Calls and notifications also go to the optional trace.
 */
#include "services/ads/local_ad_network.h"

#include <algorithm>
#include <utility>

#include "services/ads/admob_settings.h"

namespace services::mobileads {
namespace {

// Game time arrives in float steps; a countdown within this of its end counts as over, so that
// 50 steps of 0.02 s finish a one-second load.
constexpr float TIME_EPSILON = 1e-4f;

std::string_view SizeName(AdSize size) {
    return size == AdSize::SmartBanner ? "smart_banner" : "banner";
}

std::string_view PositionName(AdPosition position) {
    return position == AdPosition::Top ? "top" : "bottom";
}

}  // namespace

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumeration; the switch has no default.
    return "unknown";
}

LocalAdNetwork::LocalAdNetwork(LocalAdsConfig config, services::TraceSink trace)
    : config_(std::move(config)), trace_(std::move(trace)) {}

std::string_view LocalAdNetwork::EventName(Event event) {
    switch (event) {
        case Event::Loaded:
            return "loaded";
        case Event::FailedToLoad:
            return "failed_to_load";
        case Event::Opening:
            return "opening";
        case Event::Started:
            return "started";
        case Event::Rewarded:
            return "rewarded";
        case Event::Closed:
            return "closed";
        case Event::LeavingApplication:
            return "leaving_application";
    }
    return "unknown";
}

void LocalAdNetwork::Trace(const nlohmann::ordered_json& record) const {
    if (trace_) trace_(record);
}

// Starts the trace record for an action on a slot; callers append their own fields, and the
// ordered JSON keeps them in the order written.
nlohmann::ordered_json LocalAdNetwork::Record(std::string_view action, const Slot& slot) const {
    nlohmann::ordered_json record;
    record["kind"] = "ad";
    record["action"] = std::string(action);
    record["format"] = std::string(FormatName(slot.format));
    record["unit"] = slot.adUnitId;
    return record;
}

// Ids only grow, so the order of the map is the order of creation. NewestVisibleBanner and
// ClickBanner rely on this when they walk it backwards.
int LocalAdNetwork::Create(AdFormat format, std::string adUnitId, AdSize size, AdPosition position) {
    const int id = nextId_++;
    Slot& slot = slots_[id];
    slot.format = format;
    slot.adUnitId = std::move(adUnitId);
    slot.size = size;
    slot.position = position;
    auto record = Record("create", slot);
    if (format == AdFormat::Banner) {
        record["size"] = std::string(SizeName(size));
        record["position"] = std::string(PositionName(position));
    }
    Trace(record);
    return id;
}

// Events still queued for the id are dropped by Deliver, which no longer finds the slot. An ad
// already on screen stays, because showing_ has its own copy of what it needs.
void LocalAdNetwork::Release(int id) {
    slots_.erase(id);
}

void LocalAdNetwork::SetHandlers(int id, AdHandlers handlers) {
    const auto it = slots_.find(id);
    // Destroy emptied the handlers, and a destroyed object does not accept new ones.
    if (it != slots_.end() && it->second.state != State::Destroyed) it->second.handlers = std::move(handlers);
}

void LocalAdNetwork::SetRewardedHandlers(int id, RewardedVideoHandlers handlers) {
    const auto it = slots_.find(id);
    if (it != slots_.end()) it->second.rewardedHandlers = std::move(handlers);
}

// A null adUnitId keeps the unit given at creation; otherwise the new unit is stored before the
// record is made, so the trace names the unit really asked for.
void LocalAdNetwork::Load(int id, const AdRequest& request, const std::string* adUnitId) {
    const auto it = slots_.find(id);
    if (it == slots_.end()) return;
    Slot& slot = it->second;
    if (adUnitId) slot.adUnitId = *adUnitId;
    auto record = Record("load", slot);
    // Null in the trace means that the request left the tag unset, which differs from an explicit
    // false.
    record["child_directed"] = request.tagForChildDirectedTreatment
                                   ? nlohmann::ordered_json(*request.tagForChildDirectedTreatment)
                                   : nlohmann::ordered_json(nullptr);
    const auto rating = request.Extra("max_ad_content_rating");
    record["max_ad_content_rating"] =
        rating ? nlohmann::ordered_json(*rating) : nlohmann::ordered_json(nullptr);
    // The attempt is traced even on a destroyed object, but its state stays Destroyed, so no
    // answer will follow.
    if (slot.state == State::Destroyed) {
        record["result"] = "destroyed";
        Trace(record);
        return;
    }
    Trace(record);
    // A new load replaces whatever the object held, as the vendor's does.
    slot.state = State::Loading;
    // A negative load time counts as zero. Even then the load finishes in a later Update and not
    // inside this call, so the caller has time to set handlers. Loading again while a load is
    // running restarts the wait.
    slot.loadLeft = std::max(0.0f, config_.loadSeconds);
    // Kept because Show copies it into the ad on screen, which reports the rating and the child
    // tag from it.
    slot.request = request;
}

// Turns false as soon as a full-screen ad is shown, since Show uses up the load; a banner stays
// loaded while it is visible.
bool LocalAdNetwork::IsLoaded(int id) const {
    const auto it = slots_.find(id);
    return it != slots_.end() && it->second.state == State::Loaded;
}

// The tests go from the object to the screen: destroyed, banner, not loaded, then busy. A busy
// result leaves the slot loaded, so the same ad can be shown once the current one closes. Each
// outcome is traced, and a refusal sends no notification.
void LocalAdNetwork::Show(int id) {
    const auto it = slots_.find(id);
    if (it == slots_.end()) return;
    Slot& slot = it->second;
    auto record = Record("show", slot);
    if (slot.state == State::Destroyed) {
        record["result"] = "destroyed";
    } else if (slot.format == AdFormat::Banner) {
        // A banner may be shown before it has loaded; the strip appears once it has.
        slot.visible = true;
        record["result"] = "shown";
    } else if (slot.state != State::Loaded) {
        record["result"] = "not_loaded";
    } else if (showing_) {
        record["result"] = "busy";
    } else {
        record["result"] = "shown";
        // One show per load: the object needs a new load before it can show again.
        slot.state = slot.format == AdFormat::Rewarded ? State::Idle : State::Used;
        Showing showing;
        // Copies everything the screen needs, so nothing done to the slot later can change the ad
        // being shown.
        showing.id = id;
        showing.format = slot.format;
        showing.adUnitId = slot.adUnitId;
        showing.request = slot.request;
        // The countdown means different things by format: for a rewarded video it is the time
        // until the reward is earned, for an interstitial the time until it may be closed.
        showing.countdown =
            slot.format == AdFormat::Rewarded ? config_.rewardedSeconds : config_.interstitialCloseSeconds;
        showing_ = std::move(showing);
        // Queued, not called, so the caller of Show returns before its own handlers run. Started
        // follows Opening in the same batch.
        queue_.push_back({id, Event::Opening, {}});
        if (slot.format == AdFormat::Rewarded) queue_.push_back({id, Event::Started, {}});
    }
    Trace(record);
}

void LocalAdNetwork::Hide(int id) {
    const auto it = slots_.find(id);
    if (it == slots_.end()) return;
    // The load is kept, so a later Show brings the banner back without a new request.
    it->second.visible = false;
    Trace(Record("hide", it->second));
}

void LocalAdNetwork::Destroy(int id) {
    const auto it = slots_.find(id);
    if (it == slots_.end()) return;
    Slot& slot = it->second;
    // Traced before the state changes; the slot itself remains until Release, so later calls on
    // the id can still be answered as destroyed.
    Trace(Record("destroy", slot));
    // A destroyed object says nothing more; an ad of it already on screen stays until closed.
    slot.state = State::Destroyed;
    slot.visible = false;
    slot.handlers = {};
}

float LocalAdNetwork::HeightInPixels(int id) const {
    const auto it = slots_.find(id);
    if (it == slots_.end()) return 0;
    // The floor keeps a zero or negative density from causing a division by zero or a negative
    // height.
    const float density = std::max(config_.screenDensity, 0.01f);
    if (it->second.size == AdSize::Banner) return 50.0f * density;
    // The smart banner's height steps with the screen's height in density-independent pixels.
    const float screenDp = static_cast<float>(config_.screenHeightPixels) / density;
    // With 1280 pixels at density 2 the screen is 640 dp high, which falls in the middle step: 50
    // dp, returned as 100 pixels. Exactly 400 dp still gives 32, and exactly 720 still gives 50.
    const float heightDp = screenDp <= 400.0f ? 32.0f : screenDp <= 720.0f ? 50.0f : 90.0f;
    return heightDp * density;
}

// Decides the result of a load whose time is up. Lack of fill is tested first, so with fill off
// even a malformed unit id reports the no-fill message. It only queues the answer, because Update
// is walking slots_ when it calls this and a handler could erase from the map.
void LocalAdNetwork::FinishLoad(int id, Slot& slot) {
    if (!config_.fill) {
        slot.state = State::Failed;
        queue_.push_back({id, Event::FailedToLoad, std::string(NO_FILL_MESSAGE)});
    } else if (!services::IsAdMobUnitIdForm(slot.adUnitId)) {
        slot.state = State::Failed;
        queue_.push_back({id, Event::FailedToLoad, std::string(INVALID_UNIT_MESSAGE)});
    } else {
        slot.state = State::Loaded;
        queue_.push_back({id, Event::Loaded, {}});
    }
}

bool LocalAdNetwork::CountdownOver(const Showing& showing) const {
    // For a countdown of 1 s this holds from about 0.9999 s on. A countdown of zero is over at
    // once.
    return showing.elapsed >= showing.countdown - TIME_EPSILON;
}

// Advances loads first, then the ad on screen, then delivers, so a load or reward that completes
// in this step is announced in this same step. A negative dt counts as zero and cannot turn the
// clocks back.
void LocalAdNetwork::Update(float dt) {
    dt = std::max(0.0f, dt);
    for (auto& [id, slot] : slots_) {
        if (slot.state != State::Loading) continue;
        slot.loadLeft -= dt;
        if (slot.loadLeft <= TIME_EPSILON) FinishLoad(id, slot);
    }
    if (showing_) {
        showing_->elapsed += dt;
        // The rewardEarned flag makes the reward a single event, however long the video stays open
        // after its countdown.
        if (showing_->format == AdFormat::Rewarded && !showing_->rewardEarned && CountdownOver(*showing_)) {
            showing_->rewardEarned = true;
            queue_.push_back({showing_->id, Event::Rewarded, {}});
        }
    }
    // Only what is queued now is delivered now; whatever the handlers start answers next time, so a
    // handler that reloads on failure cannot spin inside one update. Most frames have nothing queued,
    // and an empty deque still costs an allocation.
    if (queue_.empty()) return;
    std::deque<Pending> batch;
    // After the swap, handlers append to the now empty queue_ while the loop walks batch, so the
    // loop's iterators stay valid.
    batch.swap(queue_);
    for (const auto& pending : batch) Deliver(pending);
}

void LocalAdNetwork::Deliver(const Pending& pending) {
    // Looked up for each event, because an earlier handler in the same batch may have released or
    // destroyed this object.
    const auto it = slots_.find(pending.id);
    if (it == slots_.end() || it->second.state == State::Destroyed) return;
    const Slot& slot = it->second;
    // The record is traced before the handler runs, so calls made by the handler appear after the
    // event that caused them.
    auto record = Record("notify", slot);
    record["event"] = std::string(EventName(pending.event));
    if (!pending.message.empty()) record["message"] = pending.message;
    if (pending.event == Event::Rewarded) {
        record["reward_type"] = config_.reward.type;
        record["reward_amount"] = config_.reward.amount;
    }
    Trace(record);
    // Handlers are copied out first: one may reload, destroy or drop this very object.
    if (slot.format == AdFormat::Rewarded) {
        // From here on slot must not be used after a handler call, which may have erased it. The
        // pending event belongs to the batch in Update and stays valid.
        const RewardedVideoHandlers handlers = slot.rewardedHandlers;
        switch (pending.event) {
            case Event::Loaded:
                if (handlers.loaded) handlers.loaded();
                break;
            case Event::FailedToLoad:
                if (handlers.failedToLoad) handlers.failedToLoad(pending.message);
                break;
            case Event::Opening:
                if (handlers.opening) handlers.opening();
                break;
            case Event::Started:
                if (handlers.started) handlers.started();
                break;
            case Event::Rewarded:
                if (handlers.rewarded) handlers.rewarded(config_.reward);
                break;
            case Event::Closed:
                if (handlers.closed) handlers.closed();
                break;
            case Event::LeavingApplication:
                if (handlers.leavingApplication) handlers.leavingApplication();
                break;
        }
        return;
    }
    const AdHandlers handlers = slot.handlers;
    switch (pending.event) {
        case Event::Loaded:
            if (handlers.loaded) handlers.loaded();
            break;
        case Event::FailedToLoad:
            if (handlers.failedToLoad) handlers.failedToLoad(pending.message);
            break;
        case Event::Opening:
            if (handlers.opening) handlers.opening();
            break;
        case Event::Closed:
            if (handlers.closed) handlers.closed();
            break;
        case Event::LeavingApplication:
            if (handlers.leavingApplication) handlers.leavingApplication();
            break;
        // AdHandlers has no callback for these two; they are queued only for rewarded videos.
        case Event::Started:
        case Event::Rewarded:
            break;
    }
}

// Builds a snapshot by value, so the caller can keep it after the ad has closed.
std::optional<FullScreenAdView> LocalAdNetwork::ShowingAd() const {
    if (!showing_) return std::nullopt;
    FullScreenAdView view;
    view.format = showing_->format;
    view.adUnitId = showing_->adUnitId;
    view.countdownSeconds = showing_->countdown;
    view.secondsLeft = std::max(0.0f, showing_->countdown - showing_->elapsed);
    // Snaps the last fraction to zero so that the displayed time reaches zero exactly when the
    // countdown counts as over. At 2 s of a 5 s countdown, secondsLeft is 3.
    if (CountdownOver(*showing_)) view.secondsLeft = 0;
    // A rewarded video may be closed at any moment, at the price of the reward if the countdown is
    // still running; an interstitial has to wait.
    view.closeAllowed = showing_->format == AdFormat::Rewarded || CountdownOver(*showing_);
    view.rewardEarned = showing_->rewardEarned;
    view.contentRating = showing_->request.Extra("max_ad_content_rating").value_or("");
    view.childDirected = showing_->request.tagForChildDirectedTreatment.value_or(false);
    return view;
}

// Returns true only if an ad was really closed. The record is built by hand because the slot
// behind the ad may already have been released.
bool LocalAdNetwork::RequestClose() {
    nlohmann::ordered_json record;
    record["kind"] = "ad";
    record["action"] = "close";
    if (!showing_) {
        record["result"] = "nothing_showing";
        Trace(record);
        return false;
    }
    record["format"] = std::string(FormatName(showing_->format));
    record["unit"] = showing_->adUnitId;
    if (showing_->format == AdFormat::Interstitial && !CountdownOver(*showing_)) {
        record["result"] = "too_early";
        Trace(record);
        return false;
    }
    record["result"] = "closed";
    record["reward_earned"] = showing_->rewardEarned;
    Trace(record);
    // Must be queued before the reset, which discards the id. Since a reward is queued only while
    // showing_ is set, Rewarded always comes ahead of the Closed of the same showing, and a video
    // closed early sends no reward at all.
    queue_.push_back({showing_->id, Event::Closed, {}});
    showing_.reset();
    return true;
}

void LocalAdNetwork::ClickShowingAd() {
    if (!showing_) return;
    nlohmann::ordered_json record;
    record["kind"] = "ad";
    record["action"] = "click";
    record["format"] = std::string(FormatName(showing_->format));
    record["unit"] = showing_->adUnitId;
    Trace(record);
    // A click leaves the ad on screen and its countdown running.
    queue_.push_back({showing_->id, Event::LeavingApplication, {}});
}

std::optional<BannerStripView> LocalAdNetwork::VisibleBanner() const {
    const auto it = NewestVisibleBanner();
    if (it == slots_.rend()) return std::nullopt;
    const Slot& slot = it->second;
    BannerStripView view;
    view.adUnitId = slot.adUnitId;
    view.position = slot.position;
    // A smart banner spans the whole screen; the plain one is 320 dp wide, so 640 pixels at
    // density 2.
    view.widthPixels = slot.size == AdSize::SmartBanner ? static_cast<float>(config_.screenWidthPixels)
                                                        : 320.0f * config_.screenDensity;
    view.heightPixels = HeightInPixels(it->first);
    return view;
}

// Gives the height of the same banner as VisibleBanner without copying its unit id.
std::optional<float> LocalAdNetwork::VisibleBannerHeight() const {
    const auto it = NewestVisibleBanner();
    if (it == slots_.rend()) return std::nullopt;
    return HeightInPixels(it->first);
}

auto LocalAdNetwork::NewestVisibleBanner() const -> std::map<int, Slot>::const_reverse_iterator {
    // The newest banner on screen; the game keeps one at a time.
    return std::find_if(slots_.rbegin(), slots_.rend(), [](const auto& entry) {
        const Slot& slot = entry.second;
        // A banner shown before its load has ended is not on screen yet, and one that is reloading
        // leaves the screen until the new load succeeds.
        return slot.format == AdFormat::Banner && slot.visible && slot.state == State::Loaded;
    });
}

void LocalAdNetwork::ClickBanner() {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        const Slot& slot = it->second;
        // The same test as in NewestVisibleBanner, so the click goes to the banner the player
        // sees, and to that one only.
        if (slot.format != AdFormat::Banner || !slot.visible || slot.state != State::Loaded) continue;
        Trace(Record("click", slot));
        // The landing page opens over the app, sends the player out, and is closed on return.
        queue_.push_back({it->first, Event::Opening, {}});
        queue_.push_back({it->first, Event::LeavingApplication, {}});
        queue_.push_back({it->first, Event::Closed, {}});
        return;
    }
}

}  // namespace services::mobileads
