#pragma once
// The minigame framework's service registry: a manager registers itself under its own type (and
// under interfaces it implements) when it is created and leaves when it is destroyed; other code
// finds it by type instead of holding a reference. A type has at most one service: the first
// registered keeps it, a second object of that type is ignored (it still works, nobody finds it).
//
//     Services::Register(*this);               // under the object's run-time type
//     Services::RegisterAs<ISceneManager>(*this);
//     ISceneManager* scenes = nullptr;
//     if (Services::Find(scenes)) scenes->LoadGameplay();
//
// The registry is process-wide, as the framework's managers expect, and never owns what it
// holds: a service leaves with its object (DbService does that). `Reset` empties it, for tests
// and for a program that starts a new engine; scene changes need nothing, since every scene
// service unregisters when its scene goes. Main thread only.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"

namespace framework {

class Services {
public:
    // Registers `obj` under its own run-time type; nothing when that type has a service.
    static void Register(engine::Component& obj);
    // The same under T, which `obj` must be.
    template <typename T, engine::ComponentType U>
    requires std::is_base_of_v<T, U> || std::is_same_v<T, U>
    static void RegisterAs(U& obj) { RegisterUnder(typeid(T), obj); }
    // Removes every type whose service is `obj`; nothing when it is not registered.
    static void Unregister(const engine::Component& obj);

    static bool ContainsService(const std::type_info& type);
    template <typename T>
    static bool ContainsService() {
        return ContainsService(typeid(T));
    }

    // The service of T, or nullptr and false when T has none.
    template <typename T>
    static bool Find(T*& service) {
        service = nullptr;
        engine::Component* found = Lookup(typeid(T));
        if (found == nullptr) {
            return false;
        }
        service = dynamic_cast<T*>(found);
        if (service == nullptr) {
            throw std::logic_error(std::string("the service under ") + typeid(T).name() +
                                   " is not one");
        }
        return true;
    }
    template <typename T>
    static T* Find() {
        T* service = nullptr;
        Find(service);
        return service;
    }

    // Appends every registered object that is a T, in order of registration.
    template <typename T>
    static void GetAllServices(std::vector<T*>& cacheList) {
        for (engine::Component* obj : ServiceList()) {
            if (T* typed = dynamic_cast<T*>(obj)) {
                cacheList.push_back(typed);
            }
        }
    }

    static std::size_t ServiceCount() { return ServiceList().size(); }
    // Forgets every service.
    static void Reset();

private:
    static void RegisterUnder(const std::type_info& type, engine::Component& obj);
    static engine::Component* Lookup(const std::type_info& type);
    static const std::vector<engine::Component*>& ServiceList();
};

}  // namespace framework
