// The rider, the traffic and the minimap on the manual clock: the stick's half and full push,
// the coast after release, the facing with its turning sound at most once a second, cars
// started by their zones only when their group is parked, stopped and honking in front of the
// rider, parked again by a reset; and the minimap's reminder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputQueue.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/minigames/delivery/AICarSettings.h"
#include "game/minigames/delivery/Bike_Camera.h"
#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/CityDelivery_GameManager.h"
#include "game/minigames/delivery/MiniMapSetting.h"
#include "game/minigames/delivery/MiniMapView.h"
#include "game/minigames/delivery/PlayerMovement.h"
#include "game/minigames/delivery/Sound_DetectorPlayer.h"
#include "tests/game/minigames/delivery/DeliveryFixture.h"

namespace gametest {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// Touch input is pushed into the platform's queue, so a test runs frames after Hold or Release
// before it checks the rider. Touch 7 is the one finger used throughout.
class RiderTrafficTest : public DeliveryFixture {
protected:
    // Holds the joystick's knob at `axes` (x right, y up) with touch 7.
    void Hold(Vec2 axes) {
        // The knob's travel is worked out from the joystick's rectangle on screen, so the helper
        // keeps working when the layout or handleRange changes.
        const engine::Rect r = rider->theJoyStick->rect().screenRect();
        const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
        const float range = r.w / 2 * rider->theJoyStick->handleRange;
        // Began is sent only while the stick is free. A second Hold then drags the same finger on,
        // which lets a test swing from 10 to 80 degrees without a release that would start the
        // coast.
        if (!rider->theJoyStick->held()) {
            platform.input.PushTouch(7, TouchPhase::Began, c);
        }
        // Screen y grows downward while the axes count y upward, hence the minus: axes {0, -0.6}
        // put the finger 0.6 of the range below the centre.
        platform.input.PushTouch(7, TouchPhase::Moved,
                                 {c.x + axes.x * range, c.y - axes.y * range});
    }
    void Release() { platform.input.PushTouch(7, TouchPhase::Ended, {0, 0}); }
    float Speed() const {
        // The length of the velocity, so riding down or left gives a positive speed too.
        const Vec2 v = rider->rb->velocity();
        return std::hypot(v.x, v.y);
    }
    // The entry is dereferenced unchecked, so index must name a car the game has.
    delivery::AICarSettings& Car(int index) { return *game->cars[static_cast<std::size_t>(index)]; }
    // The number in the scene path is the one Car takes in these tests: zone 2 goes with car 2.
    engine::GameObject& CarStartZone(int index) {
        return *scene->FindByPath(std::string(scenes::DELIVERY_ROOT_NAME) +
                                  "/City/Traffic/Car Start " + std::to_string(index));
    }
};

struct PushCase {
    Vec2 axes;
    float topSpeed;
};

class RiderPushTest : public RiderTrafficTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RiderPushTest, TheStickPushSetsTheTopSpeedReachedInTwoSeconds) {
    Show();
    StartRun();
    // On a long open road in the push's direction: along the road at y 720 from its west
    // end, or down the middle road from its north end.
    if (GetParam().axes.x > 0) {
        // The fastest case rides up to 500 units in 2.5 seconds at 200, then about 300 more while
        // it coasts. The start must leave that much free road, or a wall would change the measured
        // speed.
        PlaceRider(140, 720);
    } else {
        PlaceRider(800, 1900);
    }
    Hold(GetParam().axes);
    Advance(1.0);
    EXPECT_LT(Speed(), GetParam().topSpeed) << "still speeding up";
    // Now 2.5 seconds into the push, half a second more than the speeding up needs, so only the
    // steady top speed is measured.
    Advance(1.5);
    EXPECT_NEAR(Speed(), GetParam().topSpeed, 1.0f);
    Release();
    // The speed falls evenly over the coast, so half its time leaves half the speed: from 200
    // about 100, give or take 10.
    Advance(1.5);
    EXPECT_NEAR(Speed(), GetParam().topSpeed / 2, GetParam().topSpeed * 0.05f)
        << "half way through the three-second coast";
    // 3.1 seconds after the release, just past the end of the coast.
    Advance(1.6);
    EXPECT_LT(Speed(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Pushes, RiderPushTest,
                         ::testing::Values(PushCase{{0.5f, 0}, 100},   // squared length 0.25
                                           PushCase{{0.7f, 0}, 100},   // 0.49
                                           PushCase{{0, -0.6f}, 100},  // 0.36
                                           PushCase{{0.75f, 0}, 200},  // 0.5625
                                           PushCase{{1, 0}, 200}, PushCase{{0, -1}, 200}));

TEST_F(RiderTrafficTest, EveryDiagonalOfTheKeysSteersTheRider) {
    // Up with left (or down with right) gives axes that add up to nothing; the rider still
    // rides that way.
    Show();
    StartRun();
    // Two keys held together and the sign of the movement expected on each axis.
    struct Keys {
        const char* a;
        const char* b;
        Vec2 direction;
    };
    // Arrow names and letters are mixed so that both key sets are tried. Only the first two pairs
    // have axes that sum to zero; the other two are the plain cases beside them.
    const Keys diagonals[] = {{"up", "left", {-1, 1}},
                              {"s", "d", {1, -1}},
                              {"w", "d", {1, 1}},
                              {"down", "left", {-1, -1}}};
    for (const Keys& k : diagonals) {
        SCOPED_TRACE(std::string(k.a) + "+" + k.b);
        PlaceRider(800, 1320);  // a junction: room on every side
        // A short run after the placing, so that the starting point is read from a rider who has
        // settled.
        Advance(0.1);
        const engine::Vec3 from = rider->transform().position();
        platform.input.SetKeyHeld(k.a, true);
        platform.input.SetKeyHeld(k.b, true);
        Advance(0.5);
        // The keys go up before the end point is read, so a failed expectation can't leave them
        // held for the next pair.
        platform.input.SetKeyHeld(k.a, false);
        platform.input.SetKeyHeld(k.b, false);
        const engine::Vec3 to = rider->transform().position();
        // Multiplying by the expected sign makes progress positive for each diagonal: with s and
        // d, a change of -15 in y times -1 counts as 15. Both axes must pass, so riding straight
        // along one of them fails.
        EXPECT_GT((to.x - from.x) * k.direction.x, 10);
        EXPECT_GT((to.y - from.y) * k.direction.y, 10);
        // Longer than the three-second coast, otherwise speed left over from this pair would carry
        // into the next.
        Advance(3.5);  // coasted to a stop
    }
}

TEST_F(RiderTrafficTest, TheFacingTurnsPastFifteenDegreesWithOneTurningSoundASecond) {
    Show();
    StartRun();
    // Degrees run anticlockwise from the right with y up, so 90 is straight up. The result has
    // length 1, a full push.
    const auto at = [](float degrees) {
        return Vec2{std::cos(degrees * engine::kDegToRad), std::sin(degrees * engine::kDegToRad)};
    };
    // 10 degrees is within fifteen of straight right, so the facing changes from its first value
    // and the first turning sound plays.
    Hold(at(10));
    Frames(3);
    EXPECT_EQ(rider->currentDir, 1);
    const int turnsAtRight = Played("Turning");
    EXPECT_EQ(turnsAtRight, 1) << "up to right";
    Hold(at(20));
    Frames(3);
    EXPECT_EQ(rider->currentDir, 1) << "20 degrees keeps the facing";
    // Lets the one-second limit on the turning sound run out, so that the next turn is heard.
    Advance(1.1);
    // 80 degrees lies 10 from straight up, close enough to turn.
    Hold(at(80));
    Frames(3);
    EXPECT_EQ(rider->currentDir, 2);
    EXPECT_EQ(Played("Turning"), 2);
    // Only three frames after the last sound, so the facing changes but the sound is held back.
    // -170 lies 10 degrees from left. The picture's angle is the stick's less 90, brought into 0
    // to 360: -170 - 90 + 360 = 100.
    Hold(at(-170));
    Frames(3);
    EXPECT_EQ(rider->currentDir, 3) << "left";
    EXPECT_EQ(Played("Turning"), 2) << "not again within a second";
    // The bike picture faces the stick.
    EXPECT_NEAR(rider->theSprite->transform().eulerAngles().z, std::fmod(-170.0f - 90 + 360, 360),
                0.5f);
}

TEST_F(RiderTrafficTest, AStartingZoneSendsItsCarOffOnlyWhenItsGroupIsParked) {
    Show();
    StartRun();
    // Zone 2 starts car 2 when cars 2 and 4 are parked.
    delivery::AICarSettings& other = Car(4);
    // 50 units off its start is enough for car 4 to count as not parked, which holds back the
    // whole group.
    other.transform().SetPosition(other.startingPoint + engine::Vec3{0, 50, 0});
    const engine::Vec3 zone = CarStartZone(2).transform().position();
    PlaceRider(zone.x, zone.y);
    Frames(5);
    EXPECT_FALSE(Car(2).isMove) << "car 4 is away from its start";
    // The rider doesn't move between the two checks. The zone therefore has to test the group
    // again while he stays inside; a test made only on entry would never start the car.
    other.reset();
    Frames(5);
    EXPECT_TRUE(Car(2).isMove) << "staying in the zone starts it once the group is parked";
    // Takes the rider out of the zone, to show that he is needed only for the start.
    PlaceRider(city->rider.x, city->rider.y);
    Advance(1);
    EXPECT_TRUE(Car(2).isMove) << "a car that left its start drives on";
    EXPECT_FALSE(Car(2).AtStart());
}

TEST_F(RiderTrafficTest, ARiderInFrontStopsTheCarWhichHonksAndDrivesOnAfterwards) {
    Show();
    StartRun();
    delivery::AICarSettings& car = Car(0);
    const engine::Vec3 zone = CarStartZone(0).transform().position();
    // Passing through the zone is enough. The rider goes straight back to his own start so that he
    // isn't in the car's way when it sets off.
    PlaceRider(zone.x, zone.y);
    PlaceRider(city->rider.x, city->rider.y);
    ASSERT_TRUE(car.isMove);
    // The car needs to be under way first, so that the stop below is a real change.
    Advance(0.5);
    // Stand a little ahead of the car, in its zone (it drives up the screen).
    const engine::Vec3 p = car.transform().position() + car.transform().up() * 90;
    // The trigger and the speed are checked with no further frames, so the stop has to follow from
    // the placing itself.
    PlaceRider(p.x, p.y);
    EXPECT_TRUE(car.isTrigger);
    EXPECT_EQ(car.speed, 0);
    // Taken after the stop, as the exact place the car must still hold two seconds later.
    const engine::Vec3 stopped = car.transform().position();
    // The rider's arrival started the car's engine sound; it fades out while the car waits.
    Advance(0.4);
    EXPECT_GE(Played("CarMoving"), 1);
    const delivery::Sound_DetectorPlayer* engineSound = car.drivingDetect.Get();
    ASSERT_NE(engineSound, nullptr);
    const engine::AudioSource* source = engineSound->mSource.Get();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->isPlaying());
    // The source plays on at a falling volume: after 0.4 seconds it must be more than 0.25 below
    // the detector's full level, which a sound that merely started quietly enough would not show
    // without the isPlaying check before it.
    EXPECT_LT(source->volume(), engineSound->volume - 0.25f) << "fading";
    // Brings the wait to two seconds. The position is compared exactly, so even a slow creep
    // fails.
    Advance(1.6);
    EXPECT_EQ(car.transform().position(), stopped);
    EXPECT_EQ(Played("CarHonking"), 1) << "one honk while it waits";
    // Leaving the zone gives the car its movingSpeed back at once; isMove was never cleared by the
    // stop, so no starting zone is needed again.
    PlaceRider(city->rider.x, city->rider.y);
    EXPECT_FALSE(car.isTrigger);
    EXPECT_EQ(car.speed, car.movingSpeed);
    Advance(0.5);
    EXPECT_GT(car.transform().position().y, stopped.y + 10);

    // The reset parks a car in the middle of its drive, and its effect is checked without running
    // a frame.
    game->gameReset();
    EXPECT_FALSE(car.isMove);
    EXPECT_TRUE(car.AtStart());
}

TEST_F(RiderTrafficTest, ACarMeetingAnotherCarLetsCarsPassThroughBuildingsForGood) {
    Show();
    StartRun();
    auto* world = engine::physics2d::PhysicsWorld2D::Current();
    ASSERT_NE(world, nullptr);
    const int cars = city->Layer("cars", 12), buildings = city->Layer("buildings", 11);
    // The layers must still collide at this point, or the check after the meeting would prove
    // nothing.
    ASSERT_FALSE(world->GetIgnoreLayerCollision(cars, buildings));
    delivery::AICarSettings& a = Car(0);
    delivery::AICarSettings& b = Car(1);
    // Car 1 in the zone in front of car 0.
    b.transform().SetPosition(a.transform().position() +
                              a.transform().up() * (36 + city->carZone.length / 2));
    // A few frames for the physics to report the overlap made by moving the car.
    Frames(3);
    EXPECT_TRUE(world->GetIgnoreLayerCollision(cars, buildings));
    // The ignored pair of layers belongs to the physics world and not to a car, so parking the
    // cars leaves it set.
    game->gameReset();
    EXPECT_TRUE(world->GetIgnoreLayerCollision(cars, buildings)) << "a reset keeps it";
}

TEST_F(RiderTrafficTest, ACarReachingAResetZoneJumpsBackToItsStart) {
    Show();
    StartRun();
    delivery::AICarSettings& car = Car(1);  // heading right along a road to the city's edge
    // Set directly, so the car drives without the rider having to visit its starting zone.
    car.isMove = true;
    PlaceRider(city->rider.x, city->rider.y);
    bool back = false;
    for (int i = 0; i < 200 && !back; ++i) {
        Advance(0.1);
        back = car.AtStart() || car.transform().position().x < car.startingPoint.x + 20;
        if (i > 5 && back) {
            break;
        }
    }
    EXPECT_TRUE(back) << "the car came back from the edge";
    EXPECT_LT(car.transform().position().x, city->maxCorner().x);
}

TEST_F(RiderTrafficTest, TheCameraFollowsTheRiderInsideTheCity) {
    Show();
    StartRun();
    auto* camera = built.root->GetComponentInChildren<delivery::Bike_Camera>();
    // So near the lower left corner that a camera centred on the rider would go beyond its limits;
    // both coordinates stop at minPostion.
    PlaceRider(30, 30);
    Advance(1);
    const engine::Vec3 c = camera->transform().position();
    EXPECT_FLOAT_EQ(c.x, camera->minPostion.x) << "clamped at the city's left edge";
    EXPECT_NEAR(c.y, camera->minPostion.y, 0.01f);
    PlaceRider(800, 1000);
    // The camera gets a second to catch up. Away from the edges its x is the rider's and its y is
    // the rider's plus offSet.y.
    Advance(1);
    EXPECT_NEAR(camera->transform().position().x, 800, 0.5f);
    EXPECT_NEAR(camera->transform().position().y, 1000 + camera->offSet.y, 0.5f);
}

TEST_F(RiderTrafficTest, TheMinimapRemindsAtOnceWhenEnlargedAndTwoSecondsAfterShrinking) {
    Show();
    auto* map = delivery::MiniMapSetting::instance.Get();
    ASSERT_NE(map, nullptr);
    // Longer than the two-second delay of the small map, so the reminder would have shown by now
    // if it didn't depend on playing.
    Advance(5);
    EXPECT_FALSE(map->Remind->gameObject().activeSelf()) << "no reminder while not playing";
    StartRun();
    map->EnlargeMinimize();
    // A single frame is enough here, as an enlarged map reminds without a delay.
    Frames(1);
    EXPECT_TRUE(map->Enlarge);
    EXPECT_NEAR(map->MiniMap->sizeDelta.x, 540 * 0.8f, 0.01f);
    EXPECT_TRUE(map->Remind->gameObject().activeSelf());
    EXPECT_EQ(map->Remind->text(), "Tap to shrink map");
    EXPECT_EQ(Played("EnLargeMap"), 1);
    // The reminder has to hide by itself within this time; nothing is tapped.
    Advance(2.6);
    EXPECT_FALSE(map->Remind->gameObject().activeSelf());

    map->EnlargeMinimize();
    EXPECT_FALSE(map->Enlarge);
    EXPECT_EQ(Played("NormalMap"), 1);
    // 1.9 and then 2.1 seconds after the shrinking, one check on each side of the two-second
    // delay.
    Advance(1.9);
    EXPECT_FALSE(map->Remind->gameObject().activeSelf());
    Advance(0.2);
    EXPECT_TRUE(map->Remind->gameObject().activeSelf());
    EXPECT_EQ(map->Remind->text(), "Tap to expand map");
}

TEST_F(RiderTrafficTest, TheMinimapDrawsNothingOutsideItsBoxWhereverTheRiderIs) {
    // At the city's edges the camera sees past the city; the view's frame stays on the map.
    Show();
    StartRun();
    auto* map = delivery::MiniMapSetting::instance.Get();
    ASSERT_NE(map, nullptr);
    auto* picture = map->MiniMap->gameObject().GetComponent<delivery::MiniMapView>();
    ASSERT_NE(picture, nullptr);
    const Vec2 lo = city->minCorner(), hi = city->maxCorner();
    // Three corners, 40 units inside the city, where the view would reach past the edge, and the
    // middle of the city as the plain case.
    const Vec2 corners[] = {{lo.x + 40, lo.y + 40},
                            {hi.x - 40, hi.y - 40},
                            {lo.x + 40, hi.y - 40},
                            {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}};
    for (const bool enlarged : {false, true}) {
        // The call is a toggle, so it is made only when the map has the other size; calling it
        // each round would swap the sizes of the test.
        if (map->Enlarge != enlarged) {
            map->EnlargeMinimize();
        }
        for (const Vec2 at : corners) {
            SCOPED_TRACE(testing::Message()
                         << (enlarged ? "enlarged" : "small") << " at " << at.x << "," << at.y);
            PlaceRider(at.x, at.y);
            // Time for the camera to reach the new place, so that the picture is judged at the
            // edge and not on the way there.
            Advance(1.5);
            const engine::Rect box = picture->rect().screenRect();
            // A fresh list for each place, drawn by this view alone, so each rectangle in it comes
            // from the minimap.
            engine::DrawList list;
            engine::ui::DrawContext context{list, fonts, 1, 0, {}};
            picture->Draw(context);
            // An empty list would pass the loop below without checking anything.
            ASSERT_GT(list.rects().size(), 10u);
            for (const engine::DrawRect& r : list.rects()) {
                // All four sides are compared, with 0.01 allowed for rounding.
                EXPECT_GE(r.rect.x, box.x - 0.01f);
                EXPECT_GE(r.rect.y, box.y - 0.01f);
                EXPECT_LE(r.rect.x + r.rect.w, box.x + box.w + 0.01f);
                EXPECT_LE(r.rect.y + r.rect.h, box.y + box.h + 0.01f);
            }
        }
    }
}

}  // namespace
}  // namespace gametest
