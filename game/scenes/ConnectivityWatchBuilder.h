#pragma once
// The connectivity watch's popup, placed in a scene on a canvas of its own above everything
// else: a dimmed cover with a card that shows either "Reconnecting..." with a turning
// spinner, or the network-fail panel with its "Try Again" button. The watch sits on the
// canvas's object, which stays active while the popup is hidden. With no probe address (the
// embedded backend needs no network) nothing is built.

#include <string>

namespace engine {
class Scene;
}
namespace BackendComms {
class NoInternetPopup;
}

namespace scenes {

inline constexpr const char* CONNECTIVITY_ROOT = "Connectivity";

// Null when `probeUrl` is empty.
BackendComms::NoInternetPopup* BuildConnectivityWatch(engine::Scene& scene,
                                                      const std::string& probeUrl);

}  // namespace scenes
