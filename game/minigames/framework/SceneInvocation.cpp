/*
 * Initialises the services from a list copied beforehand, so one registered during the loop is not
 * visited, and announces completion only after the last.
 */
#include "game/minigames/framework/SceneInvocation.h"

#include <vector>

#include "game/minigames/framework/DbService.h"
#include "game/minigames/framework/Events.h"
#include "game/minigames/framework/Services.h"

namespace framework {

void SceneInvocation::InitializeAllServices() {
    std::vector<DbService*> services;
    Services::GetAllServices(services);
    for (DbService* service : services) {
        service->InitializeService();
    }
    Events::TriggerEvent(AllServiceLoaded{});
}

}  // namespace framework
