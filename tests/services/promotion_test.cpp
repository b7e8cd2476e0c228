/*
 * Drives the cross promotion end to end: a real engine and HTTP client ask a service host on a
 * loopback port for a campaign, and the tests check textures, visibility, cached files, stored
 * keys and opened links. One host serves the whole suite, so the fixture's constructor resets its
 * campaign, art and faults before each test. Connect configures the promotion, builds the panel
 * and empties the host's request log; NextRun tears that down and repeats it, like a new start of
 * the game over the same data folder. Host settings must be in place before Load, which pumps
 * frames until the promotion is done.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "engine/net/http_client.h"
#include "engine/net/http_stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "services/promotion/promotion_cache.h"
#include "services/promotion/promotion_placements.h"
#include "services/promotion/zel_cross_promotion.h"
#include "services/promotion/zel_cross_promotion_image.h"
#include "tools/service_host/service_host.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// An observer that only counts what it is told.
class CountingObserver : public engine::Component, public services::IZelCrossPromotionObserver {
public:
    // Keeps a reference to the log, so the vector must outlive the last SetImage call. Observers
    // may share one log, which then also shows the order in which they were told.
    explicit CountingObserver(std::vector<std::string>& log, std::string name)
        : log_(log), name_(std::move(name)) {}
    void SetImage() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// The promotion of a real engine against the local service host on a loopback port, with the
// placements of the developer's panel and one observer of each of the other placements.
class PromotionTest : public CoreFixture {
protected:
    static void SetUpTestSuite() {
        // The process id keeps two test processes that run at once out of each other's files. The
        // host's own files lie under "host" and the game's under "data", so a test can wipe the
        // cache without losing the pictures the host serves.
        folder = fs::temp_directory_path() / ("velloway-promotion-" + std::to_string(::getpid()));
        tools::ServiceHostOptions options;
        options.dataDir = folder / "host";
        auto started = tools::ServiceHost::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        // Ownership passes to the static raw pointer here and ends with the delete in
        // TearDownTestSuite, which comes before the folder is removed because the host's data
        // lives in it.
        host = std::move(*started).release();
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
        fs::remove_all(folder);
    }

    PromotionTest() {
        // An empty cache and a healthy host with campaign version 1: whatever an earlier test left
        // behind in either would change which pictures get fetched.
        fs::remove_all(DataFolder());
        host->SetCampaign(true, 1);
        host->SetCampaignArt(tools::CampaignArtVariant::Normal);
        host->SetFaults({});
        Connect();
    }
    ~PromotionTest() override { Disconnect(); }

    static fs::path DataFolder() { return folder / "data"; }
    fs::path Cached(const std::string& name) const {
        return DataFolder() / services::PromotionCache::FOLDER / name;
    }

    // The default argument is evaluated anew at each call, so it reads the static host as it is at
    // that moment.
    void Connect(std::string address = host->Address()) {
        core::Services().openUrl = [this](std::string_view url) { opened.emplace_back(url); };
        services::ZelCrossPromotion::Configure({std::move(address), "velloway", DataFolder()});
        engine->SetHttpClient(&client);
        stage = std::make_unique<engine::HttpStage>(client);
        engine->AddStage(*stage);
        input = std::make_unique<engine::UiInput>(*engine);
        input->SetScreenSize({1080.0f, 1920.0f});
        engine::Canvas& canvas = engine::CreateCanvas(*engine, "Panel");
        placements = services::AddPromotionPlacements(canvas.Object());
        // The panel from AddPromotionPlacements gives the tests a banner and a pop-up; these two
        // extra objects show what happens to sources that get no picture.
        for (const auto& [name, source] : {std::pair{"icon", services::ZelXPMSource::Icon},
                                           {"message", services::ZelXPMSource::Message}}) {
            engine::SceneObject& object = engine::CreateUiObject(canvas.Object(), name);
            auto& image = object.AddComponent<services::ZelCrossPromotionImage>();
            image.Source = source;
            image.TargetImage = engine::Handle<engine::UiImage>(object.AddComponent<engine::UiImage>());
            others.push_back(engine::Handle<services::ZelCrossPromotionImage>(image));
        }
        // The frame lets the new components start. The log is emptied after it, so request counts
        // begin at zero with each Connect, and so also with each NextRun.
        engine->Frame();
        host->Requests().Clear();
    }
    // The order matters: the input was built on the engine and goes first, and the engine goes
    // before the stage because AddStage gave it a reference to that stage. The handles are cleared
    // because they point at objects of the engine that has gone, and because Connect appends a new
    // pair.
    void Disconnect() {
        input.reset();
        engine->SetHttpClient(nullptr);
        engine.reset();
        stage.reset();
        others.clear();
    }
    // Disconnect leaves no engine and Connect needs one, so the base fixture's step has to run
    // between the two. Values in the store that a test wants to find again should be saved before
    // this call.
    void NextRun() {
        Disconnect();
        CoreFixture::NextRun();
        Connect();
    }

    services::ZelCrossPromotion& Promotion() { return *services::ZelCrossPromotion::Instance(); }

    // Asks for the campaign and runs frames until it is done and its observers had their turn.
    void Load() {
        Promotion().LoadData();
        // The deadline keeps a promotion that never completes from hanging the suite. The loop
        // then simply ends, and the checks after Load fail instead.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (!Promotion().IsCompleted && std::chrono::steady_clock::now() < deadline) {
            engine->Frame();
            client.WaitForActivity(5ms);
        }
        engine->Frame();
        engine->Frame();
    }

    // Counts the picture downloads since the last Connect. Zero after a finished Load with the
    // campaign on means that the pictures came from disk or were refused.
    size_t PictureRequests() const {
        return host->Requests().Find(tools::ServiceHost::PROMOTION_IMAGES_PATH).size();
    }
    const engine::UiImage& Art(services::ZelCrossPromotionImage* image) { return *image->TargetImage.Get(); }
    bool Shown(services::ZelCrossPromotionImage* image) {
        return image->ActiveOrDeactiveObject.Get()->ActiveInHierarchy();
    }

    static inline fs::path folder;
    static inline tools::ServiceHost* host = nullptr;
    // One client serves all the runs of a test. It is declared before the stage, which refers to
    // it, so it is destroyed after the stage.
    engine::HttpClient client;
    std::unique_ptr<engine::HttpStage> stage;
    std::unique_ptr<engine::UiInput> input;
    services::PromotionPlacements placements;
    std::vector<engine::Handle<services::ZelCrossPromotionImage>> others;
    std::vector<std::string> opened;
};

// Follows a first run with nothing cached: one campaign request, then two pictures for four
// placements, and the version and both file names end up in the store.
TEST_F(PromotionTest, NewCampaignFetchesBannerAndPopupOnlyAndEveryObserverIsServed) {
    EXPECT_FALSE(Shown(placements.banner));  // hidden until the campaign is known to be on
    std::vector<std::string> told;
    engine::SceneObject& panel = *engine->Scenes().FindObject("Panel");
    for (const char* name : {"first", "second"}) {
        // The observers are told in the order in which they were added, which the comparison after
        // Load relies on.
        Promotion().AddObserver(
            engine::CreateUiObject(panel, name).AddComponent<CountingObserver>(told, name));
    }
    Load();
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    // One that comes after the promotion is done is served in a later frame.
    Promotion().AddObserver(
        engine::CreateUiObject(panel, "late").AddComponent<CountingObserver>(told, "late"));
    // Still two entries straight after adding the third observer: AddObserver does not call
    // SetImage itself, so a caller can finish its own setup first.
    EXPECT_EQ(told.size(), 2u);
    engine->Frame();
    EXPECT_EQ(told.back(), "late");
    EXPECT_TRUE(Promotion().IsEnable);
    const auto asked = host->Requests().Find(tools::ServiceHost::PROMOTION_PATH);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].body.find("app_key=velloway"), std::string::npos);
    EXPECT_NE(asked[0].body.find("device=aos"), std::string::npos);
    EXPECT_EQ(PictureRequests(), 2u);

    EXPECT_TRUE(Shown(placements.banner));
    EXPECT_TRUE(Shown(placements.popup));
    ASSERT_TRUE(Art(placements.banner).texture);
    ASSERT_TRUE(Art(placements.popup).texture);
    // Wider than high, as a banner is; this would catch the pop-up's picture landing in the wrong
    // placement if that one is upright.
    EXPECT_GT(Art(placements.banner).texture->Width(), Art(placements.banner).texture->Height());
    // Icon and Message are not handled: their observers are told, with no picture.
    for (const auto& other : others) EXPECT_EQ(other.Get()->TargetImage.Get()->texture, nullptr);

    EXPECT_TRUE(fs::exists(Cached("xpm_banner_v1.png")));
    EXPECT_TRUE(fs::exists(Cached("xpm_popup_v1.png")));
    EXPECT_FALSE(fs::exists(Cached("xpm_icon_v1.png")));
    EXPECT_EQ(store->GetInt(services::ZelCrossPromotion::PREF_VERSION, 0), 1);
    EXPECT_EQ(store->GetStringOr("BannerName", ""), "xpm_banner_v1.png");
    EXPECT_EQ(store->GetStringOr("PopupName", ""), "xpm_popup_v1.png");
}

// Counts picture requests over four runs. The first fills the cache, the second needs 0, the third
// 1 for the deleted pop-up, and the fourth 2 because the campaign's version went from 1 to 2.
TEST_F(PromotionTest, SameVersionReadsThePicturesFromDiskAndANewOneReplacesThem) {
    Load();
    // Saved so that the next run finds version 1 and the two file names; without them the pictures
    // would count as new and the count below would not be 0.
    ASSERT_TRUE(store->Save());
    NextRun();
    Load();
    EXPECT_EQ(PictureRequests(), 0u);
    EXPECT_TRUE(Art(placements.banner).texture);
    EXPECT_TRUE(Art(placements.popup).texture);

    // A kept file that has gone is fetched again.
    fs::remove(Cached("xpm_popup_v1.png"));
    NextRun();
    Load();
    EXPECT_EQ(PictureRequests(), 1u);
    EXPECT_TRUE(fs::exists(Cached("xpm_popup_v1.png")));

    ASSERT_TRUE(store->Save());
    host->SetCampaign(true, 2);
    NextRun();
    Load();
    EXPECT_EQ(PictureRequests(), 2u);
    // A new version also clears the old files away, so the cache does not grow with each campaign.
    EXPECT_FALSE(fs::exists(Cached("xpm_banner_v1.png")));
    EXPECT_FALSE(fs::exists(Cached("xpm_popup_v1.png")));
    EXPECT_TRUE(fs::exists(Cached("xpm_banner_v2.png")));
    EXPECT_EQ(store->GetInt(services::ZelCrossPromotion::PREF_VERSION, 0), 2);
    EXPECT_EQ(store->GetStringOr("BannerName", ""), "xpm_banner_v2.png");
}

// IsCompleted says only that the attempt has ended, not that it worked: in all three cases it is
// true while IsEnable is false. The observers are not told at all then, so code that waits for
// SetImage must cope with it never coming.
TEST_F(PromotionTest, CampaignOffOrNoAnswerLeavesEveryPlacementHidden) {
    std::vector<std::string> told;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"show_on 0", [] { host->SetCampaign(false, 1); }},
        {"server error",
         [] {
             tools::ServiceFaults failing;
             failing.status = 500;
             host->SetFaults(failing);
         }},
        {"not JSON",
         [] {
             tools::ServiceFaults garbage;
             garbage.garbage = true;
             host->SetFaults(garbage);
         }},
    };
    for (const auto& [name, setUp] : cases) {
        SCOPED_TRACE(name);
        // The host is changed before NextRun, so the new run meets the fault from its first
        // request on.
        setUp();
        NextRun();
        auto& observer = engine::CreateUiObject(*engine->Scenes().FindObject("Panel"), "Counter")
                             .AddComponent<CountingObserver>(told, name);
        Promotion().AddObserver(observer);
        Load();
        EXPECT_FALSE(Promotion().IsEnable);
        EXPECT_TRUE(Promotion().IsCompleted);
        EXPECT_FALSE(Shown(placements.banner));
        EXPECT_FALSE(Shown(placements.popup));
        EXPECT_EQ(PictureRequests(), 0u);
        // Back to a healthy host, so that each case has exactly one thing wrong.
        host->SetFaults({});
        host->SetCampaign(true, 1);
    }
    EXPECT_TRUE(told.empty());
}

// The two pictures succeed or fail independently: a bad one leaves its own placement hidden,
// without a stored name or a cached file, while the other is shown as usual.
TEST_F(PromotionTest, FailedUndecodableOrOversizedPicturesLeaveTheirPlacementEmptyAndStoreNothing) {
    // The banner is missing on the host: that download fails, the pop-up still comes.
    fs::remove(host->DataDir() / "images" / "xpm_banner_v1.png");
    Load();
    // A placement without its picture stays hidden and opens nothing.
    EXPECT_FALSE(Shown(placements.banner));
    // Called directly, because a hidden placement could not be tapped.
    placements.banner->OnPressDownloadButton();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Shown(placements.popup));
    EXPECT_EQ(Art(placements.banner).texture, nullptr);
    EXPECT_TRUE(Art(placements.popup).texture);
    EXPECT_FALSE(store->HasKey("BannerName"));
    host->SetCampaign(true, 1);  // draws the banner again

    for (const auto variant :
         {tools::CampaignArtVariant::BrokenBanner, tools::CampaignArtVariant::OversizedPopup}) {
        SCOPED_TRACE(static_cast<int>(variant));
        fs::remove_all(DataFolder());
        host->SetCampaignArt(variant);
        NextRun();
        // Version 0 differs from the campaign's version, so the pictures are treated as new and
        // fetched again instead of being looked up under stored names.
        store->SetInt(services::ZelCrossPromotion::PREF_VERSION, 0);
        Load();
        EXPECT_TRUE(Promotion().IsCompleted);
        // Exactly one picture is bad in each round, so one flag gives both expectations. With
        // BrokenBanner the banner has no texture and the pop-up has one; with OversizedPopup it is
        // the other way round.
        const bool brokenBanner = variant == tools::CampaignArtVariant::BrokenBanner;
        EXPECT_EQ(Art(placements.banner).texture == nullptr, brokenBanner);
        EXPECT_EQ(Art(placements.popup).texture == nullptr, !brokenBanner);
        EXPECT_EQ(Shown(placements.banner), !brokenBanner);
        EXPECT_EQ(Shown(placements.popup), brokenBanner);
        EXPECT_EQ(store->HasKey(brokenBanner ? "BannerName" : "PopupName"), false);
        EXPECT_FALSE(fs::exists(Cached(brokenBanner ? "xpm_banner_broken.png" : "xpm_popup_oversized.png")));
    }
}

// File names come from the host's answer and become both a request path and a path on disk, so
// they are checked before either use. The promotion still completes, just without pictures.
TEST_F(PromotionTest, HostileFileNamesAreNeitherFetchedNorWritten) {
    host->SetCampaignArt(tools::CampaignArtVariant::HostileNames);
    Load();
    EXPECT_TRUE(Promotion().IsCompleted);
    EXPECT_EQ(host->Requests().Find("/zel_xpm/").size(), 1u);  // the campaign only, no picture
    EXPECT_EQ(Art(placements.banner).texture, nullptr);
    EXPECT_EQ(Art(placements.popup).texture, nullptr);
    EXPECT_FALSE(store->HasKey("BannerName"));
    EXPECT_FALSE(store->HasKey("PopupName"));
    // Where names such as "../x.png" and "a/b.png" would end up if they were joined to the cache
    // folder unchecked: one folder above it, or in a new folder inside it.
    EXPECT_FALSE(fs::exists(DataFolder() / "x.png"));
    EXPECT_FALSE(fs::exists(DataFolder() / services::PromotionCache::FOLDER / "a"));

    // Separators of either kind, a leading dot, two dots in a row, a colon, a non-ASCII letter and
    // an empty name are each refused. "a..b" fails although it holds no separator.
    const struct {
        const char* name;
        bool plain;
    } names[] = {{"xpm_banner_v1.png", true},
                 {"A-b_c.9.jpg", true},
                 {"../x.png", false},
                 {"a/b.png", false},
                 {".hidden", false},
                 {"a..b", false},
                 {"", false},
                 {"a\\b.png", false},
                 {"ü.png", false},
                 {"C:x.png", false}};
    for (const auto& n : names)
        EXPECT_EQ(services::PromotionCache::IsPlainFileName(n.name), n.plain) << n.name;
    // The length limit is inclusive: 128 characters pass and 129 do not.
    EXPECT_TRUE(services::PromotionCache::IsPlainFileName(std::string(128, 'a')));
    EXPECT_FALSE(services::PromotionCache::IsPlainFileName(std::string(129, 'a')));
}

// Only the banner goes through real pointer input; the other three sources call OnPressBanner
// directly. The pop-up's tag is "front_popup", not the name of its enumerator.
TEST_F(PromotionTest, TapOpensTheStoreLinkWithTheAppKeyAndThePlacementTag) {
    Load();
    (void)input->HitTest({0.0f, 0.0f});  // lays the panel out
    const glm::vec2 centre = placements.banner->ActiveOrDeactiveObject.Get()
                                 ->GetComponent<engine::RectTransform>()
                                 ->ScreenCenter();
    // Down and up of the same pointer at the same point make a tap.
    input->Feed({engine::PointerAction::Down, 0, centre});
    input->Feed({engine::PointerAction::Up, 0, centre});
    Promotion().OnPressBanner(services::ZelXPMSource::Popup);
    Promotion().OnPressBanner(services::ZelXPMSource::Icon);
    Promotion().OnPressBanner(services::ZelXPMSource::Message);
    const std::string link = "https://play.google.com/store/apps/details?id=com.velloway.stackdrop";
    EXPECT_EQ(opened, (std::vector<std::string>{
                          link + "&c=velloway&af_adset=banner", link + "&c=velloway&af_adset=front_popup",
                          link + "&c=velloway&af_adset=icon", link + "&c=velloway&af_adset=message"}));

    // A campaign without a link opens nothing, so the count stays at the four links from above.
    Promotion().data.xpm_url.clear();
    Promotion().OnPressBanner(services::ZelXPMSource::Banner);
    EXPECT_EQ(opened.size(), 4u);

    // No placement has the value 4. The exceptions are caught by hand because their text is
    // checked too: it names the argument that was out of range. The link is empty by now, so the
    // throw does not depend on having something to open.
    const auto outside = static_cast<services::ZelXPMSource>(4);
    try {
        Promotion().OnPressBanner(outside);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "xpmSource");
    }
    try {
        (void)Promotion().GetTexture(outside);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "source");
    }
}

}  // namespace
