/*
 * Holds the one process-wide pointer to the context and gives static access to it, with fallbacks
 * while none is installed. The pointer does not own the context, so a context must uninstall
 * itself before it is destroyed.
 */
#include "game/player/RecordContext.h"

#include "game/content/GameVariables.h"

namespace {

RecordContext* current = nullptr;

}  // namespace

RecordContext* RecordContext::Current() {
    return current;
}

void RecordContext::Install(RecordContext* context) {
    current = context;
}

void RecordContext::Uninstall(const RecordContext* context) {
    // If B was installed after A, a late Uninstall from A leaves B in place.
    if (current == context) {
        current = nullptr;
    }
}

std::int64_t RecordContext::Now() {
    return current != nullptr ? current->BackendUnixTime() : -1;
}

const GameVariables& RecordContext::Vars() {
    // Static, so the returned reference stays valid after the call.
    static const GameVariables defaults;
    return current != nullptr ? current->Variables() : defaults;
}

void RecordContext::Save() {
    if (current != nullptr) {
        current->SaveRecord();
    }
}
