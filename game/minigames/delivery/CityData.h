#pragma once
// The delivery city as authored data (assets/delivery/city.json): its bounds, the road grid
// (junctions and the straight roads between them), the solid blocks, the restaurants, houses
// and other buildings with their pick-up and drop-off zones, the dishes, the rider's start,
// the cars with their starting and parking zones, and the zones that put cars back. World
// units, x to the right and y up, the origin at the city's bottom-left corner. Rectangles are
// [centre x, centre y, width, height].

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace delivery {

struct CityJunction {
    std::string name;
    float x = 0, y = 0;
    template <typename V>
    void VisitFields(V& v) {
        v("name", name);
        v("x", x);
        v("y", y);
    }
};

struct CityRoad {
    std::string from, to;
    template <typename V>
    void VisitFields(V& v) {
        v("from", from);
        v("to", to);
    }
};

struct CityBlock {
    std::vector<float> rect;
    template <typename V>
    void VisitFields(V& v) {
        v("rect", rect);
    }
};

// A restaurant, house or other building: where it stands, which way its front faces (0: its
// door at the bottom), and where its zone is (none for other buildings).
struct CityBuilding {
    std::string name;
    float x = 0, y = 0, rotation = 0;
    std::vector<float> zone;  // [x, y]
    template <typename V>
    void VisitFields(V& v) {
        v("name", name);
        v("x", x);
        v("y", y);
        v("rotation", rotation);
        v("zone", zone);
    }
};

struct CityFood {
    std::string FoodName;
    bool isDessert = false;
    float ExpiredPeriod = 20;
    std::string sprite;
    template <typename V>
    void VisitFields(V& v) {
        v("FoodName", FoodName);
        v("isDessert", isDessert);
        v("ExpiredPeriod", ExpiredPeriod);
        v("sprite", sprite);
    }
};

struct CityPoint {
    float x = 0, y = 0;
    template <typename V>
    void VisitFields(V& v) {
        v("x", x);
        v("y", y);
    }
};

// A car parked at its start, facing `rotation` degrees (0: up), that drives forward at
// `speed` units per second once started.
struct CityCar {
    std::string name;
    float x = 0, y = 0, rotation = 0, speed = 120;
    std::string color;
    template <typename V>
    void VisitFields(V& v) {
        v("name", name);
        v("x", x);
        v("y", y);
        v("rotation", rotation);
        v("speed", speed);
        v("color", color);
    }
};

// The zone that starts `car` once every car of `group` stands parked.
struct CityCarStart {
    int car = 0;
    std::vector<float> zone;
    std::vector<int> group;
    template <typename V>
    void VisitFields(V& v) {
        v("car", car);
        v("zone", zone);
        v("group", group);
    }
};

// The zone that parks `cars` when the rider rides into it.
struct CityParking {
    std::vector<float> zone;
    std::vector<int> cars;
    template <typename V>
    void VisitFields(V& v) {
        v("zone", zone);
        v("cars", cars);
    }
};

struct CityZone {
    std::vector<float> zone;
    template <typename V>
    void VisitFields(V& v) {
        v("zone", zone);
    }
};

struct CityCarZone {
    float length = 110, width = 70;
    template <typename V>
    void VisitFields(V& v) {
        v("length", length);
        v("width", width);
    }
};

struct CityData {
    std::vector<float> bounds;  // [x, y, width, height], bottom-left corner first
    float roadWidth = 120;
    std::map<std::string, int> layers;  // "carReset", "buildings", "cars"
    std::vector<CityJunction> junctions;
    std::vector<CityRoad> roads;
    std::vector<CityBlock> blocks;
    std::vector<CityBuilding> restaurants, houses, offices;
    std::vector<CityFood> foods;
    std::vector<int> excludedFoods;
    CityPoint rider;
    std::vector<CityCar> cars;
    std::vector<CityCarStart> carStarts;
    std::vector<CityParking> parking;
    std::vector<CityZone> resetZones;
    CityCarZone carZone;
    std::vector<float> zoneSize;  // [width, height] of pick-up and drop-off zones

    template <typename V>
    void VisitFields(V& v) {
        v("bounds", bounds);
        v("roadWidth", roadWidth);
        v("layers", layers);
        v("junctions", junctions);
        v("roads", roads);
        v("blocks", blocks);
        v("restaurants", restaurants);
        v("houses", houses);
        v("offices", offices);
        v("foods", foods);
        v("excludedFoods", excludedFoods);
        v("rider", rider);
        v("cars", cars);
        v("carStarts", carStarts);
        v("parking", parking);
        v("resetZones", resetZones);
        v("carZone", carZone);
        v("zoneSize", zoneSize);
    }

    // Parses and checks the text: rectangles of four numbers, points of two, car and junction
    // references that exist. Throws std::runtime_error naming what is wrong.
    static CityData FromJsonText(std::string_view text);
    static CityData FromFile(const std::filesystem::path& file);

    int Layer(const std::string& name, int fallback) const;
    // The city's box as min and max corners.
    engine::Vec2 minCorner() const;
    engine::Vec2 maxCorner() const;
    const CityJunction* FindJunction(std::string_view name) const;
    // The junction nearest to a point.
    const CityJunction& NearestJunction(engine::Vec2 point) const;
    // Junction names from `from` to `to` along the roads, shortest by distance (both ends
    // included); empty when no roads join them.
    std::vector<std::string> Route(std::string_view from, std::string_view to) const;
};

// The asset file of the city.
inline constexpr const char* CITY_FILE = "delivery/city.json";

}  // namespace delivery
