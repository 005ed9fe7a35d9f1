#pragma once
// The board's server functions through the game's backend client: each call runs the named
// function and hands its result (the function's JSON; a result that is a JSON string is handed
// over as the text it holds) or the service's error report to the caller. The client is not
// owned and must outlive this object.

#include "game/board/BoardLinks.h"

namespace BackendComms {
class BackendClient;
}

class CloudScriptTileBackend final : public TileBackend {
public:
    explicit CloudScriptTileBackend(BackendComms::BackendClient& client) : client_(client) {}

    void ExecuteFunction(const std::string& functionName, const std::string& argumentJson,
                         OnResult onResult, OnError onError) override;

private:
    BackendComms::BackendClient& client_;
};
