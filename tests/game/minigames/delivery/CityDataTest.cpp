// The shipped city reads and holds together, routes run along its roads, and broken city
// files are refused with what is wrong.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/minigames/delivery/CityData.h"
#include "game/minigames/delivery/FoodManage.h"
#include "tests/game/support/AssetText.h"

namespace gametest {
namespace {

using delivery::CityData;

TEST(CityDataTest, TheShippedCityHasItsPartsAndEveryJunctionIsReachable) {
    const CityData city = CityData::FromFile(AssetRoot() / delivery::CITY_FILE);
    EXPECT_GE(city.restaurants.size(), 3u);
    EXPECT_GE(city.houses.size(), 10u);
    EXPECT_EQ(city.Layer("carReset", 0), 10);
    for (const auto& j : city.junctions) {
        EXPECT_FALSE(city.Route(city.junctions.front().name, j.name).empty()) << j.name;
    }
    // Every house can order from some restaurant farther than 20 units.
    for (const auto& h : city.houses) {
        int far = 0;
        for (const auto& r : city.restaurants) {
            far += delivery::FoodManage::CheckDistance(20, {r.x, r.y, 0}, {h.x, h.y, 0}) ? 1 : 0;
        }
        EXPECT_GT(far, 0);
    }
}

TEST(CityDataTest, ARouteIsTheShortestChainOfRoads) {
    const CityData city = CityData::FromFile(AssetRoot() / delivery::CITY_FILE);
    const auto route = city.Route("J00", "J22");
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.front(), "J00");
    EXPECT_EQ(route.back(), "J22");
    EXPECT_EQ(route.size(), 5u) << "two roads across, two up, on the grid";
    EXPECT_EQ(city.NearestJunction({790, 130}).name, "J01");
    EXPECT_TRUE(city.Route("J00", "nowhere").empty());
}

struct BrokenCase {
    const char* patch;  // a member added at the end of the shipped text, replacing its own
    const char* message;
};

class BrokenCityTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCityTest, IsRefusedWithTheReason) {
    std::string text = ReadAsset(delivery::CITY_FILE);
    const std::size_t at = text.rfind('}');
    ASSERT_NE(at, std::string::npos);
    text.insert(at, std::string(", ") + GetParam().patch);
    try {
        CityData::FromJsonText(text);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCityTest,
    ::testing::Values(BrokenCase{"\"roads\": [{\"from\": \"J00\", \"to\": \"J99\"}] ", "J99"},
                      BrokenCase{"\"parking\": [{\"zone\": [1, 2, 3, 4], \"cars\": [42]}] ",
                                 "car 42"},
                      BrokenCase{"\"resetZones\": [{\"zone\": [1, 2]}] ", "reset zone"},
                      BrokenCase{"\"roadWidth\": \"wide\" ", "roadWidth"}));

}  // namespace
}  // namespace gametest
