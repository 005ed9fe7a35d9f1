/*
 * Loads the city from JSON, refuses data that later code could not index, and answers questions
 * about its road network. File loading feeds the text parser, which fills the struct and then
 * checks it, so a city obtained this way has usable bounds, at least one junction and valid
 * references. The lookups rely on those checks and do not repeat them; a struct filled by hand
 * must meet them itself. Junctions are referred to by name, cars and dishes by their zero-based
 * position in the lists.
 */
#include "game/minigames/delivery/CityData.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <queue>
#include <sstream>
#include <stdexcept>

#include "common/json/Record.h"

namespace delivery {
namespace {

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("city: " + what);
    }
}

// The size is tested first, so a short list fails before its third or fourth number is read. Zero
// sizes are refused too: [5, 5, 10, 0] throws.
void ExpectRect(const std::vector<float>& r, const std::string& what) {
    Expect(r.size() == 4 && r[2] > 0 && r[3] > 0, what + " must be [x, y, width, height]");
}

// With 3 cars, 0 to 2 pass, while 3 and -1 throw.
void ExpectCar(int index, std::size_t count, const std::string& what) {
    Expect(index >= 0 && static_cast<std::size_t>(index) < count,
           what + " names car " + std::to_string(index) + ", which does not exist");
}

}  // namespace

CityData CityData::FromJsonText(std::string_view text) {
    CityData city;
    try {
        city = common::json::FromJson<CityData>(text);
    } catch (const common::json::JsonError& e) {
        // Parser errors are rethrown with the type and prefix of the checks below, so callers
        // handle a single kind of failure.
        throw std::runtime_error(std::string("city: ") + e.what());
    }
    // The corner methods index all four numbers of the bounds without looking at the size.
    ExpectRect(city.bounds, "bounds");
    Expect(city.zoneSize.size() == 2, "zoneSize must be [width, height]");
    // NearestJunction starts from the first junction, which must therefore exist.
    Expect(!city.junctions.empty(), "no junctions");
    for (const CityBlock& b : city.blocks) {
        ExpectRect(b.rect, "a block's rect");
    }
    for (const CityRoad& r : city.roads) {
        Expect(city.FindJunction(r.from) != nullptr && city.FindJunction(r.to) != nullptr,
               "road " + r.from + "-" + r.to + " names a junction that does not exist");
    }
    // Offices are left out because they may come without a zone.
    for (const auto* list : {&city.restaurants, &city.houses}) {
        for (const CityBuilding& b : *list) {
            Expect(b.zone.size() == 2, "every restaurant and house needs a zone [x, y]");
        }
    }
    Expect(!city.restaurants.empty() && !city.houses.empty(), "no restaurants or no houses");
    for (const CityCarStart& s : city.carStarts) {
        ExpectRect(s.zone, "a car start's zone");
        ExpectCar(s.car, city.cars.size(), "a car start");
        for (int c : s.group) {
            ExpectCar(c, city.cars.size(), "a car start's group");
        }
    }
    for (const CityParking& p : city.parking) {
        ExpectRect(p.zone, "a parking zone");
        for (int c : p.cars) {
            ExpectCar(c, city.cars.size(), "a parking zone");
        }
    }
    for (const CityZone& z : city.resetZones) {
        ExpectRect(z.zone, "a reset zone");
    }
    for (int f : city.excludedFoods) {
        Expect(f >= 0 && static_cast<std::size_t>(f) < city.foods.size(),
               "excludedFoods names a dish that does not exist");
    }
    return city;
}

CityData CityData::FromFile(const std::filesystem::path& file) {
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("city: cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str());
}

int CityData::Layer(const std::string& name, int fallback) const {
    const auto it = layers.find(name);
    return it != layers.end() ? it->second : fallback;
}

engine::Vec2 CityData::minCorner() const {
    return {bounds[0], bounds[1]};
}

engine::Vec2 CityData::maxCorner() const {
    return {bounds[0] + bounds[2], bounds[1] + bounds[3]};
}

// The pointer leads into the junction list, so it is valid only until that list changes or the
// city is destroyed. If a name occurs twice, the first entry wins.
const CityJunction* CityData::FindJunction(std::string_view name) const {
    for (const CityJunction& j : junctions) {
        if (j.name == name) {
            return &j;
        }
    }
    return nullptr;
}

const CityJunction& CityData::NearestJunction(engine::Vec2 point) const {
    const CityJunction* best = &junctions.front();
    float bestDistance = std::numeric_limits<float>::max();
    for (const CityJunction& j : junctions) {
        // Straight-line distance, ignoring roads; on a tie the strict comparison keeps the earlier
        // junction.
        const float d = std::hypot(j.x - point.x, j.y - point.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = &j;
        }
    }
    return *best;
}

// Dijkstra's search over junction positions in the list, with each road as long as the straight
// line between its ends. An unknown name at either end gives an empty route.
std::vector<std::string> CityData::Route(std::string_view from, std::string_view to) const {
    const std::size_t n = junctions.size();
    auto indexOf = [this](std::string_view name) -> std::size_t {
        for (std::size_t i = 0; i < junctions.size(); ++i) {
            if (junctions[i].name == name) {
                return i;
            }
        }
        return junctions.size();
    };
    const std::size_t start = indexOf(from);
    const std::size_t goal = indexOf(to);
    if (start == n || goal == n) {
        return {};
    }
    std::vector<float> distance(n, std::numeric_limits<float>::max());
    // The value n is no valid position, so it stands for "no predecessor" here and for "no
    // neighbour" below.
    std::vector<std::size_t> previous(n, n);
    using Entry = std::pair<float, std::size_t>;
    // std::greater puts the shortest distance on top; the default order would hand out the longest
    // first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    distance[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [d, at] = open.top();
        open.pop();
        // Improved junctions are pushed again instead of updated. One queued at 300 and later at
        // 250 comes out at 250 first, and the leftover 300 entry is dropped here.
        if (d > distance[at]) {
            continue;
        }
        for (const CityRoad& road : roads) {
            std::size_t next = n;
            // Both ends are compared, so every road can be driven in either direction.
            if (indexOf(road.from) == at) {
                next = indexOf(road.to);
            } else if (indexOf(road.to) == at) {
                next = indexOf(road.from);
            }
            if (next == n) {
                continue;
            }
            const float step = std::hypot(junctions[next].x - junctions[at].x,
                                          junctions[next].y - junctions[at].y);
            if (d + step < distance[next]) {
                distance[next] = d + step;
                previous[next] = at;
                open.push({distance[next], next});
            }
        }
    }
    if (distance[goal] == std::numeric_limits<float>::max()) {
        return {};
    }
    std::vector<std::string> path;
    // Follows the predecessors back from the goal, inserting at the front to get travel order.
    // When both ends are the same junction, the route is that single name.
    for (std::size_t at = goal; at != n; at = previous[at]) {
        path.insert(path.begin(), junctions[at].name);
        if (at == start) {
            break;
        }
    }
    return path;
}

}  // namespace delivery
