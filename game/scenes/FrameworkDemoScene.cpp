/*
 * Builds the linked screens of a demo for the minigame framework: a start screen that sets up the
 * services, a main menu, a gameplay page, and a map band laid on top. The registration function at
 * the end gives the registry one builder per scene name, and a builder runs when its scene is
 * built. The start scene has to come first, because it registers the cup template and creates the
 * loading screen and the scene loader that the later scenes rely on. Small components fill the
 * labels and serve the pooled objects, and button clicks reach them through handles tested before
 * use. Several managers are made on a switched-off object, filled in, and only then switched on,
 * so that they wake with their fields set.
 */
#include "game/scenes/FrameworkDemoScene.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/minigames/framework/AntiSpamClick.h"
#include "game/minigames/framework/BackgroundPopup.h"
#include "game/minigames/framework/CanvasSortingLayer.h"
#include "game/minigames/framework/CoroutineHandler.h"
#include "game/minigames/framework/HashLib.h"
#include "game/minigames/framework/MusicManager.h"
#include "game/minigames/framework/PoolManager.h"
#include "game/minigames/framework/PopupCaller.h"
#include "game/minigames/framework/PopupManager.h"
#include "game/minigames/framework/PrefabResources.h"
#include "game/minigames/framework/RotateAround.h"
#include "game/minigames/framework/RuntimeStorageData.h"
#include "game/minigames/framework/SceneFlow.h"
#include "game/minigames/framework/SceneInvocation.h"
#include "game/minigames/framework/SoundManager.h"
#include "game/minigames/framework/StaticVariable.h"
#include "game/scenes/UiParts.h"

namespace scenes {
namespace {

using namespace engine;
using namespace engine::ui;
using framework::PoolName;
using framework::PopupType;

// The path joins two places: the start scene registers the cup template under it, and the gameplay
// scene's pool asks for it. Both must use this same constant.
constexpr const char* CUP_PREFAB = "Prefabs/Step01/Cup";
// The lifetime bounds how many cups are out at once. With one tap accepted per half second, taps
// at 0, 0.5 and 1.0 s find no cup back yet, so steady tapping settles at about three or four cups,
// which are then reused.
constexpr double CUP_LIFE_SECONDS = 1.5;
constexpr double SAUCER_LIFE_SECONDS = 1.5;

// A full-screen canvas with a page background and a vertical stack below a title.
GameObject& MakeScreen(Scene& scene, const std::string& name, const std::string& title,
                       const std::string& subtitle) {
    // The root carries only the canvas, and everything visible hangs under the page. The page is
    // what the caller gets back, so whatever it adds there joins the vertical stack below the
    // title and subtitle.
    GameObject& root = scene.CreateObject(name);
    CreateCanvas(root);
    GameObject& page = MakeElement(root, "Page");
    page.GetComponent<RectTransform>()->Stretch();
    page.AddComponent<Panel>().color = colors::PAGE;
    auto& layout = page.AddComponent<VerticalLayoutGroup>();
    layout.padding = {28, 28, 48, 28};
    layout.spacing = 16;
    // Rows, cards and buttons added to the page are widened to fill it, so callers need not give
    // them a width.
    layout.childForceExpandWidth = true;
    Text& heading = MakeLabel(page, "Title", title, 34, colors::TEXT, FontStyle::Bold);
    heading.settings.horizontal = HorizontalAlign::Center;
    Text& sub = MakeLabel(page, "Subtitle", subtitle, 20, colors::MUTED);
    sub.settings.horizontal = HorizontalAlign::Center;
    return page;
}

// The colour is written as rich-text tags inside the string, green for on and red for off, so
// several states can be joined into one label and still be coloured separately.
std::string OnOff(bool on) {
    return on ? "<color=#2f9e5b>on</color>" : "<color=#c8463c>off</color>";
}

// Shows the settings record and its file.
class SettingsCard : public Component {
public:
    // Both handles are set by the scene builder right after the component is added. A card with
    // only one of them set still fills that one, since each is tested on its own.
    Handle<Text> recordText;
    Handle<Text> fileText;

protected:
    // Runs once, after the builder has set the handles. The card is therefore a snapshot: a
    // setting changed later does not show until the scene is built again.
    void Start() override {
        if (Text* record = recordText.Get()) {
            // The record can be empty when no settings have been loaded, so it is tested before
            // its fields are read, and the card then says so in red.
            const auto& sound = framework::RuntimeStorageData::Sound;
            record->SetText(sound ? "Sound " + OnOff(sound->isSound) + "   Music " +
                                        OnOff(sound->isMusic) + "   Vibrate " +
                                        OnOff(sound->isVibrate)
                                  : std::string("<color=#c8463c>No settings record</color>"));
        }
        if (Text* file = fileText.Get()) {
            // The phrase is tested before the hashed file name is asked for, because the start
            // scene carries on without one when it cannot be read from the environment.
            file->SetText(framework::HashLib::HasKeyPhrase()
                              ? "File " + framework::HashLib::GetHashStringAndDeviceID(
                                              framework::StaticVariable::DATA_SOUND)
                              : std::string("No key phrase"));
        }
    }
};

// Spawns pooled cups into a tray and hands each back to its pool a moment later.
class CupSpawner : public Component {
public:
    // The pool, the tray and the label belong to other objects in the scene. The spawner only
    // refers to them, and does nothing while one it needs is missing.
    Handle<framework::PoolManager> pools;
    Handle<GameObject> tray;
    Handle<Text> status;
    // Counts the cups handed out, reused ones included, and also supplies the number printed on
    // each cup.
    int spawned = 0;
    // Counts the cups that had to be created because none was waiting. It stays below the served
    // count as soon as one cup has been reused.
    int made = 0;

    // Takes a cup from the pool, numbers it and books its return. The first tap finds 0 waiting
    // and gives served 1, made 1; a tap half a second later gives 2 and 2; a tap after both cups
    // are back finds 2 waiting and gives 3 and 2.
    void Spawn() {
        framework::PoolManager* manager = pools.Get();
        if (manager == nullptr) {
            return;
        }
        // The queue length must be read before the pop, because taking a waiting cup shortens the
        // queue. Read afterwards, a reused last cup would look the same as a new one.
        const std::size_t waitingBefore = manager->pools[PoolName::STEP_01_CUP].size();
        GameObject* cup = manager->PopPool(PoolName::STEP_01_CUP, tray.Get(), {}, {});
        // A failed pop leaves both counters as they were, so the status line counts only cups that
        // were really served.
        if (cup == nullptr) {
            return;
        }
        ++spawned;
        if (waitingBefore == 0) {
            ++made;
        }
        // A reused cup still shows its old number, so the label is written on each serving and not
        // just when the cup is made.
        if (auto* text = cup->GetComponentInChildren<Text>(true)) {
            text->SetText("Cup #" + std::to_string(spawned));
        }
        // The pool name here must match the one used for the pop, or the cup would end up in
        // another queue and this one would go on making new cups.
        manager->RemoveObjectAfter(cup, PoolName::STEP_01_CUP, CUP_LIFE_SECONDS);
    }

protected:
    // Rewritten each frame because cups go back on a timer without telling the spawner, so the
    // waiting count can change with no tap.
    void Update() override {
        framework::PoolManager* manager = pools.Get();
        Text* label = status.Get();
        if (manager == nullptr || label == nullptr) {
            return;
        }
        label->SetText("Cups served " + std::to_string(spawned) + ", made " + std::to_string(made) +
                       ", waiting in the pool " +
                       std::to_string(manager->pools[PoolName::STEP_01_CUP].size()));
    }
};

// The template of the saucers, pooled by template rather than by name.
const framework::Prefab& SaucerPrefab() {
    // There must be exactly one of these objects: the pool files its saucers under the address of
    // the template, and the spawner looks them up by that same address. A copy would have a
    // different address and so an empty list. The static local is built on first use and keeps its
    // address until the program ends.
    static const framework::Prefab saucer{
        "Saucer", [](GameObject& dish) {
            dish.AddComponent<RectTransform>();
            // The tray is a row that lays out its children, so the saucer states the width it
            // would like instead of setting its own size.
            dish.AddComponent<LayoutElement>().preferredWidth = 120;
            auto& body = dish.AddComponent<Image>();
            body.sprite = {"ui", "pill"};
            body.color = Color::Hex(0x4f7a9e);
            Text& label = MakeLabel(dish, "Label", "Saucer", 16, colors::TEXT, FontStyle::Bold);
            label.settings.horizontal = HorizontalAlign::Center;
            label.rect().Stretch();
        }};
    return saucer;
}

// Serves saucers from the pool by template (the first switched-off saucer, else a new one) into
// a tray, and switches each off again a moment later through a delayed call.
class SaucerSpawner : public Component {
public:
    Handle<framework::PoolByID> pools;
    Handle<GameObject> tray;
    Handle<Text> status;
    // Counts servings, not saucers, and gives the number on the label. The number of saucers in
    // existence is counted from the pool in Update.
    int served = 0;

    // Gets a saucer from the pool, puts it in the tray, numbers it and schedules its switching
    // off. Nothing is taken from the pool unless both the pool and the tray are there, so no
    // saucer is left without a parent.
    void Spawn() {
        framework::PoolByID* pool = pools.Get();
        GameObject* parent = tray.Get();
        if (pool == nullptr || parent == nullptr) {
            return;
        }
        GameObject& dish = pool->GetPrefab(SaucerPrefab());
        // A reused saucer is normally in the tray already and is left alone. Only one that hangs
        // elsewhere, such as one just made, is moved.
        if (dish.transform().parent() != &parent->transform()) {
            dish.transform().SetParent(&parent->transform(), false);
        }
        ++served;
        if (auto* text = dish.GetComponentInChildren<Text>(true)) {
            text->SetText("Saucer #" + std::to_string(served));
        }
        // The delayed call holds its own copies of the handles and not a pointer to this spawner,
        // so it does not depend on the spawner still existing when the time is up. If the pool has
        // gone by then, the call does nothing.
        framework::CoroutineUtils::PlayCoroutine(
            [owner = pools, back = Handle<GameObject>(dish)] {
                if (framework::PoolByID* p = owner.Get()) {
                    p->PushToPool(back.Get());
                }
            },
            SAUCER_LIFE_SECONDS);
    }

protected:
    // Counts from the pool's own list each frame, so no separate tally can drift from it. With
    // three saucers made and one of them back, the line reads made 3, switched off 1.
    void Update() override {
        framework::PoolByID* pool = pools.Get();
        Text* label = status.Get();
        if (pool == nullptr || label == nullptr) {
            return;
        }
        int made = 0;
        int off = 0;
        for (const auto& dish : pool->pools[&SaucerPrefab()]) {
            // Entries whose saucer no longer exists are skipped, so they count neither as made nor
            // as switched off.
            if (dish) {
                ++made;
                off += dish->activeSelf() ? 0 : 1;
            }
        }
        label->SetText("Saucers served " + std::to_string(served) + ", made " +
                       std::to_string(made) + ", switched off " + std::to_string(off));
    }
};

// Starts the music once the scene has started, as the kopi game does.
class MusicStarter : public Component {
public:
    Handle<framework::MusicManager> music;

protected:
    // The track is picked first and the music turned on after it. With no manager set, nothing is
    // started.
    void Start() override {
        if (framework::MusicManager* m = music.Get()) {
            m->PlaySound(framework::Music::MAIN1);
            m->Turn(true);
        }
    }
};

// Only stores the recipe under its path; no cup is made here. The function given is run on an
// object to turn it into a cup, so a change to it affects cups made afterwards, not those already
// in a pool.
void RegisterCupPrefab() {
    framework::PrefabResources::Register(
        CUP_PREFAB, {"Cup", [](GameObject& cup) {
                         cup.AddComponent<RectTransform>();
                         cup.AddComponent<LayoutElement>().preferredWidth = 110;
                         auto& body = cup.AddComponent<Image>();
                         body.sprite = {"ui", "pill"};
                         body.color = Color::Hex(0x8a5a3c);
                         Text& label =
                             MakeLabel(cup, "Label", "Cup", 18, colors::TEXT, FontStyle::Bold);
                         label.settings.horizontal = HorizontalAlign::Center;
                         label.rect().Stretch();
                     }});
}

// A framework popup: a card in the middle with a title, a line and its buttons.
template <typename T>
T& MakeFrameworkPopup(GameObject& parent, const std::string& name, PopupType type,
                      const std::string& title, const std::string& line) {
    // The popup is switched off before its components are added, so they do not wake during the
    // build. It stays off when returned, and the caller can still add buttons and actions to it.
    GameObject& object = MakeElement(parent, name);
    object.SetActive(false);
    object.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {440, 210});
    object.AddComponent<CanvasGroup>();
    auto& panel = object.AddComponent<Panel>();
    panel.color = colors::CARD;
    panel.cornerRadius = 20;
    auto& layout = object.AddComponent<VerticalLayoutGroup>();
    layout.padding = {24, 24, 24, 24};
    layout.spacing = 14;
    layout.childForceExpandWidth = true;
    Text& heading = MakeLabel(object, "Title", title, 30, colors::GOLD, FontStyle::Bold);
    heading.settings.horizontal = HorizontalAlign::Center;
    Text& text = MakeLabel(object, "Text", line, 20, colors::TEXT);
    text.settings.horizontal = HorizontalAlign::Center;
    auto& popup = object.AddComponent<T>();
    // The type is what callers pass to ShowPopup, so each popup in the background's list needs its
    // own.
    popup.popupType = type;
    return popup;
}

void BuildStartScene(Scene& scene, const FrameworkDemoSettings& settings) {
    // Set before anything else in the build, so that the folder is in place before the objects
    // made below can ask for stored settings.
    framework::RuntimeStorageData::SetDataFolder(settings.dataFolder);
    // The phrase is held outside the scene, so a second build of this scene keeps the one already
    // set and does not read the environment again.
    if (!framework::HashLib::HasKeyPhrase()) {
        // An unusable phrase is logged and the build goes on: the demo still runs, and the
        // settings cards show "No key phrase" in place of a file name.
        try {
            framework::HashLib::SetKeyPhrase(
                framework::HashLib::KeyPhraseFromEnvironment(settings.assetFolder));
        } catch (const std::exception& e) {
            Log::Error(std::string("The framework's settings file cannot be used: ") + e.what());
        }
    }
    // Must happen before the gameplay scene is built, as its cup pool refers to the template by
    // path and does not register it itself.
    RegisterCupPrefab();

    MakeScreen(scene, "Start Canvas", "Kopi Framework", "Reading the settings file...");

    // The loading screen: a canvas on the top layer, kept across loads, shown by the loader.
    GameObject& loadingCanvas = scene.CreateObject("Loading Canvas");
    CreateCanvas(loadingCanvas);
    loadingCanvas.AddComponent<framework::CanvasSortingLayer>();
    GameObject& shade = MakeElement(loadingCanvas, "Shade");
    shade.GetComponent<RectTransform>()->Stretch();
    shade.AddComponent<Panel>().color = Color::Hex(0x0b0f18);
    Text& label =
        MakeLabel(loadingCanvas, "Loading", "Loading...", 30, colors::TEXT, FontStyle::Bold);
    label.settings.horizontal = HorizontalAlign::Center;
    label.rect().Place({0.5f, 0.5f}, {0, 90}, {400, 50});
    Image& spinner = MakePicture(loadingCanvas, "Circle", {"ui", "star"}, colors::GOLD);
    // The spinner and the bar share the same centre, because a load shows one or the other, chosen
    // by its loading type.
    spinner.rect().Place({0.5f, 0.5f}, {0, -10}, {96, 96});
    spinner.gameObject().AddComponent<framework::RotateAround>().rotateSpeed = 6;
    GameObject& barObject = MakeElement(loadingCanvas, "Bar");
    barObject.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, -10}, {360, 22});
    auto& track = barObject.AddComponent<Image>();
    track.sprite = {"ui", "slider_track"};
    track.color = colors::SECONDARY;
    GameObject& fill = MakeElement(barObject, "Fill");
    auto* fillRect = fill.GetComponent<RectTransform>();
    // Both anchors at x = 0 with no extra size give a width of zero, while y from 0 to 1 gives the
    // full height of the bar, so it starts out empty. The pivot on the left edge makes it grow to
    // the right.
    fillRect->SetAnchors({0, 0}, {0, 1});
    fillRect->pivot = {0, 0.5f};
    fillRect->sizeDelta = {0, 0};
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.sprite = {"ui", "slider_fill"};
    fillImage.color = colors::GOLD;
    auto& slider = barObject.AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<RectTransform>();
    // The slider only displays progress, so the player must not be able to drag it.
    slider.SetInteractable(false);
    barObject.SetActive(false);

    auto& loading = scene.CreateObject("Loading").AddComponent<framework::Loading>();
    loading.circle = spinner.gameObject();
    loading.bar = slider;

    GameObject& loaderObject = scene.CreateObject("LoadSceneManager");
    // Kept off while the canvas, the scene names and the loading types are filled in. Switched on
    // sooner, the loader would wake with none of them.
    loaderObject.SetActive(false);
    auto& loader = loaderObject.AddComponent<framework::LoadSceneManager>();
    loader.canvas = loadingCanvas;
    loader.sceneNames = {FRAMEWORK_DEMO_SCENE, FRAMEWORK_MAIN_SCENE, FRAMEWORK_GAME_SCENE,
                         FRAMEWORK_MAP_SCENE, ""};
    // The way back to the main menu shows the bar; the other loads the spinning circle.
    loader.loadingTypes[framework::LoadSceneManager::GetIndexScene(framework::SceneName::MAIN)] =
        framework::TypeLoading::Bar;
    loaderObject.SetActive(true);
    // Kept across loads with the loader, and hidden until a load shows it.
    loadingCanvas.DontDestroyOnLoad();
    loadingCanvas.SetActive(false);

    scene.CreateObject("Manager").AddComponent<framework::Manager>();
    // Created at the end of the build, when the loader, the loading screen and the manager already
    // exist.
    scene.CreateObject("Scene Start").AddComponent<framework::InitSceneInvocation>();
}

// Builds the menu page: the settings card, Play, and the About panel with its opening and closing
// buttons. Clicks go to framework components, except Close, which switches the panel off directly.
void BuildMainScene(Scene& scene) {
    GameObject& page = MakeScreen(scene, "Main Canvas", "Main Menu",
                                  "The framework's main scene, loaded behind the loading screen");
    GameObject& card = MakeCard(page, "Settings Card");
    auto& settingsCard = card.AddComponent<SettingsCard>();
    // Both labels start empty and are filled by the card itself when it starts.
    settingsCard.recordText = MakeLabel(card, "Record", "", 22);
    settingsCard.fileText = MakeLabel(card, "File", "", 16, colors::MUTED);
    auto& buttons = scene.CreateObject("Buttons").AddComponent<framework::MainButton>();
    // The click handler keeps a handle and not a reference, so a click that comes after the
    // component is gone is ignored instead of touching a dead object.
    Handle<framework::MainButton> handler(buttons);
    MakeButton(page, "Play", "Play").onClick.Subscribe([handler] {
        if (handler) {
            handler->BtnPlay();
        }
    });

    // What the framework is, in a panel the About button opens and Close hides again.
    GameObject& info = MakeCard(page, "Info Panel");
    MakeLabel(info, "Heading", "About the framework", 22, colors::GOLD, FontStyle::Bold);
    MakeLabel(info, "Text",
              "Services found by type, a scene loader behind a loading screen, pooled objects, "
              "a popup stack and an enciphered settings file.",
              18, colors::MUTED);
    Handle<GameObject> infoHandle(info);
    MakeButton(info, "Close Info", "Close", colors::SECONDARY).onClick.Subscribe([infoHandle] {
        if (GameObject* panel = infoHandle.Get()) {
            panel->SetActive(false);
        }
    });
    // Hidden only after its contents are in place, and placed in the page's stack above the About
    // button that opens it.
    info.SetActive(false);
    auto& interactive = page.AddComponent<framework::InteractiveUI>();
    interactive.InfoPanel = info;
    interactive.MainUI = page;
    Handle<framework::InteractiveUI> about(interactive);
    MakeButton(page, "About", "About", colors::SECONDARY).onClick.Subscribe([about] {
        if (about) {
            about->OnClickInfoUI();
        }
    });
    // This manager is given no popup, because the menu scene builds none; the gameplay scene sets
    // one on its own manager.
    scene.CreateObject("MainManager").AddComponent<framework::MainManager>();
    scene.CreateObject("Scene Start").AddComponent<framework::MainSceneInvocation>();
}

// Builds the gameplay page from top to bottom, then the popup canvas, then the managers and the
// sound. The order matters in places: popups must exist before their buttons and the background's
// list can refer to them, and the buttons must exist before the click sound is attached.
void BuildGameScene(Scene& scene) {
    GameObject& page = MakeScreen(scene, "Game Canvas", "Kopi Framework",
                                  "Gameplay scene: pools, popups, scene flow");
    GameObject& card = MakeCard(page, "Settings Card");
    MakeLabel(card, "Heading", "Settings file", 22, colors::GOLD, FontStyle::Bold);
    auto& settingsCard = card.AddComponent<SettingsCard>();
    settingsCard.recordText = MakeLabel(card, "Record", "", 22);
    settingsCard.fileText = MakeLabel(card, "File", "", 16, colors::MUTED);

    // The pool of cups.
    GameObject& poolObject = scene.CreateObject("PoolManager");
    // Switched off so that the list of cup prefabs is set before the pool wakes.
    poolObject.SetActive(false);
    auto& pools = poolObject.AddComponent<framework::PoolManager>();
    pools.cafePool = {{PoolName::STEP_01_CUP, CUP_PREFAB}};
    poolObject.SetActive(true);
    GameObject& poolCard = MakeCard(page, "Pool Card");
    MakeLabel(poolCard, "Heading", "Object pool", 22, colors::GOLD, FontStyle::Bold);
    GameObject& tray = MakeRow(poolCard, "Tray", 52, 10);
    auto& spawner = poolCard.AddComponent<CupSpawner>();
    spawner.pools = pools;
    spawner.tray = tray;
    spawner.status = MakeLabel(poolCard, "Status", "", 18, colors::MUTED);
    // The saucers' pool, by template.
    GameObject& saucerPoolObject = scene.CreateObject("PoolByID");
    saucerPoolObject.SetActive(false);
    auto& saucerPool = saucerPoolObject.AddComponent<framework::PoolByID>();
    saucerPoolObject.SetActive(true);
    GameObject& saucerTray = MakeRow(poolCard, "Saucer Tray", 44, 10);
    auto& saucers = poolCard.AddComponent<SaucerSpawner>();
    saucers.pools = saucerPool;
    saucers.tray = saucerTray;
    saucers.status = MakeLabel(poolCard, "Saucer Status", "", 18, colors::MUTED);
    // Each serving button takes one tap in half a second.
    GameObject& serveRow = MakeRow(poolCard, "Serve Row", 56);
    Handle<CupSpawner> spawn(spawner);
    Button& serveCup = MakeButton(serveRow, "Serve Cup", "Serve a cup");
    // Both serving buttons are made flexible, so they share the width of the row.
    SetFlexibleWidth(serveCup.gameObject());
    serveCup.onClick.Subscribe([spawn] {
        if (spawn) {
            spawn->Spawn();
        }
    });
    serveCup.gameObject().AddComponent<framework::AntiSpamClick>();
    Handle<SaucerSpawner> saucerSpawn(saucers);
    Button& serveSaucer = MakeButton(serveRow, "Serve Saucer", "Serve a saucer");
    SetFlexibleWidth(serveSaucer.gameObject());
    serveSaucer.onClick.Subscribe([saucerSpawn] {
        if (saucerSpawn) {
            saucerSpawn->Spawn();
        }
    });
    serveSaucer.gameObject().AddComponent<framework::AntiSpamClick>();

    auto& buttons = scene.CreateObject("Buttons").AddComponent<framework::MainButton>();
    Handle<framework::MainButton> handler(buttons);
    GameObject& row1 = MakeRow(page, "Popup Row", 56);
    Button& oopsButton = MakeButton(row1, "Oops", "Oops popup", colors::DANGER);
    SetFlexibleWidth(oopsButton.gameObject());
    oopsButton.onClick.Subscribe([handler] {
        if (handler) {
            handler->BtnOosp();
        }
    });
    Button& menuButton = MakeButton(row1, "Menu", "Menu popup");
    SetFlexibleWidth(menuButton.gameObject());
    GameObject& row2 = MakeRow(page, "Scene Row", 56);
    Button& mapButton = MakeButton(row2, "Load Map", "Load map", colors::SECONDARY);
    SetFlexibleWidth(mapButton.gameObject());
    Button& unloadButton = MakeButton(row2, "Remove Map", "Remove map", colors::SECONDARY);
    SetFlexibleWidth(unloadButton.gameObject());
    Button& homeButton = MakeButton(page, "Home", "Main menu", colors::GOOD);
    homeButton.onClick.Subscribe([handler] {
        if (handler) {
            handler->BtnHome();
        }
    });
    unloadButton.onClick.Subscribe([handler] {
        if (handler) {
            handler->BtnRemoveScene();
        }
    });
    // The scene service is looked up at the moment of the click, since the loader was created by
    // the start scene and not here. If none is found, the button does nothing.
    mapButton.onClick.Subscribe([] {
        if (auto* scenes = framework::Services::Find<framework::ISceneManager>()) {
            scenes->LoadMap(framework::SceneName::MODEL_1);
        }
    });

    // The popups' canvas: the darkened background and the three popups, above the page.
    GameObject& popupCanvas = scene.CreateObject("Popup Canvas");
    // Order 50 places the popups above the map band, whose canvas uses 20, so a loaded map does
    // not cover an open popup.
    CreateCanvas(popupCanvas, 50);
    GameObject& backgroundObject = MakeElement(popupCanvas, "Background");
    // Off until its list of popups has been filled in further down. It is made before the popups,
    // so it comes ahead of them among the canvas's children.
    backgroundObject.SetActive(false);
    backgroundObject.GetComponent<RectTransform>()->Stretch();
    backgroundObject.AddComponent<Panel>();
    backgroundObject.AddComponent<Button>();
    auto& background = backgroundObject.AddComponent<framework::BackgroundPopup>();
    auto& menu = MakeFrameworkPopup<framework::MenuPopup>(popupCanvas, "Menu Popup",
                                                          PopupType::MENU_POPUP, "Kopi Time",
                                                          "Start brewing, or leave for the board.");
    auto& oops =
        MakeFrameworkPopup<framework::OopsPopup>(popupCanvas, "Oops Popup", PopupType::OOPS_POPUP,
                                                 "Oops!", "The kettle overflowed. Try again?");
    auto& pause = MakeFrameworkPopup<framework::PausePopup>(popupCanvas, "Pause Popup",
                                                            PopupType::PAUSE_POPUP, "Paused",
                                                            "Tap outside or Resume to carry on.");
    Handle<framework::MenuPopup> menuHandle(menu);
    Handle<framework::OopsPopup> oopsHandle(oops);
    Handle<framework::PausePopup> pauseHandle(pause);
    Handle<framework::BackgroundPopup> stack(background);
    GameObject& menuRow = MakeRow(menu.gameObject(), "Buttons", 56);
    Button& start = MakeButton(menuRow, "Start", "Start", colors::GOOD);
    SetFlexibleWidth(start.gameObject());
    start.onClick.Subscribe([menuHandle] {
        if (menuHandle) {
            menuHandle->StartGame();
        }
    });
    Button& pauseOpen = MakeButton(menuRow, "Pause", "Pause", colors::SECONDARY);
    SetFlexibleWidth(pauseOpen.gameObject());
    // Opens the pause popup from inside the menu popup through the same background, so the two are
    // stacked and not shown independently.
    pauseOpen.onClick.Subscribe([stack] {
        if (stack) {
            stack->ShowPopup(PopupType::PAUSE_POPUP);
        }
    });
    GameObject& oopsRow = MakeRow(oops.gameObject(), "Buttons", 56);
    Button& retry = MakeButton(oopsRow, "Try Again", "Try again", colors::GOOD);
    SetFlexibleWidth(retry.gameObject());
    retry.onClick.Subscribe([oopsHandle] {
        if (oopsHandle) {
            oopsHandle->RefreshStep();
        }
    });
    Button& leave = MakeButton(oopsRow, "Leave", "Leave", colors::SECONDARY);
    SetFlexibleWidth(leave.gameObject());
    leave.onClick.Subscribe([oopsHandle] {
        if (oopsHandle) {
            oopsHandle->Exit();
        }
    });
    // Leaving goes back to the main menu, behind the loading screen.
    auto toMain = [] {
        if (auto* scenes = framework::Services::Find<framework::ISceneManager>()) {
            scenes->LoadMain();
        }
    };
    // Both popups get no first action, and the same way back to the main menu as the second. That
    // function captures nothing and looks the loader up when called, so it can be copied into both
    // without tying them to this build.
    oops.Setup(nullptr, toMain);
    menu.SetupAction(nullptr, toMain);
    Button& resume = MakeButton(pause.gameObject(), "Resume", "Resume", colors::GOOD);
    resume.onClick.Subscribe([pauseHandle] {
        if (pauseHandle) {
            pauseHandle->ResumeGame();
        }
    });
    // Must be set before the background is switched on in the next step, because that is when it
    // wakes.
    background.popupRefs = {menu, oops, pause};
    backgroundObject.SetActive(true);  // wakes and hides itself until a popup opens
    menuButton.onClick.Subscribe([stack] {
        if (stack) {
            stack->ShowPopup(PopupType::MENU_POPUP);
        }
    });

    GameObject& popupService = scene.CreateObject("PopupManager");
    // The popup manager, the main manager and the button handlers all use this one background, so
    // every route to a popup goes through the same stack.
    popupService.AddComponent<framework::PopupManager>().Popup = background;
    auto& mainManager = scene.CreateObject("MainManager").AddComponent<framework::MainManager>();
    mainManager.popup = background;

    // The kopi game's sounds and music.
    GameObject& soundObject = scene.CreateObject("SoundManager");
    // The audio source and the whole sound table are in place before the object is switched on and
    // the manager wakes.
    soundObject.SetActive(false);
    soundObject.AddComponent<AudioSource>();
    auto& sounds = soundObject.AddComponent<framework::SoundManager>();
    // Adds one entry per sound by walking the values from 0 to SOUND_COUNT - 1. This relies on the
    // enum being numbered without gaps from 0 and on the count matching it; a new sound then needs
    // no change here.
    for (int i = 0; i < framework::SOUND_COUNT; ++i) {
        const auto sound = static_cast<framework::Sound>(i);
        sounds.sounds.push_back({sound, framework::SoundName(sound)});
    }
    soundObject.SetActive(true);
    GameObject& musicObject = scene.CreateObject("MusicManager");
    musicObject.SetActive(false);
    // Music has to repeat for as long as the scene runs, so its source loops, unlike the one used
    // for the sound effects.
    musicObject.AddComponent<AudioSource>().loop = true;
    auto& music = musicObject.AddComponent<framework::MusicManager>();
    music.musics = {{framework::Music::MAIN1, "MAIN1"}, {framework::Music::MAIN2, "MAIN2"}};
    musicObject.SetActive(true);
    Handle<framework::SoundManager> soundHandle(sounds);
    // The click sound is a second subscription beside the one that does each button's work.
    // Buttons not in this list, such as Leave or Main menu, get no sound here.
    for (Button* b : {&oopsButton, &menuButton, &start, &retry, &resume}) {
        b->onClick.Subscribe([soundHandle] {
            if (soundHandle) {
                soundHandle->PlayOnShot(framework::Sound::BUTTON_POSITIVE, 1);
            }
        });
    }
    scene.CreateObject("Scene Start").AddComponent<framework::GameSceneInvocation>();
    scene.CreateObject("Music Start").AddComponent<MusicStarter>().music = music;
}

void BuildMapScene(Scene& scene) {
    GameObject& root = scene.CreateObject("Map Canvas");
    // Order 20 keeps the band under the popups' canvas at 50. This scene is loaded over the
    // gameplay page and does not replace it, so it adds only this one canvas.
    CreateCanvas(root, 20);
    GameObject& band = MakeElement(root, "Map Band");
    band.GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -60}, {500, 80});
    auto& panel = band.AddComponent<Panel>();
    panel.color = Color::Hex(0x2f6f9e);
    panel.cornerRadius = 16;
    // The band's panel ignores taps, so it does not block controls of the page that lie beneath
    // it.
    panel.raycastTarget = false;
    Text& text = MakeLabel(band, "Label", "Map 1 loaded on top", 24, colors::TEXT, FontStyle::Bold);
    text.settings.horizontal = HorizontalAlign::Center;
    text.rect().Stretch();
}

}  // namespace

void RegisterFrameworkDemoScenes(SceneRegistry& scenes, const FrameworkDemoSettings& settings) {
    // Only the address is kept, and the start scene's builder reads through it each time that
    // scene is built. The settings passed in must therefore outlive the registry's use of them; a
    // temporary would be gone by then.
    const FrameworkDemoSettings* s = &settings;
    scenes.Register(FRAMEWORK_DEMO_SCENE, [s](Scene& scene) { BuildStartScene(scene, *s); });
    scenes.Register(FRAMEWORK_MAIN_SCENE, [](Scene& scene) { BuildMainScene(scene); });
    scenes.Register(FRAMEWORK_GAME_SCENE, [](Scene& scene) { BuildGameScene(scene); });
    scenes.Register(FRAMEWORK_MAP_SCENE, [](Scene& scene) { BuildMapScene(scene); });
}

}  // namespace scenes
