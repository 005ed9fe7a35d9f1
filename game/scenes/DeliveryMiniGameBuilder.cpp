/*
 * Builds the whole delivery ride under one root: managers and sounds, the city with its buildings,
 * rider and traffic, the camera, and the HUD with its panels. CityData supplies places and sizes,
 * and the components are tied together by assigning them to each other's fields. The order
 * matters: the sounds exist before the cars that borrow a clip, the cars before the zones and the
 * minimap that refer to them, and the building lists before FoodManage is asked to make the
 * buildings. The panels' buttons are hooked up last, once the panels they open or close exist.
 */
#include "game/scenes/DeliveryMiniGameBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHooks.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/views/View.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/delivery/AICarSettings.h"
#include "game/minigames/delivery/Bike_Camera.h"
#include "game/minigames/delivery/CityArt.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_SoundManager.h"
#include "game/minigames/delivery/CityDelivery_UIManager.h"
#include "game/minigames/delivery/CityRenderer.h"
#include "game/minigames/delivery/CitySprite.h"
#include "game/minigames/delivery/DeliveryHooks.h"
#include "game/minigames/delivery/Env_House.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/minigames/delivery/FoodSetting.h"
#include "game/minigames/delivery/MiniMapSetting.h"
#include "game/minigames/delivery/MiniMapView.h"
#include "game/minigames/delivery/PlayerMovement.h"
#include "game/minigames/delivery/Sound_DetectorPlayer.h"
#include "game/minigames/delivery/Sound_TrackManager.h"
#include "game/minigames/delivery/ZoneTriggers.h"
#include "game/scenes/UiParts.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::physics2d::BodyType2D;
using engine::physics2d::BoxCollider2D;
using engine::physics2d::CircleCollider2D;
using engine::physics2d::Rigidbody2D;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using namespace delivery;

constexpr Color ORDER_MARK = Color::Hex(0xf6b93b);
constexpr Color HOUSE_MARK = Color::Hex(0x4cd964);
// The collider is 24 across, much less than the 50 by 50 picture of the bike, so the picture can
// overlap a wall before the rider is stopped.
constexpr float RIDER_RADIUS = 12;
constexpr Vec2 MINIMAP_SIZE{150, 191};
constexpr float TOP_BAR = 84;
// Strips kept for the HUD at the bottom and the top of the screen; the camera's limits are widened
// by them. The joystick takes 200 + 36 = 236 of the lower 250, and the top bar 84 of the upper
// 120.
constexpr float HUD_BOTTOM_BAND = 250;
constexpr float HUD_TOP_BAND = 120;

CitySprite& Sprite(GameObject& object, const std::string& name, Vec2 size, int order,
                   Color tint = {1, 1, 1, 1}) {
    auto& s = object.AddComponent<CitySprite>();
    s.sprite = {CITY_ATLAS, name};
    s.size = size;
    s.order = order;
    s.tint = tint;
    return s;
}

// The position is in world coordinates even when the parent is a turned building, so callers pass
// the city data's numbers unchanged. The rotation is relative to the parent, so a child left at 0
// turns with it.
GameObject& At(GameObject& parent, std::string name, float x, float y, float rotation = 0) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.transform().SetPosition({x, y, 0});
    o.transform().SetLocalEulerAngles({0, 0, rotation});
    return o;
}

// A static box: solid (buildings) or a trigger zone.
BoxCollider2D& Box(GameObject& object, Vec2 size, bool trigger) {
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

// `rect` holds centre x, centre y, width and height, and must have all four, as they are read
// without a check. The box is a trigger: it reports what enters and stops nothing.
GameObject& Zone(GameObject& parent, std::string name, const std::vector<float>& rect,
                 int layer = 0) {
    GameObject& o = At(parent, std::move(name), rect[0], rect[1]);
    o.SetLayer(layer);
    Box(o, {rect[2], rect[3]}, true);
    return o;
}

// The icon over a building: the picture, a dimmed echo of it as its first child, on a badge.
CitySprite& Icon(GameObject& building, const CityBuilding& b) {
    // The sprites share one place and are stacked by draw order: badge, echo, then picture in
    // front. The picture is returned so that its sprite can be changed, while switching its object
    // on or off shows or hides all three.
    GameObject& icon = At(building, "Icon", b.x, b.y + 8);
    CitySprite& picture = Sprite(icon, "parcel", {44, 44}, draw_order::ICON + 2);
    GameObject& echo = icon.CreateChild("Echo");
    echo.transform().SetLocalPosition({2, -3, 0});
    Sprite(echo, "parcel", {44, 44}, draw_order::ICON + 1, {0, 0, 0, 0.25f});
    GameObject& badge = icon.CreateChild("Badge");
    Sprite(badge, "bubble", {64, 64}, draw_order::ICON);
    icon.SetActive(false);
    return picture;
}

GameObject& Caption(GameObject& parent, const std::string& name, const std::string& text, float x,
                    float y) {
    GameObject& o = At(parent, name, x, y);
    auto& s = o.AddComponent<CitySprite>();
    s.text = text;
    s.textSize = 18;
    s.order = draw_order::CAPTION;
    s.size = {180, 32};
    o.SetActive(false);
    return o;
}

GameObject& Marker(GameObject& parent, const CityBuilding& b, Vec2 size, Color tint) {
    // The marker lies on the building's zone, not at the building's centre. Callers add 16 to the
    // zone's size, so it reaches 8 beyond the trigger on each side.
    GameObject& o = At(parent, "OpenArea", b.zone[0], b.zone[1]);
    Sprite(o, "marker", size, draw_order::MARKER, tint);
    o.SetActive(false);
    return o;
}

void BuildSounds(GameObject& root, CityDelivery_SoundManager*& out) {
    GameObject& sounds = root.CreateChild("Sounds");
    auto& manager = sounds.AddComponent<CityDelivery_SoundManager>();
    auto track = [&sounds](const char* name) {
        return engine::Handle<Sound_TrackManager>(
            &sounds.CreateChild(name).AddComponent<Sound_TrackManager>());
    };
    manager.sfx_track = track("sfx_track");
    manager.bgm_track = track("bgm_track");
    manager.bike_track = track("bike_track");
    manager.sfx_bike_track = track("sfx_bike_track");
    manager.sfx_food_track = track("sfx_food_track");
    manager.food_expiring_track = track("food_expiring_track");
    manager.time_track = track("time_track");
    manager.ui_sfx_track = track("ui_sfx_track");
    out = &manager;
}

// A full-screen dimmed panel with a card in the middle; hidden.
GameObject& DimmedPanel(GameObject& canvas, const std::string& name, GameObject*& card) {
    // The outer panel carries the dimming and is what callers show and hide; `card` returns the
    // inner card that takes the content. The card's height of 420 is only a start, as the fitter
    // replaces it with what the content needs.
    GameObject& panel = engine::ui::MakeElement(canvas, name);
    panel.GetComponent<RectTransform>()->Stretch();
    auto& dim = panel.AddComponent<engine::ui::Panel>();
    dim.color = Color{0.04f, 0.05f, 0.09f, 0.62f};
    GameObject& c = MakeCard(panel, "Card");
    c.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {440, 420});
    c.AddComponent<engine::ui::ContentSizeFitter>().verticalFit =
        engine::ui::ContentSizeFitter::Fit::PreferredSize;
    card = &c;
    panel.SetActive(false);
    return panel;
}

Text& CardText(GameObject& card, const std::string& name, const std::string& text, float size,
               Color color, engine::FontStyle style, float height) {
    Text& t = MakeLabel(card, name, text, size, color, style);
    t.settings.horizontal = engine::ui::HorizontalAlign::Center;
    SetPreferredHeight(t.gameObject(), height);
    return t;
}

Button& CardButton(GameObject& card, const std::string& name, const std::string& label,
                   Color color) {
    return MakeButton(card, name, label, color, 60);
}

}  // namespace

// An opaque cover on a canvas of its own, outside the ride's root, so it can stay up while the
// ride is switched on or off. It is returned hidden and takes 0.35 seconds to fade each way.
engine::views::View& BuildMinigameFader(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("Minigame Fader");
    engine::ui::CreateCanvas(object, MINIGAME_FADER_SORTING_ORDER);
    auto& rect = object.AddComponent<RectTransform>();
    rect.Stretch();
    auto& cover = object.AddComponent<engine::ui::Panel>();
    cover.color = Color::Hex(0x0b0e16);
    auto& view = object.AddComponent<engine::views::View>();
    view.category = "General";
    view.viewName = "Fader";
    view.transition = engine::views::Transition::Fade;
    view.showSeconds = 0.35;
    view.hideSeconds = 0.35;
    object.SetActive(false);
    return view;
}

// `settings.city` must be set, as it is dereferenced at once. The root is switched off before
// anything is added to it, so no part of the ride runs or draws while half built, and turning it
// on is left to the caller.
DeliveryMiniGame BuildDeliveryMiniGame(engine::Scene& scene, const DeliverySettings& settings) {
    const CityData& city = *settings.city;
    GameObject& root = scene.CreateObject(DELIVERY_ROOT_NAME);
    root.SetActive(false);

    auto& link = root.AddComponent<TypeCMiniGame>();
    auto& game = root.AddComponent<CityDelivery_GameManager>();
    game.prefs = settings.prefs;
    game.reports = settings.reports;
    game.typeC = link;
    link.handleExitGame = [&game] { game.HandleExitGame(); };
    auto& ui = root.AddComponent<CityDelivery_UIManager>();
    game.uiManager = ui;
    CityDelivery_SoundManager* sounds = nullptr;
    BuildSounds(root, sounds);

    // The city.
    GameObject& cityObject = root.CreateChild("City");
    auto& renderer = cityObject.AddComponent<CityRenderer>();
    renderer.city = settings.city;
    auto& food = cityObject.AddComponent<FoodManage>();
    food.foodPackagesIcon = {CITY_ATLAS, "parcel"};
    for (const CityFood& f : city.foods) {
        food.theFoodList.push_back(
            {f.FoodName, f.isDessert, f.ExpiredPeriod, {CITY_ATLAS, f.sprite}});
    }
    food.curentFoodList = city.excludedFoods;
    // While shown, the ride draws the city in place of the board and answers the driver.
    auto& hooks = root.AddComponent<engine::SceneHooks>();
    // The hook holds a handle and asks it again for each frame, so a renderer that is gone or
    // switched off simply draws nothing.
    hooks.renderWorld = [view = engine::Handle<CityRenderer>(&renderer)](
                            engine::DrawList& frame, const engine::FontMetrics& fonts) {
        if (const CityRenderer* r = view.Get(); r != nullptr && r->isActiveAndEnabled()) {
            r->Render(frame, fonts);
        }
    };
    hooks.worldView = std::make_shared<CityWorldView>(engine::Handle<CityRenderer>(&renderer));
    hooks.state = std::make_shared<DeliveryStateSnapshot>(
        engine::Handle<CityDelivery_GameManager>(&game), engine::Handle<FoodManage>(&food));

    const int buildings = city.Layer("buildings", BUILDINGS_LAYER);
    const Vec2 lo = city.minCorner(), hi = city.maxCorner();
    {
        // Walls round the city and the solid blocks.
        GameObject& walls = cityObject.CreateChild("Walls");
        const float t = 40;
        const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
        const float w = hi.x - lo.x, h = hi.y - lo.y;
        // Each side is centre x, centre y, width, height. The walls lie outside the city with
        // their inner faces on its edge: for a city from 0 to 1000 across, the left wall is
        // centred at -20 and covers -40 to 0. The lower and upper walls are 2 * 40 longer than the
        // city, 1080 here, which closes the corners.
        const std::vector<std::vector<float>> sides = {{cx, lo.y - t / 2, w + 2 * t, t},
                                                       {cx, hi.y + t / 2, w + 2 * t, t},
                                                       {lo.x - t / 2, cy, t, h},
                                                       {hi.x + t / 2, cy, t, h}};
        for (std::size_t i = 0; i < sides.size(); ++i) {
            GameObject& wall = At(walls, "Wall " + std::to_string(i), sides[i][0], sides[i][1]);
            wall.SetLayer(buildings);
            Box(wall, {sides[i][2], sides[i][3]}, false);
        }
        for (std::size_t i = 0; i < city.blocks.size(); ++i) {
            const auto& r = city.blocks[i].rect;
            GameObject& block = At(walls, "Block " + std::to_string(i), r[0], r[1]);
            block.SetLayer(buildings);
            Box(block, {r[2], r[3]}, false);
        }
    }
    const Vec2 zone{city.zoneSize[0], city.zoneSize[1]};
    GameObject& places = cityObject.CreateChild("Places");
    // A Spot carries only position and rotation. The lists must keep the order of the city's data,
    // because the factories below go by that order to find the rest.
    for (const CityBuilding& b : city.restaurants) {
        food.allRestaurant.push_back({{b.x, b.y, 0}, b.rotation});
    }
    for (const CityBuilding& b : city.houses) {
        food.allHouse.push_back({{b.x, b.y, 0}, b.rotation});
    }
    // Each counter steps once per call, so the nth call is taken to be for the nth building. That
    // holds only while FoodManage asks once for each spot, in list order.
    std::size_t restaurantIndex = 0, houseIndex = 0;
    food.restaurantObj = [&](const Spot& spot) -> Env_Restaurant& {
        const CityBuilding& b = city.restaurants[restaurantIndex++];
        GameObject& o = At(places, b.name.empty() ? "Restaurant" : b.name, spot.position.x,
                           spot.position.y, spot.rotation);
        Sprite(o, "restaurant", {112, 112}, draw_order::BUILDING);
        auto& r = o.AddComponent<Env_Restaurant>();
        r.mFoodIcon = Icon(o, b);
        r.OpenArea = Marker(o, b, {zone.x + 16, zone.y + 16}, ORDER_MARK);
        // The trigger is an object of its own so that it can be off while the building is drawn,
        // and it starts off. Trigger and building each hold the other, and both hold the caption;
        // a house below is tied up in the same way.
        GameObject& trigger = At(o, "Pick-up Zone", b.zone[0], b.zone[1]);
        Box(trigger, zone, true);
        auto& pick = trigger.AddComponent<PickUpTrigger>();
        pick.theRes = r;
        GameObject& caption =
            Caption(o, "Pick-up Text", "Picking up...", b.zone[0], b.zone[1] + 70);
        pick.PickUpText = caption;
        r.pickUpText = caption;
        trigger.SetActive(false);
        r.mTriggers = trigger;
        return r;
    };
    static const char* HOUSE_ROOFS[] = {"house_a", "house_b", "house_c"};
    food.houseObj = [&](const Spot& spot) -> Env_House& {
        const CityBuilding& b = city.houses[houseIndex];
        GameObject& o = At(places, "House " + std::to_string(houseIndex), spot.position.x,
                           spot.position.y, spot.rotation);
        // Roofs repeat in threes: houses 0, 1, 2 and 3 get house_a, house_b, house_c and house_a.
        // The index goes up only after the data, the name and the roof have been picked with the
        // same value.
        Sprite(o, HOUSE_ROOFS[houseIndex % 3], {108, 108}, draw_order::BUILDING);
        ++houseIndex;
        auto& h = o.AddComponent<Env_House>();
        h.mFoodIcon = Icon(o, b);
        h.OpenArea = Marker(o, b, {zone.x + 16, zone.y + 16}, HOUSE_MARK);
        GameObject& trigger = At(o, "Drop-off Zone", b.zone[0], b.zone[1]);
        Box(trigger, zone, true);
        auto& drop = trigger.AddComponent<LocationTrigger>();
        drop.theHouse = h;
        GameObject& caption = Caption(o, "Wording", "Delivering...", b.zone[0], b.zone[1] + 70);
        drop.Wording = caption;
        h.wording = caption;
        trigger.SetActive(false);
        h.mTriggers = trigger;
        return h;
    };
    food.initHouseAndRes();
    food.readyHouseAndRes();
    // The factories capture this function's locals by reference, the counters and `zone` among
    // them, so they are dropped before it returns. A later call through them would read dead
    // variables.
    food.restaurantObj = nullptr;
    food.houseObj = nullptr;
    for (std::size_t i = 0; i < city.offices.size(); ++i) {
        const CityBuilding& b = city.offices[i];
        GameObject& o = At(places, "Office " + std::to_string(i), b.x, b.y, b.rotation);
        Sprite(o, "office", {108, 108}, draw_order::BUILDING);
    }

    // The progress bar that moves onto the icon being worked on.
    GameObject& worldCanvas = At(cityObject, "World Canvas", 0, 0);
    GameObject& bar = worldCanvas.CreateChild("Progress Bar");
    // Backdrop, icon and ring take the three draw orders just below CAPTION, so the bar stays
    // under the wording.
    Sprite(bar.CreateChild("Backdrop"), "bubble", {70, 70}, draw_order::CAPTION - 3);
    food.PickUpIcon = Sprite(bar.CreateChild("Icon"), "parcel", {40, 40}, draw_order::CAPTION - 2);
    food.PickUpLoad = Sprite(bar.CreateChild("PickUpLoad"), "ring", {76, 76},
                             draw_order::CAPTION - 1, ORDER_MARK);
    bar.SetActive(false);
    food.WorldCanvas = worldCanvas;

    // The rider.
    GameObject& riderObject = At(cityObject, "Rider", city.rider.x, city.rider.y);
    riderObject.SetTag(PLAYER_TAG);
    // The body's rotation is fixed, so the bike's picture is a child that can be turned without
    // turning the body.
    GameObject& bike = riderObject.CreateChild("Bike");
    Sprite(bike, "bike", {50, 50}, draw_order::RIDER);
    auto& riderBody = riderObject.AddComponent<Rigidbody2D>();
    riderBody.fixedRotation = true;
    riderBody.gravityScale = 0;
    riderObject.AddComponent<CircleCollider2D>().radius = RIDER_RADIUS;
    auto& rider = riderObject.AddComponent<PlayerMovement>();
    rider.rb = riderBody;
    rider.theSprite = bike;
    game.player = rider;

    // The traffic.
    GameObject& traffic = cityObject.CreateChild("Traffic");
    // A car's place in this list is its index in the city's data, and the start and parking zones
    // below refer to cars by that index. No car may be skipped or reordered here.
    std::vector<AICarSettings*> cars;
    for (const CityCar& c : city.cars) {
        GameObject& o = At(traffic, c.name, c.x, c.y, c.rotation);
        o.SetLayer(city.Layer("cars", CARS_LAYER));
        Sprite(o, c.color, {44, 76}, draw_order::CAR);
        auto& body = o.AddComponent<Rigidbody2D>();
        body.fixedRotation = true;
        body.gravityScale = 0;
        // Two boxes on one body: the shell is solid and a little smaller than the 44 by 76
        // picture, while the one in front is a trigger that only senses.
        auto& shell = Box(o, {32, 72}, false);
        shell.density = 50;
        auto& front = Box(o, {city.carZone.width, city.carZone.length}, true);
        // 36 is half of the shell's length, so the sensing zone starts at the bumper: with a
        // length of 60 its centre is 66 ahead and it covers 36 to 96. Changing the shell's 72
        // means changing this too.
        front.offset = {0, 36 + city.carZone.length / 2};
        auto& car = o.AddComponent<AICarSettings>();
        car.isForward = true;
        car.movingSpeed = c.speed;
        car.speed = c.speed;
        car.body = body;
        auto& engineSound = o.AddComponent<Sound_DetectorPlayer>();
        engineSound.clips = {sounds->CarMoving};
        engineSound.volume = 0.5f;
        engineSound.coolDownTime = 3;
        car.drivingDetect = engineSound;
        cars.push_back(&car);
        game.cars.emplace_back(&car);
    }
    for (std::size_t i = 0; i < city.carStarts.size(); ++i) {
        const CityCarStart& s = city.carStarts[i];
        auto& start =
            Zone(traffic, "Car Start " + std::to_string(i), s.zone).AddComponent<AITrigger>();
        // Car numbers from the data are used as indices without a check, here and for the parking
        // zones, so each must lie between 0 and one less than the number of cars.
        start.car = cars[static_cast<std::size_t>(s.car)];
        for (int c : s.group) {
            start.cars.emplace_back(cars[static_cast<std::size_t>(c)]);
        }
    }
    for (std::size_t i = 0; i < city.parking.size(); ++i) {
        auto& park = Zone(traffic, "Parking " + std::to_string(i), city.parking[i].zone)
                         .AddComponent<Junction>();
        for (int c : city.parking[i].cars) {
            park.cars.emplace_back(cars[static_cast<std::size_t>(c)]);
        }
    }
    for (std::size_t i = 0; i < city.resetZones.size(); ++i) {
        // A reset zone gets no component beyond its trigger box; what sets it apart from the other
        // zones is its layer.
        Zone(traffic, "Car Reset " + std::to_string(i), city.resetZones[i].zone,
             city.Layer("carReset", CAR_RESET_LAYER));
    }

    // The camera, kept inside the city.
    GameObject& cameraObject = At(root, "Bike Camera", city.rider.x, city.rider.y);
    auto& camera = cameraObject.AddComponent<Bike_Camera>();
    camera.target = riderObject;
    // The camera aims 120 above the rider, so away from the city's edges the rider appears 480 -
    // 120 = 360 up from the bottom of the screen, clear of the joystick, which ends at 236.
    camera.offSet = {0, 120, 0};
    // The view stops at the city's edges, with room below for the joystick and above for the
    // top bar, so the rider is never under the HUD.
    camera.minPostion = {lo.x + 270, lo.y + 480 - HUD_BOTTOM_BAND};
    // 270 and 480 are half of the 540 by 960 view. With the city's lower edge at 0 the lowest
    // camera y is 480 - 250 = 230, so that edge can rise to 250 above the bottom of the screen.
    // For the minimum not to pass the maximum, the city has to be at least 540 wide and 960 - 250
    // - 120 = 590 high.
    camera.maxPostion = {hi.x - 270, hi.y - 480 + HUD_TOP_BAND};
    camera.SnapToTarget();
    renderer.camera = camera;

    // The HUD.
    GameObject& hud = root.CreateChild("Delivery HUD");
    engine::ui::CreateCanvas(hud, DELIVERY_HUD_SORTING_ORDER);
    hud.AddComponent<RectTransform>().Stretch();
    GameObject& top = engine::ui::MakeElement(hud, "Top Bar");
    top.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 0}, {540, TOP_BAR});
    top.AddComponent<engine::ui::Panel>().color = Color{0.06f, 0.08f, 0.13f, 0.82f};
    Text& clock = MakeLabel(top, "Clock", "1:00", 26, colors::TEXT, engine::FontStyle::Bold);
    clock.rect().Place({0, 0.5f}, {20, 0}, {190, 50});
    clock.settings.wrap = false;
    Text& score = MakeLabel(top, "Score", "0 delivered", 22, colors::GOLD, engine::FontStyle::Bold);
    score.rect().Place({0.5f, 0.5f}, {10, 0}, {180, 50});
    score.settings.horizontal = engine::ui::HorizontalAlign::Center;
    Button& pause = MakeButton(top, "Pause Button", "II", colors::SECONDARY, 56);
    pause.gameObject().GetComponent<RectTransform>()->Place({1, 0.5f}, {-14, 0}, {64, 56});
    ui.clockText = clock;
    ui.scoreText = score;

    GameObject& carrying = engine::ui::MakeElement(hud, "Carrying");
    carrying.GetComponent<RectTransform>()->Place({0, 0}, {12, TOP_BAR + 10}, {236, 104});
    carrying.AddComponent<engine::ui::Panel>().color = Color{0.06f, 0.08f, 0.13f, 0.78f};
    Text& carryingTitle = MakeLabel(carrying, "Title", "Carrying", 16, colors::MUTED);
    carryingTitle.rect().Place({0, 0}, {10, 4}, {200, 22});
    GameObject& slots = engine::ui::MakeElement(carrying, "Orders");
    slots.GetComponent<RectTransform>()->Place({0, 0}, {8, 28}, {220, 70});
    food.orderTrans = slots;
    food.CurrentFoodInform = carrying;
    carrying.SetActive(false);
    // Unlike the building factories, this one captures nothing, so it can stay in FoodManage and
    // make slots during the ride.
    food.orderSlotTemplate = [](GameObject& parent) -> FoodSetting& {
        // The count is taken before the new slot is added, so slots stand at x 0, 74 and 148, each
        // 68 wide with a gap of 6. The third ends at 216, inside the strip's 220; a fourth would
        // begin at 222, outside it.
        const std::size_t index = parent.children().size();
        GameObject& slot = engine::ui::MakeElement(parent, "Order " + std::to_string(index));
        slot.GetComponent<RectTransform>()->Place({0, 0}, {static_cast<float>(index) * 74.0f, 0},
                                                  {68, 68});
        Image& back = slot.AddComponent<Image>();
        back.sprite = {CITY_ATLAS, "bubble"};
        back.raycastTarget = false;
        GameObject& iconObject = engine::ui::MakeElement(slot, "Dish");
        iconObject.GetComponent<RectTransform>()->Stretch(12, 12, 12, 12);
        Image& icon = iconObject.AddComponent<Image>();
        icon.raycastTarget = false;
        icon.preserveAspect = true;
        GameObject& maskObject = engine::ui::MakeElement(slot, "Spoiling");
        maskObject.GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
        Image& mask = maskObject.AddComponent<Image>();
        mask.sprite = {"ui", "circle"};
        mask.color = Color{0.55f, 0.1f, 0.08f, 0.55f};
        // The red tint spreads round the dish like a clock hand as fillAmount goes from 0 to 1.
        mask.fillMethod = engine::FillMethod::Radial360;
        mask.fillAmount = 0;
        mask.raycastTarget = false;
        auto& setting = slot.AddComponent<FoodSetting>();
        setting.foodIcon = icon;
        setting.expiredMask = mask;
        // The slot is returned hidden and its icon has no sprite yet, so the caller has to give it
        // a dish and switch it on.
        slot.SetActive(false);
        return setting;
    };

    GameObject& mapObject = engine::ui::MakeElement(hud, "MiniMap");
    auto& mapRect = *mapObject.GetComponent<RectTransform>();
    mapRect.Place({1, 0}, {-12, TOP_BAR + 10}, MINIMAP_SIZE);
    auto& mapView = mapObject.AddComponent<MiniMapView>();
    mapView.city = settings.city;
    mapView.orders = food;
    mapView.rider = rider;
    mapView.camera = camera;
    for (AICarSettings* c : cars) {
        mapView.cars.emplace_back(c);
    }
    Button& mapButton = mapObject.AddComponent<Button>();
    Text& remind = MakeLabel(mapObject, "Remind", "Tap to expand map", 16, colors::TEXT,
                             engine::FontStyle::Bold);
    // Under the map's right edge, so the caption stays on screen beside the screen's edge.
    remind.rect().Place({1, 1}, {0, 26}, {200, 24});
    remind.settings.horizontal = engine::ui::HorizontalAlign::Right;
    remind.gameObject().SetActive(false);
    auto& minimap = mapObject.AddComponent<MiniMapSetting>();
    minimap.MiniMap = mapRect;
    minimap.Remind = remind;
    mapButton.onClick.Subscribe([&minimap] { minimap.EnlargeMinimize(); });

    GameObject& stickObject = engine::ui::MakeElement(hud, "Joystick");
    stickObject.GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -36}, {200, 200});
    auto& stick = stickObject.AddComponent<engine::ui::Joystick>();
    stick.color = Color{0.06f, 0.08f, 0.13f, 0.45f};
    stick.knobColor = Color{1, 1, 1, 0.85f};
    rider.theJoyStick = stick;

    // The panels.
    GameObject* card = nullptr;
    GameObject& starting = DimmedPanel(hud, "Starting", card);
    CardText(*card, "Title", "City Delivery", 34, colors::GOLD, engine::FontStyle::Bold, 48);
    CardText(*card, "Body",
             "Collect food at the restaurants and bring it to the houses before it spoils. "
             "Steer with the joystick; stop in a zone to pick up or hand over.",
             20, colors::TEXT, engine::FontStyle::Regular, 110);
    Button& startButton = CardButton(*card, "Start Button", "Start", colors::GOOD);
    Button& startExit = CardButton(*card, "Start Exit", "Back to the board", colors::SECONDARY);
    ui.Starting = starting;

    GameObject& option = DimmedPanel(hud, "OptionPanel", card);
    CardText(*card, "Title", "Paused", 34, colors::TEXT, engine::FontStyle::Bold, 48);
    Button& resume = CardButton(*card, "Resume Button", "Resume", colors::GOOD);
    Button& restart = CardButton(*card, "Restart Button", "Restart", colors::ACCENT);
    Button& pauseExit = CardButton(*card, "Pause Exit", "Back to the board", colors::SECONDARY);
    ui.OptionPanel = option;

    GameObject& end = DimmedPanel(hud, "EndGamePanel", card);
    Text& goodJob =
        CardText(*card, "GoodJobText", "Good job!", 38, colors::GOLD, engine::FontStyle::Bold, 52);
    Text& endText =
        CardText(*card, "EndGameTxt", "", 22, colors::TEXT, engine::FontStyle::Regular, 130);
    endText.settings.wrap = true;
    Button& again = CardButton(*card, "Play Again", "Play again", colors::GOOD);
    Button& endExit = CardButton(*card, "End Exit", "Back to the board", colors::SECONDARY);
    ui.EndGamePanel = end;
    ui.GoodJobText = goodJob.gameObject();
    ui.EndGameTxt = endText;

    startButton.onClick.Subscribe([&ui] { ui.StartButton(); });
    // The panel and the clock go together: pausing shows one and stops the other, and resuming
    // undoes both. `option` is a reference to a scene object, so the capture stays valid after
    // this function ends; a local pointer such as `card` could not be captured by reference like
    // this.
    pause.onClick.Subscribe([&ui, &option] {
        option.SetActive(true);
        ui.PauseTime();
    });
    resume.onClick.Subscribe([&ui, &option] {
        option.SetActive(false);
        ui.ResumeTime();
    });
    // Restart is shared by the pause and end panels, so each handler first hides the panel it was
    // pressed on.
    restart.onClick.Subscribe([&ui, &option] {
        option.SetActive(false);
        ui.Restart();
    });
    again.onClick.Subscribe([&ui, &end] {
        end.SetActive(false);
        ui.Restart();
    });
    // All three exit buttons go through exitToBoard, so leaving works the same from the start,
    // pause and end panels.
    for (Button* exit : {&startExit, &pauseExit, &endExit}) {
        exit->onClick.Subscribe([&game] { game.exitToBoard(); });
    }
    // Both pointers are borrowed, as the objects belong to the scene, and the root is still
    // inactive.
    return {&root, &game};
}

}  // namespace scenes
