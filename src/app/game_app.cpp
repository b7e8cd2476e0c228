#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/command_line.h"
#include "app/core_wiring.h"
#include "app/game_content.h"
#include "app/gpu_probe.h"
#include "app/input_stage.h"
#include "app/loading_screen.h"
#include "app/output_guard.h"
#include "app/paused_sign.h"
#include "app/present_stage.h"
#include "app/run_report.h"
#include "app/startup_checks.h"
#include "app/trace_hooks.h"
#include "app/ui_pointer_target.h"
#include "core/config/player_data_manager.h"
#include "core/config/settings.h"
#include "core/game/game_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/audio/alsa_messages.h"
#include "engine/audio/headless_sound_player.h"
#include "engine/audio/sdl_sound_player.h"
#include "engine/base/background_work.h"
#include "engine/base/random.h"
#include "engine/canvas/canvas_stage.h"
#include "engine/canvas/picture_use.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/engine.h"
#include "engine/net/http_stage.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/temporary_folder.h"
#include "engine/platform/termination_signal.h"
#include "engine/platform_services.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/text_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/ttf_text_rasterizer.h"
#include "engine/window/window.h"
#include "engine/world/world_stages.h"
#include "level/level_services.h"
#include "services/ads/ad_network_manager.h"
#include "services/ads/advertising.h"
#include "services/agegate/age_gate_popup.h"
#include "services/analytics/app_events_connection.h"
#include "services/analytics/local_app_events.h"
#include "services/analytics/webhook_transport.h"
#include "services/iap/purchasing_connection.h"
#include "services/logserver/game_server_log_manager.h"
#include "services/promotion/promotion_start.h"
#include "services/reachability/irv_manager.h"
#include "services/reachability/reachability_connection.h"
#include "services/server/network_manager.h"
#include "services/server/server_ciphers.h"
#include "services/services_ports.h"
#include "tools/autoplay/autoplay_hooks.h"
#include "tools/balance_report/balance_report.h"
#include "tools/balance_report/level_recorder.h"
#include "tools/balance_report/pointer_recorder.h"
#include "tools/editor/editor_layout.h"
#include "tools/editor/map_gathering.h"
#include "tools/level_check.h"
#include "tools/local_services.h"
#include "tools/service_panel/service_panel.h"
#include "tools/service_panel/service_panel_net.h"
#include "tools/tools_ports.h"
#include "track/track_ports.h"

namespace app {
namespace {

constexpr const char* TAG = "app";
constexpr int GAME_FRAME_RATE = 50;
// Headless runs advance exactly one frame of the game's rate per frame.
constexpr double HEADLESS_FRAME_TIME = 1.0 / GAME_FRAME_RATE;
// Longest sleep of a minimised window between looks at its events.
constexpr double MINIMISED_WAIT_SECONDS = 0.5;
// What requests still in flight at quit get to end, headless runs included.
constexpr std::chrono::milliseconds QUIT_REQUEST_WAIT{1000};
// Headless runs without --seed are still reproducible.
constexpr uint64_t HEADLESS_DEFAULT_SEED = 1;
constexpr int FAILURE_EXIT_CODE = 1;
// A save held back by another program's lock is tried again this often, between frames.
constexpr uint64_t HELD_BACK_SAVE_FRAMES = 10;
// How long the end of a run waits for such a lock to go before it gives up on the save.
constexpr auto FINAL_SAVE_WAIT = std::chrono::seconds(3);
constexpr auto FINAL_SAVE_RETRY = std::chrono::milliseconds(50);

int Fail(const std::string& message) {
    std::cerr << "velloway: " << message << "\n";
    return FAILURE_EXIT_CODE;
}

// Where the run reads and keeps its files, found the way the platform finds them.
engine::Result<KeptPlaces> KeptPlacesOf(const Options& options) {
    // A headless run without a folder of its own keeps nothing of the player's: its folder is a
    // fresh temporary one, and the player's folders are not even created for the check.
    if (options.headless && !options.dataDir) {
        KeptPlaces places;
        places.assetsFolder = options.assetsDir ? *options.assetsDir : engine::DefaultAssetsFolder();
        places.dataFolder = std::filesystem::temp_directory_path() / "velloway-XXXXXX";
        return places;
    }
    auto dataFolder = engine::ResolveDataFolder(options.dataDir, engine::SystemEnvironment());
    if (!dataFolder) return engine::Error{dataFolder.error()};
    KeptPlaces places;
    places.dataFolder = *dataFolder;
    places.assetsFolder = options.assetsDir ? *options.assetsDir : engine::DefaultAssetsFolder();
    if (!options.dataDir) {
        if (auto state = engine::ResolveStateFolder(options.dataDir, engine::SystemEnvironment()); state)
            places.stateFolder = *state;
    }
    return places;
}

using WallClock = std::chrono::steady_clock;

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// Everything one run of the game owns, declared in the order it is made, so it is torn down in
// reverse: the engine (and every component) goes before the services its components use.
class GameRun {
public:
    explicit GameRun(Options options) : options_(std::move(options)) {}
    // `self` is this run: the frame loop keeps it while a platform that calls the frames itself
    // (a browser page) goes on after this returns.
    int Run(const std::shared_ptr<GameRun>& self);
    // Ends the process once the run's files are closed, leaving its window, GL context and sound
    // device to the system (see the definition); returns when the run must be torn down in full.
    void ExitLeavingTheDisplayToTheSystem(int exitCode);

private:
    engine::Result<void> StartPlatform();
    engine::Result<void> StartLocalServices();
    // The window the run asks for (none when headless without screenshots).
    engine::WindowSettings WantedWindow();
    engine::Result<void> StartPresentation();
    engine::Result<void> StartEngine();
    engine::PointerTarget& StartInputAndStages();
    engine::Result<void> StartTools(engine::PointerTarget& pointer);
    engine::Result<void> ConnectAds();
    engine::Result<void> RegisterEditor();
    engine::Result<void> ConnectStoreAndReachability();
    void ConnectServerMessages();
    void ConnectServicesPorts();
    // One frame of the run; false once the run should stop (nothing of that frame ran then). The
    // loading screen's frames come first.
    bool LoopFrame();
    // After the loading screen: the game's own frames are timed and paced from here.
    void StartPlaying();
    void LoopEnd();
    // Saves again what a failed save kept in memory; `wait` bounds how long a lock may keep it
    // from storage. The reason, when something is still not stored.
    std::optional<std::string> SaveHeldBackChanges(std::chrono::milliseconds wait);
    bool ShouldStop() const;
    int Finish();
    void Teardown();

    const Options options_;
    bool offscreenRendering_ = false;  // headless with screenshots: GL on an offscreen surface
    // The data folder of a headless run without --data-dir; it outlives everything that writes there.
    std::unique_ptr<engine::TemporaryFolder> scratch_;
    engine::TraceWriter trace_;
    // The game's settings, loaded by the platform from its layers.
    core::Settings settings_;
    std::unique_ptr<engine::PlatformServices> platform_;
    std::unique_ptr<tools::LocalServices> localServices_;
    std::optional<engine::InputScript> script_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::shared_ptr<engine::TextRasterizer> rasterizer_;
    std::shared_ptr<engine::SoundPlayer> soundPlayer_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HttpStage> http_;
    std::unique_ptr<TraceHooks> traceHooks_;
    std::unique_ptr<CoreServicesConnection> coreServices_;
    std::shared_ptr<services::LocalAppEvents> appEvents_;
    std::unique_ptr<UiPointerTarget> pointer_;
    // With --record-input: every pointer source goes through it on its way to the UI.
    std::unique_ptr<tools::balance_report::PointerRecorder> recorder_;
    std::unique_ptr<InputStage> input_;
    std::unique_ptr<engine::WorldStages> world_;
    std::unique_ptr<engine::CanvasRenderStage> canvas_;
    std::unique_ptr<PresentStage> present_;
    std::unique_ptr<LoadingScreen> loading_;
    std::optional<tools::autoplay::AutoplayContext> autoplayContext_;
    std::unique_ptr<services::AdvertisingConnection> ads_;
    std::unique_ptr<services::PurchasingConnection> purchasing_;
    std::unique_ptr<tools::autoplay::AutoplayBot> bot_;
    RunFigures figures_;
    int failureExitCode_ = FAILURE_EXIT_CODE;
    // The frame loop's own state, kept between its frames.
    WallClock::time_point loopStart_;
    std::optional<engine::FramePacer> pacer_;
    std::optional<WallClock::time_point> lastShown_;
    std::optional<WallClock::time_point> lastFrameStart_;
};

engine::Result<void> GameRun::StartPlatform() {
    // A headless run given no folder of its own (a test, a bot, a screenshot) keeps whatever it
    // writes (app events, editor maps, the local services' store) in a folder that goes with it,
    // never beside the player's saves or log.
    std::optional<std::filesystem::path> dataDir = options_.dataDir;
    if (options_.headless && !dataDir) {
        auto scratch = engine::TemporaryFolder::Create("velloway");
        if (!scratch) return engine::Error{"cannot start: " + scratch.error()};
        scratch_ = std::move(*scratch);
        dataDir = scratch_->Path();
    }
    if (options_.traceFile) {
        if (auto opened = trace_.Open(*options_.traceFile); !opened) return engine::Error{opened.error()};
    }
    engine::PlatformConfig config;
    config.headless = options_.headless;
    config.dataDir = dataDir;
    config.logFile = scratch_ == nullptr;
    config.terminalLevel = options_.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    config.assetsDir = options_.assetsDir;
    config.settingsFile = options_.settingsFile;
    // A headless run only keeps what it saves when it is given its own data folder, so tests and
    // bots never touch the player's saves.
    config.persistentPreferences = !options_.headless || options_.dataDir.has_value();
    config.loadSettings =
        [this](const engine::SettingsSources& sources) -> engine::Result<engine::PlatformSettings> {
        auto loaded = core::LoadSettings(sources);
        if (!loaded) return engine::Error{loaded.error()};
        settings_ = std::move(*loaded);
        return core::PlatformSettingsFrom(settings_);
    };
    auto platform = engine::CreatePlatformServices(config, trace_);
    if (!platform) return engine::Error{"cannot start: " + platform.error()};
    platform_ = std::move(*platform);

    if (options_.localServices) {
        if (auto started = StartLocalServices(); !started) return started;
    }
    if (auto tables = CheckDataTables(platform_->assetsFolder); !tables) {
        return engine::Error{"cannot start: " + tables.error()};
    }
    if (options_.inputFile) {
        auto script = engine::InputScript::Load(*options_.inputFile);
        if (!script) return engine::Error{script.error()};
        script_ = std::move(*script);
    }

    uint64_t seed = HEADLESS_DEFAULT_SEED;
    if (options_.seed) {
        seed = *options_.seed;
    } else if (!options_.headless) {
        seed = std::random_device{}();
    }
    engine::Random::Seed(seed);
    engine::Log::Info(TAG, "random seed " + std::to_string(seed));
    return {};
}

// The maker's servers in this process, on a free loopback port, and every service address of the
// settings pointed at them: the whole system on one machine.
engine::Result<void> GameRun::StartLocalServices() {
    tools::LocalServicesOptions host;
    host.dataDir = platform_->dataFolder / "local-services";
    host.printLine = [](std::string_view line) { engine::Log::Debug("services", line); };
    auto started = tools::StartLocalServices(host);
    if (!started) return engine::Error{"--local-services: " + started.error()};
    localServices_ = std::move(*started);
    tools::Services().localServices = localServices_.get();
    if (auto applied = core::ApplySettings(settings_, localServices_->GameSettings()); !applied) {
        return engine::Error{"--local-services: " + applied.error()};
    }
    const std::vector<std::string> secrets = settings_.SecretValues();
    trace_.SetSecrets(secrets);
    engine::Log::SetSecrets(secrets);
    engine::Log::Info(TAG, "local services on " + localServices_->Address() + ", requests kept in " +
                               localServices_->RequestFile().string());
    return {};
}

engine::WindowSettings GameRun::WantedWindow() {
    // Read before a headless screenshot run sets it below: the player's own choice of driver.
    static const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    offscreenRendering_ = options_.headless && !options_.screenshots.empty();
    // Screenshots of a headless run are drawn for real, on a surface no one sees.
    if (offscreenRendering_) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    engine::WindowSettings windowSettings;
    if (options_.window) {
        windowSettings.width = options_.window->width;
        windowSettings.height = options_.window->height;
        windowSettings.explicitSize = true;
    }
    windowSettings.headless = options_.headless && !offscreenRendering_;
    windowSettings.requireRealDisplay = !options_.headless && !driverChosen;
    return windowSettings;
}

engine::Result<void> GameRun::StartPresentation() {
    // fontconfig's search needs no window: it runs while the window and GL start.
    std::future<engine::FontFiles> fontFiles = engine::StartInBackground(engine::FindFontFiles);
    auto window = engine::Window::Create(WantedWindow());
    if (!window)
        return engine::Error{window.error() + (options_.headless ? "" : " (--headless runs without one)")};
    window_ = std::move(*window);

    if (window_->HasGlContext()) {
        const std::string gpu = CurrentGlRendererName();
        engine::GlRendererSettings rendererSettings;
        rendererSettings.msaaSamples = IsSoftwareRenderer(gpu) ? 0 : 4;
        // The world is drawn at every pixel unless pinned smaller. Even on llvmpipe that is the
        // quicker frame now that a frame draws straight into the window: a smaller world costs a
        // second rasterizer round (draw, wait, stretch), more than the pixels it saves.
        rendererSettings.worldResolution = options_.worldResolution.value_or(1.0f);
        rendererSettings.drawIntoWindow = !offscreenRendering_;
        rendererSettings.bookPipelineStates = options_.stats || options_.pipelineStatesOut.has_value();
        auto renderer = engine::CreateGlRenderer(rendererSettings);
        if (!renderer) return engine::Error{renderer.error()};
        renderer_ = std::move(*renderer);
        engine::Log::Debug(TAG, "rendering with " + gpu);
        if (!options_.headless) {
            loading_ = std::make_unique<LoadingScreen>(*window_, *renderer_);
            loading_->ShowFirstFrame();
            constexpr const char* STATES_FILE = "render/pipeline_states.txt";
            if (auto read = loading_->ReadStates(platform_->assetsFolder / STATES_FILE); !read)
                return engine::Error{read.error()};
        }
    } else {
        renderer_ = std::make_unique<engine::NullRenderer>();
    }
    auto rasterizer = engine::TtfTextRasterizer::Create(fontFiles.get());
    rasterizer->SetMissingFontReport(
        [](std::string_view message) { engine::Log::Warning("fonts", message); });
    rasterizer_ = std::move(rasterizer);

    auto audioLog = [](std::string_view message) { engine::Log::Warning("audio", message); };
    // The library's own complaints (no card, an unknown device) go to the log file; the terminal
    // hears only whether there is sound.
    if (!options_.headless) {
        engine::RouteAlsaMessages([](std::string_view message) { engine::Log::Info("alsa", message); });
    }
    if (options_.headless) {
        soundPlayer_ =
            std::make_shared<engine::HeadlessSoundPlayer>(engine::SoundBank::NamesOnly(), audioLog);
    } else if (auto player = engine::SdlSoundPlayer::OpenSynthesisingInBackground(audioLog); player) {
        soundPlayer_ = std::move(*player);
    } else {
        // No audio device is no reason not to play.
        engine::Log::Warning("audio", player.error() + "; playing without sound");
        soundPlayer_ = std::make_shared<engine::HeadlessSoundPlayer>(engine::SoundBank::Shared(), audioLog);
    }
    return {};
}

// The local mobile-ads layer with its full-screen test ads and banner strip; the result screen's
// revive and bonus videos go through the same ad manager.
engine::Result<void> GameRun::ConnectAds() {
    services::AdvertisingOptions ads;
    ads.protectedStore = platform_->protectedPreferences.get();
    ads.trace = &trace_;
    ads.headless = options_.headless;
    // The developer panel fills the screen as the game scene does: a banner that shows itself in
    // the other scenes would lie over it (the panel starts the game manager, and with it the ads,
    // at its first Level + or -).
    ads.isGameScene = [engine = engine_.get()] {
        return engine->Scenes().Find("Game") != nullptr ||
               engine->Scenes().Find(tools::SERVICES_SCENE) != nullptr;
    };
    ads.hooks.showLoading = [] { core::UIManager::Instance()->ShowLoading(); };
    ads.hooks.hideLoading = [] { core::UIManager::Instance()->HideLoading(); };
    auto connected = services::ConnectAdvertising(*engine_, settings_, std::move(ads));
    if (!connected) return engine::Error{"cannot start the ads: " + connected.error()};
    ads_ = std::move(*connected);
    services::Services().adNetworkSetup = ads_->ManagerSetup();
    level::Services().showRewardAVIAd = [](level::LevelServices::CloseHandler closeHandler) {
        services::AdNetworkManager::Instance()->ShowRewardAVIAd(std::move(closeHandler));
    };
    return {};
}

// The local store with its purchase sheet (the purchase manager starts it at once), and the
// reachability monitor that restarts a store that failed to start once the network is verified.
engine::Result<void> GameRun::ConnectStoreAndReachability() {
    services::PurchasingOptions purchasing;
    purchasing.trace = &trace_;
    purchasing.platform = platform_->device->PlatformName();
    auto connected = services::ConnectPurchasing(*engine_, settings_, std::move(purchasing));
    if (!connected) return engine::Error{"cannot start the store: " + connected.error()};
    purchasing_ = std::move(*connected);
    services::Services().storeSetup = purchasing_->ManagerSetup();
    services::ConnectReachability(*engine_, settings_);
    // Server commands are dropped while the monitor reports offline. Both enumerations are the
    // verifier's states in its own order.
    static_assert(static_cast<int>(services::reachability::Status::Offline) ==
                  static_cast<int>(services::NetworkReachability::Offline));
    static_assert(static_cast<int>(services::reachability::Status::NetVerified) ==
                  static_cast<int>(services::NetworkReachability::Verified));
    return {};
}

// The services layer's ports: the settings' log address and cipher keys, the reachability
// monitor and the platform's name here, the managers' setups where their connections are made.
void GameRun::ConnectServicesPorts() {
    services::ServicesPorts& ports = services::Services();
    ports.logServerUrl = services::GameServerLogManager::UrlForHost(settings_.logServerUrl);
    ports.dataEncryptionKey = settings_.dataEncryptionKey;
    ports.serverProtocolKey = settings_.serverProtocolKey;
    ports.reachability = [] {
        const services::IRVManager* monitor = services::IRVManager::Existing();
        const auto status =
            monitor ? monitor->CurrentNetStatus() : services::reachability::Status::PendingVerification;
        return static_cast<services::NetworkReachability>(static_cast<int>(status));
    };
    ports.appEventPlatform = services::AppEventPlatform{platform_->device->PlatformName()};
}

// The launch log (on an object that lasts the whole run) and the app-event webhook. Both send
// nothing while their address is empty.
void GameRun::ConnectServerMessages() {
    engine_->Scenes()
        .KeepAlive()
        .CreateObject("GameServerLogManager")
        .AddComponent<services::GameServerLogManager>();
    services::ConnectAppEventWebhook(settings_.jandiWebhookUrl, core::PlayerDataManager::GetDeviceID());
}

engine::Result<void> GameRun::StartEngine() {
    engine::EngineSettings settings;
    settings.headless = options_.headless;
    settings.headlessFrameTime = HEADLESS_FRAME_TIME;
    engine_ = std::make_unique<engine::Engine>(settings);
    engine_->SetLogHandler(
        [](std::string_view subsystem, std::string_view message) { engine::Log::Error(subsystem, message); });
    engine_->SetTargetFrameRate(GAME_FRAME_RATE);
    // Answers arrive first thing in a frame, before anything of the frame runs.
    http_ = std::make_unique<engine::HttpStage>(*platform_->http);
    http_->SetAnswersNextFrame(options_.headless);
    engine_->AddStage(*http_);
    engine_->SetHttpClient(platform_->http.get());

    ConnectServicesPorts();
    traceHooks_ = std::make_unique<TraceHooks>(*engine_, trace_, *soundPlayer_);
    coreServices_ = std::make_unique<CoreServicesConnection>(*engine_, *platform_, settings_, soundPlayer_,
                                                             options_.headless);
    // The local app-event layer: a JSON-lines file in the data folder and "app_event" trace lines,
    // from the moment the game manager starts it.
    appEvents_ =
        std::make_shared<services::LocalAppEvents>(platform_->dataFolder, traceHooks_->ServicesSink());
    services::AppEventsConnection::Connect(appEvents_);
    core::Services().initAppEvents = [events = appEvents_] { events->Init(); };
    if (auto connected = ConnectAds(); !connected) return connected;
    if (auto connected = ConnectStoreAndReachability(); !connected) return connected;
    if (options_.startLevel) {
        if (auto saved = SetSavedLevel(*options_.startLevel); !saved) {
            return engine::Error{"--start-level: " + saved.error()};
        }
    }

    RegisterGameContent(*engine_);
    if (auto editor = RegisterEditor(); !editor) return editor;
    ConnectServerMessages();
    const std::string firstScene = FirstSceneToLoad(*engine_, options_.scene.value_or(""));
    if (!firstScene.empty() && !engine_->Scenes().IsRegistered(firstScene)) {
        failureExitCode_ = USAGE_EXIT_CODE;
        return engine::Error{"there is no scene \"" + firstScene + "\" (try --scene " + DEMO_SCENE + ")"};
    }

    engine::PointerTarget& pointer = StartInputAndStages();
    if (auto started = StartTools(pointer); !started) return started;

    if (firstScene == FIRST_SCENE) {
        // Created before the first scene and kept across loads: it asks before the first level.
        services::StartAgeGate(*engine_, settings_,
                               [device = platform_->device.get()] { return device->Language(); });
    }
    // Pictures are kept between runs only where the saves are.
    services::StartPromotion(
        *engine_, settings_,
        options_.headless && !options_.dataDir ? std::filesystem::path() : platform_->dataFolder);
    if (!firstScene.empty()) engine_->Scenes().Load(firstScene, engine::LoadMode::Immediate);
    return {};
}

// The pointer's way from the window to the UI (through the input recorder with --record-input)
// and the frame's stages after the input: the world, the canvas and the picture shown. Returns the
// pointer target the bot presses.
engine::PointerTarget& GameRun::StartInputAndStages() {
    pointer_ = std::make_unique<UiPointerTarget>(*engine_);
    pointer_->Input().SetPlatformShowsKeyboard(window_->ShowsScreenKeyboard());
    engine::PointerTarget* pointer = pointer_.get();
    if (options_.recordInput) {
        recorder_ = std::make_unique<tools::balance_report::PointerRecorder>(
            *pointer_, [engine = engine_.get()] { return engine->RunningTime(); },
            [this](glm::vec2 screen) {
                // The canvas scaler's mapping is a plain scale.
                const glm::vec2 scale = input_->CanvasToScreen({1.0f, 1.0f});
                return screen / scale;
            });
        pointer = recorder_.get();
    }
    input_ = std::make_unique<InputStage>(*window_, *pointer, platform_->quit);
    if (script_) input_->SetScript(std::move(*script_));
    engine_->AddStage(*input_);
    engine_->AddStage(*coreServices_);
    world_ = engine::InstallWorldStages(*engine_, renderer_.get());
    // Nobody sees a headless frame: unless its statistics are asked for, only the UI is laid out.
    if (renderer_->IsHeadless() && !options_.stats) world_->Render().SetDescribesHeadlessFrames(false);
    canvas_ = engine::InstallCanvasStage(*engine_, world_->Render(),
                                         std::make_shared<engine::TextCache>(rasterizer_));
    input_->SetScreenSizeListener(
        [world = world_.get(), pointer = pointer_.get(), renderer = renderer_.get()](
            glm::ivec2 window, const engine::PortraitArea& area) {
            world->Render().SetViewportSize(area.size);
            pointer->Input().SetScreenSize(glm::vec2(area.size));
            renderer->SetWindowArea(window, area.offset);
        });
    if (!options_.headless) CreatePausedSign(*engine_);
    present_ = std::make_unique<PresentStage>(*window_, *renderer_, options_.screenshots);
    engine_->AddStage(*present_);
    return *pointer;
}

// The developer tools that ride along a run: the bot (--autoplay) and the level recorder
// (--record-level), which the track tells what it lays.
engine::Result<void> GameRun::StartTools(engine::PointerTarget& pointer) {
    if (options_.autoplay) {
        autoplayContext_.emplace(tools::autoplay::AutoplayContext{
            *engine_,
            tools::autoplay::AutoplaySettings{options_.autoplayRevive, options_.autoplayShop,
                                              options_.levels},
            pointer, [input = input_.get()](glm::vec2 units) { return input->CanvasToScreen(units); }});
        bot_ = tools::autoplay::AutoplayHooks::Start(*autoplayContext_);
        if (!bot_) return engine::Error{"--autoplay: this build has no autoplay bot yet"};
        input_->SetBot(bot_.get());
    }

    if (options_.recordLevel) {
        track::Services().layingObserver =
            tools::balance_report::InstallLevelRecorder(*engine_, *options_.recordLevel).LayingObserver();
    }
    return {};
}

// The obstacle-map editor scene, with where it saves and the map it opens.
engine::Result<void> GameRun::RegisterEditor() {
    tools::EditorSettings editor;
    editor.outputFolder = options_.editorOut.value_or(platform_->dataFolder / "obstacle-maps");
    if (options_.editorLoad) {
        auto map = tools::MapToOpen(platform_->assetsFolder, *options_.editorLoad);
        if (!map) return engine::Error{map.error()};
        editor.openedMap = std::move(*map);
        editor.openedMapNumber = *options_.editorLoad;
    }
    tools::RegisterEditorScene(engine_->Scenes(), std::move(editor));
    return {};
}

std::optional<std::string> GameRun::SaveHeldBackChanges(std::chrono::milliseconds wait) {
    const WallClock::time_point until = WallClock::now() + wait;
    for (;;) {
        std::optional<std::string> unsaved;
        for (engine::PreferenceStore* store :
             {platform_->preferences.get(), platform_->protectedPreferences.get()}) {
            if (store == nullptr || !store->UnsavedChanges()) continue;
            if (auto saved = store->Save(); !saved) unsaved = saved.error();
        }
        if (!unsaved || WallClock::now() >= until) return unsaved;
        std::this_thread::sleep_for(FINAL_SAVE_RETRY);
    }
}

bool GameRun::ShouldStop() const {
    if (platform_->quit.IsRequested() || engine_->QuitRequested()) return true;
    if (options_.quitAfter && engine_->RunningTime() + 1e-9 >= *options_.quitAfter) return true;
    return bot_ != nullptr && bot_->Finished();
}

void GameRun::StartPlaying() {
    if (loading_) figures_.loading = loading_->Figures();
    loopStart_ = WallClock::now();
    pacer_.emplace(engine_->TargetFrameRate());
}

bool GameRun::LoopFrame() {
    if (ShouldStop()) return false;
    if (loading_ && loading_->Warming()) {
        loading_->WarmOneFrame();
        if (!loading_->Warming()) StartPlaying();
        return true;
    }
    double elapsed = HEADLESS_FRAME_TIME;
    if (!options_.headless) {
        const bool minimised = window_->IsMinimised();
        engine_->SetRenderingSuspended(minimised);
        if (engine::FrameLoopIsPaced(options_.headless)) {
            // The platform calls each frame when the display wants one: the step is the time
            // since the last, and there is nothing to wait for.
            const WallClock::time_point now = WallClock::now();
            elapsed = lastFrameStart_ ? std::chrono::duration<double>(now - *lastFrameStart_).count()
                                      : 1.0 / engine_->TargetFrameRate();
            lastFrameStart_ = now;
        } else {
            // Minimised or hidden: draw nothing and sleep until the window has news, as a phone
            // app in the background would; the bound keeps a quit request from waiting long.
            // Paused behind another window: the frozen frame (with its sign) is drawn again only
            // when the window system asks, not fifty times a second.
            const bool frozen = !minimised && window_->IsPaused() && engine_->IsApplicationPaused() &&
                                !window_->TakeRedrawRequest();
            engine_->SetRenderingSuspended(minimised || frozen);
            if (minimised || frozen) window_->WaitForEvents(MINIMISED_WAIT_SECONDS);
            pacer_->SetTargetFrameRate(engine_->TargetFrameRate());
            elapsed = pacer_->WaitForNextFrame();
        }
    }
    const WallClock::time_point frameStart = WallClock::now();
    const uint64_t loadsBefore = engine_->Scenes().LoadsCompleted();
    if (options_.headless) {
        engine_->Frame();
    } else {
        engine_->Frame(elapsed);
    }
    if (engine_->FrameCount() % HELD_BACK_SAVE_FRAMES == 0) (void)SaveHeldBackChanges({});
    // Frame times are kept only for --stats, their one reader: a long bot run would
    // otherwise grow two lists by a number every frame.
    const engine::FrameStats& stats = renderer_->Stats();
    const bool held = renderer_->LastFrameHeld();
    if (options_.stats) {
        const double frameMilliseconds = SecondsSince(frameStart) * 1000.0;
        figures_.frameTimes.Add(frameMilliseconds);
        const bool builtAScene = engine_->Scenes().LoadsCompleted() != loadsBefore;
        (builtAScene ? figures_.loadFrameTimes : figures_.steadyFrameTimes).Add(frameMilliseconds);
        const bool builtShaders = held || stats.firstDraws > 0;
        (builtShaders ? figures_.shaderBuildFrameTimes : figures_.shaderFreeFrameTimes)
            .Add(frameMilliseconds);
    }
    if (held) ++figures_.heldFrames;
    if (options_.stats && !held) {
        const WallClock::time_point now = WallClock::now();
        if (lastShown_) {
            figures_.longestWaitForAFrame =
                std::max(figures_.longestWaitForAFrame,
                         std::chrono::duration<double, std::milli>(now - *lastShown_).count());
        }
        lastShown_ = now;
    }
    figures_.pipelineStatesAfterLoading += stats.newPipelineStates;
    figures_.textureUploadsAfterLoading += stats.textureUploads;
    if (!figures_.firstFrameCounted && !held && stats.meshDrawCalls > 0) {
        figures_.textureUploadsInFirstFrame = stats.textureUploads;
        figures_.firstFrameCounted = true;
    }
    figures_.peakDrawCalls = std::max(figures_.peakDrawCalls, stats.drawCalls);
    figures_.peakTriangles = std::max(figures_.peakTriangles, stats.triangles);
    return true;
}

void GameRun::LoopEnd() {
    // A run stopped on its loading screen played no frame of the game.
    if (!pacer_) StartPlaying();
    if (platform_->quit.IsRequested()) engine::Log::Info(TAG, "quitting: " + platform_->quit.Reason());
    // Messages already on their way (a launch log, say) get a moment to arrive, a short one: a
    // player who quits is not kept waiting by a server that does not answer. Nothing is kept for
    // the next launch: every message of the game is fire-and-forget, the purchase record too
    // (the store has already been told the purchase is complete).
    if (platform_->http->PendingCount() != 0 && !platform_->http->Drain(QUIT_REQUEST_WAIT)) {
        engine::Log::Warning(TAG, "quitting with " + std::to_string(platform_->http->PendingCount()) +
                                      " requests still in flight");
    }
    engine_->NotifyApplicationQuit();

    figures_.wallSeconds = SecondsSince(loopStart_);
    figures_.gameSeconds = engine_->Time();
    figures_.frames = engine_->FrameCount();
    figures_.physicsSteps = engine_->PhysicsStepCount();
    figures_.lastFrame = renderer_->Stats();
}

int GameRun::Finish() {
    int exitCode = 0;
    if (core::GameManager* manager = core::GameManager::Existing();
        manager != nullptr && manager->StartupError()) {
        exitCode = Fail("cannot start: " + *manager->StartupError());
    }
    if (const auto failure = engine_->RunFailure()) exitCode = Fail(*failure);
    for (const std::string& problem : present_->Problems()) exitCode = Fail(problem);
    if (options_.pipelineStatesOut) {
        if (auto written = WritePipelineStates(*renderer_, *options_.pipelineStatesOut); !written)
            exitCode = Fail(written.error());
    }
    if (options_.stats) PrintStats(std::cout, figures_);
    if (options_.report) PrintReport(std::cout, figures_, bot_.get());
    std::cout.flush();
    if (recorder_) {
        if (auto saved = tools::balance_report::SaveInputScript(recorder_->Recorded(), *options_.recordInput);
            !saved)
            exitCode = Fail(saved.error());
    }

    Teardown();
    // The quit saved everything once more; what a lock or a full disk still holds back is waited
    // for a little, and a run that ends with progress it could not store says so.
    if (const auto unsaved = SaveHeldBackChanges(FINAL_SAVE_WAIT)) {
        exitCode = Fail("progress of this run is not saved: " + *unsaved);
    }
    // Teardown still writes trace lines; only after it is the file complete, or known not to be.
    trace_.Close();
    if (const auto failure = trace_.WriteFailure()) exitCode = Fail(*failure);
    return exitCode;
}

void GameRun::Teardown() {
    // The bot first, then the trace hooks (they hold the engine's listeners) and the stages, then
    // every component with the engine, then the core services the components used.
    if (input_) input_->SetBot(nullptr);
    bot_.reset();
    services::AppEventsConnection::Reset();
    services::DisconnectAppEventWebhook();
    appEvents_.reset();
    traceHooks_.reset();
    // The canvas stage goes before the world's stages it is connected to, and both before the engine.
    canvas_.reset();
    world_.reset();
    recorder_.reset();
    pointer_.reset();
    if (engine_) engine_->SetHttpClient(nullptr);
    http_.reset();
    engine_.reset();
    // The ads screen and manager went with the engine; the connection unhooks core's ad calls.
    level::Services().showRewardAVIAd = nullptr;
    services::Services().adNetworkSetup.reset();
    ads_.reset();
    services::Services().storeSetup.reset();
    purchasing_.reset();
    tools::Services() = tools::ToolsPorts{};
    track::ResetServices();
    coreServices_.reset();
    services::ResetServices();
    // The local host waits up to its keep-alive time (5 s) for each connection left open to it
    // before it stops; the client closes them all as it goes.
    if (localServices_ && platform_) platform_->http.reset();
    localServices_.reset();
}

int GameRun::Run(const std::shared_ptr<GameRun>& self) {
    // Nothing is opened before every output is known to be safe to write.
    if (!OutputFiles(options_).empty() || options_.editorOut || options_.outDir) {
        auto places = KeptPlacesOf(options_);
        if (!places) return Fail("cannot start: " + places.error());
        if (auto target = CheckOutputTargets(options_, *places); !target) {
            Fail(target.error());
            return USAGE_EXIT_CODE;
        }
    }
    // A headless run with no screenshot and no statistics shows nothing: its code-made pictures
    // get their sizes but no pixels.
    const bool shown = !options_.headless || !options_.screenshots.empty() || options_.stats;
    engine::SetPictureUse(shown ? engine::PictureUse::Shown : engine::PictureUse::SizesOnly);
    // The code-drawn icons need no window: they are drawn while the window and GL start.
    engine::UiSprites::PrepareInBackground();
    // The GL driver loads on a worker while the platform starts: most of what opening a window costs.
    engine::CatchTerminationSignals();
    // Before the platform starts, so a game with no display to show it exits touching no save.
    if (auto opening = engine::Window::StartOpening(WantedWindow()); !opening) return Fail(opening.error());
    if (auto started = StartPlatform(); !started) {
        Fail(started.error());
        return failureExitCode_;
    }
    if (auto started = StartPresentation(); !started) return Fail(started.error());
    if (auto started = StartEngine(); !started) {
        Teardown();
        Fail(started.error());
        return failureExitCode_;
    }
    if (loading_) {
        // Every texture made by now (the level's, the shop's, the icons, the skins'): none waits
        // for the frame that first draws it.
        renderer_->SetTexturesToUpload(engine::Texture::Alive());
    }
    if (!loading_ || !loading_->Warming()) StartPlaying();
    int exitCode = 0;
    // On the desktop the loop returns when the run is over; in a browser page it returns at once
    // and the page calls the frames, the loop keeping this run until they end.
    engine::RunFrameLoop(
        options_.headless, [self] { return self->LoopFrame(); },
        [self, &exitCode, paced = engine::FrameLoopIsPaced(options_.headless)] {
            self->LoopEnd();
            const int finished = self->Finish();
            // A paced loop's caller has long returned.
            if (!paced) exitCode = finished;
        });
    return exitCode;
}

// Builds with the leak check tear everything down, so that every allocation is accounted for.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LEAK_CHECKED_BUILD = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool LEAK_CHECKED_BUILD = true;
#else
constexpr bool LEAK_CHECKED_BUILD = false;
#endif
#else
constexpr bool LEAK_CHECKED_BUILD = false;
#endif

// Closing a window's run costs about 40 ms that nobody sees: SDL's audio thread plays two more
// buffers before the sound device closes, then the GL context, the window and every library's
// exit handlers go, all of it memory and handles the system takes back at exit anyway. Once the
// run is over and its trace closed, only the files are closed here (the saves' databases, the
// log) and the process ends. A headless run, which has none of these, and a run with local
// services, whose host keeps a database of its own, are torn down in full.
void GameRun::ExitLeavingTheDisplayToTheSystem(int exitCode) {
    if (LEAK_CHECKED_BUILD || options_.headless || localServices_ != nullptr) return;
    // A run whose frames the platform calls (a browser page) is not over when Run returns.
    if (engine::FrameLoopIsPaced(options_.headless)) return;
    // Nothing more is heard: the mixer's thread keeps running until the process ends.
    if (soundPlayer_) soundPlayer_->StopAllEffects();
    platform_.reset();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int CheckLevels(const Options& options) {
    const std::filesystem::path assets =
        options.assetsDir ? *options.assetsDir : engine::DefaultAssetsFolder();
    tools::LevelCheckOptions check;
    if (options.checkLevelRange) {
        check.first = options.checkLevelRange->first;
        check.last = options.checkLevelRange->last;
    }
    check.seed = options.seed.value_or(check.seed);
    try {
        return tools::RunLevelCheck(assets, check, std::cout);
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        return Fail("--check-levels ran out of memory reading the level tables");
    } catch (const std::exception& failure) {
        std::cout.flush();
        return Fail(std::string("--check-levels failed: ") + failure.what());
    }
}

// The report starts this same program for every game it plays.
std::filesystem::path OwnExecutable(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self;
    return std::filesystem::absolute(argv0, error);
}

int BalanceReport(const Options& options, const char* argv0) {
    tools::balance_report::BalanceReportOptions report;
    report.first = options.balanceReport->first;
    report.last = options.balanceReport->last;
    report.seeds = options.seeds.value_or(report.seeds);
    report.outDir = options.outDir.value_or(report.outDir);
    report.assets = options.assetsDir ? *options.assetsDir : engine::DefaultAssetsFolder();
    if (!options.assetsDir) report.assetsName = "shipped";
    report.compareAssets = options.compareAssets;
    report.failEvery = options.failEvery.value_or(report.failEvery);
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    report.jobs = options.jobs.value_or(std::min(cores, report.jobs));
    report.executable = OwnExecutable(argv0);
    return tools::balance_report::RunBalanceReport(report, std::cout, std::cerr);
}

}  // namespace

int RunGame(int argc, const char* const* argv) {
    auto options = ParseCommandLine(argc, argv);
    if (!options) {
        std::cerr << "velloway: " << options.error() << "\nTry 'velloway --help' for the options.\n";
        return USAGE_EXIT_CODE;
    }
    if (options->help) {
        std::cout << HelpText();
        return 0;
    }
    if (options->version) {
        std::cout << VersionText() << "\n";
        return 0;
    }
    if (options->checkLevels) return CheckLevels(*options);
    if (options->balanceReport) {
        if (options->outDir) {
            auto places = KeptPlacesOf(*options);
            if (!places) return Fail("cannot start: " + places.error());
            if (auto target = CheckOutputTargets(*options, *places); !target) {
                Fail(target.error());
                return USAGE_EXIT_CODE;
            }
        }
        return BalanceReport(*options, argc > 0 ? argv[0] : "velloway");
    }
    if (options->gatherMaps) {
        const std::filesystem::path assets =
            options->assetsDir ? *options->assetsDir : engine::DefaultAssetsFolder();
        if (auto places = KeptPlacesOf(*options); places) {
            if (auto target = CheckPrintedTableTarget(STDOUT_FILENO, *places, *options->gatherMaps);
                !target) {
                std::cerr << "velloway: " << target.error() << "\n";
                return USAGE_EXIT_CODE;
            }
        }
        return tools::RunGatherMaps(assets, *options->gatherMaps, std::cout, std::cerr);
    }
    const auto run = std::make_shared<GameRun>(std::move(*options));
    const int exitCode = run->Run(run);
    run->ExitLeavingTheDisplayToTheSystem(exitCode);
    return exitCode;
}

}  // namespace app
