/*
 * Builds the ad views once and then keeps them in step with a shared ad object, which holds the
 * ads' state. Each frame OnFrame passes on the screen size, advances the ads, lets AutoClose act
 * on the result and then calls Refresh, which copies the current state into the views. Taps travel
 * the other way: the buttons only forward the click or close request, and the views change when a
 * later Refresh reads the new state. The notice line and the auto-close delay are timed here.
 * Views are held through handles that are checked before use.
 */
#include "services/ads/local_ads_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_element.h"

namespace services {
namespace {

using engine::SceneObject;
using engine::UiImage;
using engine::UiLabel;

const glm::vec4 kInk = engine::ColorFromHex("#2B2F3A");
const glm::vec4 kMuted = engine::ColorFromHex("#676D7C");
const glm::vec4 kBadge = engine::ColorFromHex("#F6C445");
const glm::vec4 kRewardedTint = engine::ColorFromHex("#7B5CF0");
const glm::vec4 kInterstitialTint = engine::ColorFromHex("#17796E");

// A label filling `parent`.
UiLabel& FillLabel(SceneObject& parent, const char* name, std::string text, float size, glm::vec4 color,
                   bool bold = false) {
    return engine::AddLabel(engine::CreateStretchedUiObject(parent, name), std::move(text), size, color,
                            bold);
}

// UI on the layer above the popup backdrop draws and takes touches above every canvas off it,
// whatever their sort order; the result popup lives there. The ads' views join that layer, where
// their canvas's sort order puts them on top again.
void PutOnTopLayer(SceneObject& object) {
    // The walk covers the tree as it stands at the time of the call, so a view added under the
    // root later is not moved to the layer.
    object.SetLayer(engine::ABOVE_POPUP_BACKDROP_LAYER);
    for (int i = 0; i < object.ChildCount(); ++i) PutOnTopLayer(object.Child(i));
}

std::string RatingLine(const mobileads::FullScreenAdView& view) {
    std::string tags = view.contentRating.empty() ? "no rating" : "rating " + view.contentRating;
    // The escapes are the UTF-8 bytes of a middle dot. The spaces after them matter: a hex escape
    // runs on through hex digits, so "child" placed straight after it would have its "c" read as
    // part of the escape. For unit "u1" rated "G" with the child tag, the result is "u1", a line
    // break, then "rating G", the dot and "child-directed".
    if (view.childDirected) tags += "  \xC2\xB7  child-directed";
    return view.adUnitId + "\n" + tags;
}

}  // namespace

LocalAdsScreen& CreateLocalAdsScreen(engine::Engine& engine, std::shared_ptr<mobileads::LocalMobileAds> ads,
                                     LocalAdsScreen::Options options) {
    engine::Canvas& canvas = engine::CreateCanvas(
        engine.Scenes().KeepAlive(), std::string(LocalAdsScreen::CANVAS_NAME), LocalAdsScreen::SORT_ORDER);
    LocalAdsScreen& screen = canvas.Object().AddComponent<LocalAdsScreen>();
    // Until Attach runs, the component has no ads and its view handles are unset, so a frame would
    // show nothing.
    screen.Attach(std::move(ads), options);
    return screen;
}

void LocalAdsScreen::Attach(std::shared_ptr<mobileads::LocalMobileAds> ads, Options options) {
    ads_ = std::move(ads);
    options_ = options;
    // A live test ad object means the views exist already, so a repeated call swaps the ads and
    // options without building a second set.
    if (!testAd_.IsAlive()) Build();
    // Build leaves the banner, test ad and notice as created; this hides the ones with nothing to
    // show without waiting for the first frame.
    Refresh();
}

void LocalAdsScreen::Build() {
    SceneObject& root = Object();
    if (engine::Canvas* canvas = root.GetComponent<engine::Canvas>()) canvas_ = engine::Handle(*canvas);

    // The banner: a full-width strip along the bottom edge; its height is set each frame from the
    // network's measure.
    SceneObject& banner = engine::CreateUiObject(root, "AdBanner");
    engine::RectTransform& bannerRect = engine::RectOf(banner);
    // With the anchors spanning the parent's width, a size delta of 0 in x means exactly that
    // width. The pivot on the bottom edge makes a change of height grow the strip upwards.
    bannerRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    bannerRect.SetPivot({0.5f, 0.0f});
    bannerRect.SetAnchoredPosition({0.0f, 0.0f});
    bannerRect.SetSizeDelta({0.0f, 150.0f});
    engine::AddImage(banner, engine::ColorFromHex("#F3F4F7"), 0.0f, true).border = 3.0f;
    banner.GetComponent<UiImage>()->borderColor = engine::ColorFromHex("#D5D8E0");
    // The handler reads ads_ at the moment of the tap, so it reaches whichever ads were attached
    // last.
    banner.AddComponent<engine::UiButton>().AddOnClick(*this, [this] {
        if (ads_) ads_->ClickBanner();
    });
    SceneObject& bannerBadge =
        engine::CreateUiObject(banner, "AdBannerBadge", {0.0f, 0.5f}, {80.0f, 0.0f}, {96.0f, 56.0f});
    engine::AddImage(bannerBadge, kBadge, 12.0f);
    FillLabel(bannerBadge, "Text", "Ad", 34.0f, kInk, true);
    SceneObject& bannerText =
        engine::CreateStretchedUiObject(banner, "AdBannerText", {160.0f, 10.0f}, {40.0f, 10.0f});
    engine::AddLabel(bannerText, "Test Ad \xC2\xB7 velloway plays best with sound on", 36.0f, kInk)
        .alignment = engine::TextAlign::Left;
    banner_ = banner.GetHandle();

    // The full-screen test ad: a dark cover that takes every touch, a card in the middle and the
    // close button in the top right corner.
    SceneObject& testAd = engine::CreateStretchedUiObject(root, "TestAd");
    engine::AddImage(testAd, engine::ColorFromHex("#121623"), 0.0f, true);
    testAd_ = testAd.GetHandle();

    SceneObject& badge =
        engine::CreateUiObject(testAd, "TestAdBadge", {0.0f, 1.0f}, {170.0f, -110.0f}, {250.0f, 76.0f});
    engine::AddImage(badge, kBadge, 38.0f);
    FillLabel(badge, "Text", "Test Ad", 40.0f, kInk, true);

    SceneObject& close = engine::CreateUiObject(testAd, std::string(CLOSE_BUTTON_NAME), {1.0f, 1.0f},
                                                {-110.0f, -110.0f}, {124.0f, 124.0f});
    engine::AddImage(close, glm::vec4(1.0f, 1.0f, 1.0f, 0.92f), 62.0f, true);
    // This only asks for the close. The cover disappears once ShowingAd returns nothing at a later
    // Refresh.
    close.AddComponent<engine::UiButton>().AddOnClick(*this, [this] {
        if (ads_) ads_->RequestClose();
    });
    SceneObject& cross = engine::CreateUiObject(close, "Cross", {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    engine::AddImage(cross, kInk).sprite = "close";
    closeButton_ = close.GetHandle();

    SceneObject& card =
        engine::CreateUiObject(testAd, "TestAdCard", {0.5f, 0.5f}, {0.0f, 20.0f}, {900.0f, 1180.0f});
    UiImage& cardImage = engine::AddImage(card, glm::vec4(1.0f), 48.0f, true);
    cardImage.shadow.enabled = true;
    cardImage.shadow.softness = 40.0f;
    cardImage.shadow.color = {0.0f, 0.0f, 0.0f, 0.45f};

    SceneObject& art =
        engine::CreateUiObject(card, "TestAdArt", {0.5f, 1.0f}, {0.0f, -290.0f}, {820.0f, 500.0f});
    art_ = engine::Handle(engine::AddImage(art, kRewardedTint, 36.0f));
    SceneObject& icon = engine::CreateUiObject(art, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    UiImage& iconImage = engine::AddImage(icon, glm::vec4(1.0f));
    iconImage.preserveAspect = true;
    artIcon_ = engine::Handle(iconImage);

    SceneObject& title =
        engine::CreateUiObject(card, "TestAdTitle", {0.5f, 1.0f}, {0.0f, -610.0f}, {820.0f, 90.0f});
    title_ = engine::Handle(engine::AddLabel(title, "", 66.0f, kInk, true));
    SceneObject& message =
        engine::CreateUiObject(card, "TestAdMessage", {0.5f, 1.0f}, {0.0f, -700.0f}, {820.0f, 80.0f});
    engine::AddLabel(message, "Nice job! This is a test ad.", 42.0f, kMuted);
    SceneObject& details =
        engine::CreateUiObject(card, "TestAdDetails", {0.5f, 1.0f}, {0.0f, -775.0f}, {820.0f, 80.0f});
    details_ = engine::Handle(engine::AddLabel(details, "", 28.0f, kMuted));

    SceneObject& track =
        engine::CreateUiObject(card, "TestAdProgress", {0.5f, 0.0f}, {0.0f, 330.0f}, {760.0f, 28.0f});
    engine::AddImage(track, engine::ColorFromHex("#E4E6EC"), 14.0f);
    SceneObject& fill = engine::CreateStretchedUiObject(track, "Fill");
    UiImage& fillImage = engine::AddImage(fill, kRewardedTint, 14.0f);
    // RefreshTestAd drives the bar through its fill amount, from 0 to 1, and leaves its rectangle
    // alone.
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    progressFill_ = engine::Handle(fillImage);
    SceneObject& countdown =
        engine::CreateUiObject(card, "TestAdCountdown", {0.5f, 0.0f}, {0.0f, 250.0f}, {820.0f, 72.0f});
    countdown_ = engine::Handle(engine::AddLabel(countdown, "", 46.0f, kInk, true));

    SceneObject& learnMore =
        engine::CreateUiObject(card, "TestAdLearnMore", {0.5f, 0.0f}, {0.0f, 120.0f}, {520.0f, 124.0f});
    learnMore_ = engine::Handle(engine::AddImage(learnMore, kInterstitialTint, 62.0f, true));
    learnMore.AddComponent<engine::UiButton>().AddOnClick(*this, [this] {
        if (ads_) ads_->ClickShowingAd();
    });
    FillLabel(learnMore, "Text", "Learn more", 46.0f, glm::vec4(1.0f), true);

    // The notice: a dark pill low on the screen; it lets touches through.
    SceneObject& notice =
        engine::CreateUiObject(root, "AdNotice", {0.5f, 0.0f}, {0.0f, 360.0f}, {860.0f, 112.0f});
    engine::AddImage(notice, glm::vec4(0.1f, 0.11f, 0.15f, 0.88f), 56.0f);
    noticeLabel_ = engine::Handle(FillLabel(notice, "Text", "", 40.0f, glm::vec4(1.0f), true));
    notice_ = notice.GetHandle();
    // Has to stay after the last view is created, because the walk reaches only objects that
    // already exist.
    PutOnTopLayer(root);
}

// A new notice replaces the current one and restarts its time. Zero or negative seconds are
// clamped to 0, which hides the notice at once.
void LocalAdsScreen::ShowNotice(std::string text, float seconds) {
    if (UiLabel* label = noticeLabel_.Get()) label->text = std::move(text);
    noticeLeft_ = std::max(0.0f, seconds);
    if (SceneObject* notice = notice_.Get()) notice->SetActive(noticeLeft_ > 0.0f);
}

// The label is rewritten only while an ad is showing, so after an ad closes this still returns its
// last text.
std::string LocalAdsScreen::CountdownText() const {
    const UiLabel* label = countdown_.Get();
    return label ? label->text : std::string();
}

// The label keeps its text when the notice is hidden, so the object's active flag decides whether
// there is anything to report.
std::string LocalAdsScreen::NoticeText() const {
    const SceneObject* notice = notice_.Get();
    const UiLabel* label = noticeLabel_.Get();
    return notice && label && notice->ActiveSelf() ? label->text : std::string();
}

void LocalAdsScreen::OnFrame() {
    // Ads run on real time: a slowed or stopped game does not stretch a video.
    const float dt = GetEngine().UnscaledDeltaTime();
    if (ads_) {
        if (const engine::Canvas* canvas = canvas_.Get()) {
            const glm::vec2 screen = canvas->Scaling().screenSize;
            ads_->SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        }
        // Notifications go out in here. A handler that calls ShowNotice has this frame's time
        // taken off below: a 2.5 second notice in a 0.1 second frame has 2.4 left after it.
        ads_->Update(dt);
        AutoClose(dt);
    }
    if (noticeLeft_ > 0.0f) {
        noticeLeft_ -= dt;
        if (noticeLeft_ <= 0.0f) {
            if (SceneObject* notice = notice_.Get()) notice->SetActive(false);
        }
    }
    Refresh();
}

void LocalAdsScreen::AutoClose(float dt) {
    const auto showing = ads_->ShowingAd();
    // With no ad up, or one still counting down, the wait returns to zero, so each ad gets the
    // full delay after its own countdown.
    if (!showing || showing->secondsLeft > 0.0f) {
        secondsSinceCountdownEnd_ = 0.0f;
        return;
    }
    if (!options_.autoCloseAfterSeconds) return;
    secondsSinceCountdownEnd_ += dt;
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // more frame. The frame in which the countdown ends counts in full: with a delay of 0.5 and
    // frames of 0.1, the request comes on the fifth frame, counting that one. A delay of 0 closes
    // on the first.
    if (secondsSinceCountdownEnd_ + 1e-4f >= *options_.autoCloseAfterSeconds) {
        // Cleared before the request, so an ad that stays up is asked again only after another
        // full delay.
        secondsSinceCountdownEnd_ = 0.0f;
        ads_->RequestClose();
    }
}

void LocalAdsScreen::Refresh() {
    const engine::Canvas* canvas = canvas_.Get();
    const float scale = canvas ? canvas->Scaling().scaleFactor : 1.0f;
    // Turns pixels into canvas units, as the network measures the banner in pixels while the
    // layout uses units. A scale of zero or less falls back to 1, which avoids dividing by zero.
    RefreshBanner(scale > 0.0f ? 1.0f / scale : 1.0f);
    RefreshTestAd();
    if (noticeLeft_ <= 0.0f) {
        if (SceneObject* notice = notice_.Get()) notice->SetActive(false);
    }
}

void LocalAdsScreen::RefreshBanner(float unitsPerPixel) {
    SceneObject* banner = banner_.Get();
    if (!banner) return;
    const std::optional<float> height = ads_ ? ads_->VisibleBannerHeight() : std::nullopt;
    banner->SetActive(height.has_value());
    if (!height) return;
    engine::RectTransform& rect = engine::RectOf(*banner);
    // For example, 150 pixels at a scale factor of 1.5 become 100 units.
    rect.SetSizeDelta({0.0f, *height * unitsPerPixel});
}

// Sets whatever differs between the two formats on each call, so nothing carries over from the ad
// shown before.
void LocalAdsScreen::RefreshTestAd() {
    SceneObject* testAd = testAd_.Get();
    if (!testAd) return;
    const auto view = ads_ ? ads_->ShowingAd() : std::nullopt;
    testAd->SetActive(view.has_value());
    if (!view) return;

    const bool rewarded = view->format == mobileads::AdFormat::Rewarded;
    const glm::vec4 tint = rewarded ? kRewardedTint : kInterstitialTint;
    if (UiImage* art = art_.Get()) art->color = tint;
    if (UiImage* learnMore = learnMore_.Get()) learnMore->color = tint;
    if (UiImage* icon = artIcon_.Get()) icon->sprite = rewarded ? "video" : "star";
    if (UiImage* fill = progressFill_.Get()) {
        fill->color = tint;
        // The lower bound keeps a countdown of length 0 from dividing by zero: with 0 seconds left
        // the bar is then simply full. In the usual case, 2 of 5 seconds left gives 1 - 0.4, a bar
        // filled to 0.6.
        const float total = std::max(view->countdownSeconds, 1e-3f);
        fill->SetFillAmount(1.0f - view->secondsLeft / total);
    }
    if (UiLabel* title = title_.Get()) title->text = rewarded ? "Rewarded video" : "Interstitial";
    if (UiLabel* details = details_.Get()) details->text = RatingLine(*view);
    // With 2.5 seconds left the text says 3, and with 2.0005 it says 2. Under a thousandth of a
    // second rounds to 0, so the closing text can appear just before the countdown reaches zero.
    if (UiLabel* countdown = countdown_.Get()) {
        // Whole seconds left, as the ad shows them; a hair over a whole second is still that second.
        const int seconds = static_cast<int>(std::ceil(view->secondsLeft - 1e-3f));
        if (rewarded) {
            countdown->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
        } else {
            countdown->text = seconds > 0 ? "Close in " + std::to_string(seconds) : "You may close the ad";
        }
    }
    // Follows closeAllowed and not the countdown, since a rewarded video may be closed while its
    // countdown is still running.
    if (SceneObject* close = closeButton_.Get()) close->SetActive(view->closeAllowed);
}

}  // namespace services
