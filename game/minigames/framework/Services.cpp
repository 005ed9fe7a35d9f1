/*
 * Keeps one table from type to component and one list of the distinct components in order of first
 * registration. A component may stand under several types but is listed once, so GetAllServices
 * meets it once.
 */
#include "game/minigames/framework/Services.h"

#include <algorithm>
#include <map>

namespace framework {
namespace {

struct Registry {
    std::map<std::type_index, engine::Component*> serviceLinkers;
    std::vector<engine::Component*> services;
};

Registry& TheRegistry() {
    // Created on first use, so it is ready however early a service registers.
    static Registry registry;
    return registry;
}

}  // namespace

void Services::Register(engine::Component& obj) {
    RegisterUnder(typeid(obj), obj);
}

void Services::RegisterUnder(const std::type_info& type, engine::Component& obj) {
    Registry& registry = TheRegistry();
    // A refused object is not listed by this call either, so it stays out of GetAllServices unless
    // another type accepts it.
    if (registry.serviceLinkers.contains(std::type_index(type))) {
        return;
    }
    registry.serviceLinkers.emplace(std::type_index(type), &obj);
    if (std::find(registry.services.begin(), registry.services.end(), &obj) ==
        registry.services.end()) {
        registry.services.push_back(&obj);
    }
}

void Services::Unregister(const engine::Component& obj) {
    Registry& registry = TheRegistry();
    // Matched by object, since one may hold several types; each is then free for a new service.
    std::erase_if(registry.serviceLinkers,
                  [&obj](const auto& entry) { return entry.second == &obj; });
    std::erase(registry.services, &obj);
}

bool Services::ContainsService(const std::type_info& type) {
    return TheRegistry().serviceLinkers.contains(std::type_index(type));
}

engine::Component* Services::Lookup(const std::type_info& type) {
    const auto& linkers = TheRegistry().serviceLinkers;
    const auto it = linkers.find(std::type_index(type));
    return it != linkers.end() ? it->second : nullptr;
}

const std::vector<engine::Component*>& Services::ServiceList() {
    return TheRegistry().services;
}

void Services::Reset() {
    TheRegistry().serviceLinkers.clear();
    TheRegistry().services.clear();
}

}  // namespace framework
