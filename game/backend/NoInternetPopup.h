#pragma once
// The connectivity watch: a popup that watches the connection by itself. While hidden it probes
// a web address every 5 seconds of real time; when a probe has not succeeded by then, it logs
// "No Internet!" and reconnects: the popup opens on its reconnecting panel with a turning
// spinner and probes again (each probe examined after 2 seconds, one second apart, within a
// 5-second window). The popup then closes by itself and the watch resumes, or it switches to
// the network-fail panel, whose button tries again. On the landing page (`TapToEnter` set) it
// also covers and restores the page's start view.
//
// The popup, panels, start view and spinner are scene objects the scene builder wires here as
// handles (shown = active); their buttons call OnBtnToExitClicked and OnTapToEnterClicked. The
// component sits on an object that stays active (the popup's parent, say): hiding the popup
// must not stop the watch. The component owns its probe, made from `probeUrl` when it wakes;
// with no address there is nothing to watch and it stays idle. The probe's own time limit matches
// the watch's 5-second wait, so a hung request never holds up the next probe for long.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class WebProbe;
}

namespace BackendComms {

class NoInternetPopup : public engine::Component {
public:
    static constexpr double WATCH_PERIOD_SECONDS = 5.0;
    static constexpr double RECONNECT_WINDOW_SECONDS = 5.0;
    static constexpr double PROBE_WAIT_SECONDS = 2.0;
    static constexpr double RETRY_PAUSE_SECONDS = 1.0;
    static constexpr double SPINNER_TURN_SECONDS = 1.0;

    NoInternetPopup();
    ~NoInternetPopup() override;

    // Wiring.
    engine::Handle<engine::GameObject> PopUp;
    engine::Handle<engine::GameObject> TapToEnter;  // may be empty
    engine::Handle<engine::GameObject> ReconnectingPanel;
    engine::Handle<engine::GameObject> NetworkFailPanel;
    engine::Handle<engine::GameObject> LoadIcon;
    // "http(s)://host:port/path"; empty: no watch.
    std::string probeUrl;

    // The popup's button: tries again, or on the landing page closes the popup and shows the
    // start view.
    void OnBtnToExitClicked();
    // The start view's button (landing page): checks the connection before going on.
    void OnTapToEnterClicked();

    bool TimedOut() const { return _timedOut; }
    bool TimedOut2() const { return _timedOut2; }
    bool spinnerTurning() const { return spinner_.running(); }
    // Null when there is no watch.
    const engine::WebProbe* probe() const { return probe_.get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void StartPeriodicWatch();
    // Stops whatever watch or retry runs, then reconnects.
    void Reconnect();
    void BeginReconnect();
    void RestartSpinner();

    engine::Routine PeriodicWatch();
    engine::Routine ReconnectRoutine();
    engine::Routine TestOnce(double window);
    engine::Routine Timer(bool* flag, double seconds);
    engine::Routine Spin();

    std::unique_ptr<engine::WebProbe> probe_;
    bool _timedOut = false;
    bool _timedOut2 = false;
    bool testSucceeded_ = false;
    bool spinnerRepeat_ = false;
    bool iconRestKnown_ = false;
    engine::Vec3 iconRest_;
    engine::RoutineHandle watch_;
    engine::RoutineHandle reconnect_;
    engine::RoutineHandle windowTimer_;
    engine::RoutineHandle probeTimer_;
    engine::RoutineHandle spinner_;
};

}  // namespace BackendComms
