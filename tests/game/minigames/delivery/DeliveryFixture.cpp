#include "tests/game/minigames/delivery/DeliveryFixture.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "game/board/CategoryTile.h"
#include "game/minigames/TypeCMiniGame.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/CityDelivery_UIManager.h"
#include "game/minigames/delivery/Env_House.h"
#include "game/minigames/delivery/Env_Restaurant.h"
#include "game/minigames/delivery/FoodManage.h"
#include "game/minigames/delivery/PlayerMovement.h"
#include "game/screens/TileContentView.h"
#include "tests/game/support/AssetText.h"

namespace gametest {
namespace {

std::filesystem::path MakeFolder() {
    static std::atomic<int> serial{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("quorvale-delivery-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

int RecordedReports::Count(Enumerations::CustomEventEnum ev) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [ev](const Entry& e) { return e.ev == ev; }));
}

DeliveryFixture::DeliveryFixture()
    : folder(MakeFolder()),
      audio(clock, engine::SoundBank::FromFile(AssetRoot() / "sounds" / "bank.json")) {
    prefsSlot.emplace(folder);
    physics.Install(engine);
    scene = &engine.CreateScene("MainGameBoard");
    city = std::make_shared<const delivery::CityData>(
        delivery::CityData::FromFile(AssetRoot() / delivery::CITY_FILE));
    scenes::DeliverySettings settings;
    settings.city = city;
    settings.prefs = &*prefsSlot;
    settings.reports = &reports;
    built = scenes::BuildDeliveryMiniGame(*scene, settings);
    engine::GameObject& tileObject = scene->CreateObject("1F58");
    tile = &tileObject.AddComponent<CategoryTile>();
    tile->tileData.code = "F5";
    view = &scene->CreateObject("Type-C L2 Content View").AddComponent<TileContentView>();
    view->kind = TileContentView::Kind::L2C;
    view->currentTile = *tile;
    auto* link = built.root->GetComponent<TypeCMiniGame>();
    link->typeCContentUI = *view;
    view->currentMiniGame = *link;
    game = built.game;
    ui = built.root->GetComponent<delivery::CityDelivery_UIManager>();
    food = built.root->GetComponentInChildren<delivery::FoodManage>(true);
    rider = built.root->GetComponentInChildren<delivery::PlayerMovement>(true);
}

DeliveryFixture::~DeliveryFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void DeliveryFixture::Show() {
    built.root->SetActive(true);
    Frames(2);
}

void DeliveryFixture::StartRun() {
    ui->StartButton();
    Frames(1);
}

void DeliveryFixture::PlaceRider(float x, float y) {
    rider->transform().SetPosition({x, y, 0});
    Frames(2);
}

void DeliveryFixture::PlaceRiderAtZoneOf(const engine::GameObject& building, const char* zone) {
    const engine::Transform* z = building.transform().Find(zone);
    ASSERT_NE(z, nullptr) << zone;
    const engine::Vec3 p = z->position();
    PlaceRider(p.x, p.y);
}

delivery::Env_Restaurant& DeliveryFixture::BusyRestaurant() {
    const int resID = food->theOrderList.front().resID;
    return *food->Restaurant(resID);
}

bool DeliveryFixture::DeliverOne() {
    if (food->theOrderList.empty()) {
        return false;
    }
    const delivery::FoodOrder order = food->theOrderList.front();
    PlaceRiderAtZoneOf(food->Restaurant(order.resID)->gameObject(), "Pick-up Zone");
    Advance(1.6);
    delivery::Env_House* house = food->House(order.houseID);
    if (house == nullptr || !house->isOrdering) {
        return false;
    }
    PlaceRiderAtZoneOf(house->gameObject(), "Drop-off Zone");
    Advance(1.6);
    PlaceRider(city->rider.x, city->rider.y);
    return !house->isOrdering;
}

int DeliveryFixture::Played(const std::string& sound) const {
    return static_cast<int>(
        std::count_if(audio.events().begin(), audio.events().end(), [&](const auto& e) {
            return e.action == "play" && e.group == "Delivery" && e.name == sound;
        }));
}

}  // namespace gametest
