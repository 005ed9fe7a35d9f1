/*
 * Watches the connection in two alternating routines. The periodic watch probes until one probe
 * fails, hands over to a reconnect try and ends; the try starts a fresh watch when it succeeds, or
 * leaves the fail panel up until a button is tapped. Both use the one probe created on waking, and
 * without it neither starts. Timers report through flags in the component, so an old timer is
 * stopped before its flag is used again.
 */
#include "game/backend/NoInternetPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebProbe.h"

namespace BackendComms {

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

bool Shown(const engine::Handle<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

// Defined here because the header only forward-declares WebProbe, and the unique_ptr needs the
// complete type to delete it.
NoInternetPopup::NoInternetPopup() = default;
NoInternetPopup::~NoInternetPopup() = default;

void NoInternetPopup::Awake() {
    if (probeUrl.empty()) {
        engine::Log::Info("Connectivity watch off: no probe address");
        return;
    }
    probe_ =
        std::make_unique<engine::WebProbe>(engine().dispatcher(), probeUrl, WATCH_PERIOD_SECONDS);
}

void NoInternetPopup::OnEnable() {
    StartPeriodicWatch();
}

// Where a start view is wired, this button does not probe; it brings that view back, and
// OnTapToEnterClicked makes the next try.
void NoInternetPopup::OnBtnToExitClicked() {
    if (!TapToEnter) {
        Reconnect();
        return;
    }
    Show(PopUp, false);
    Show(TapToEnter, true);
}

// The start view stays active during the try; it is hidden when a successful try starts
// PeriodicWatch.
void NoInternetPopup::OnTapToEnterClicked() {
    if (TapToEnter) {
        Reconnect();
    }
}

void NoInternetPopup::StartPeriodicWatch() {
    if (probe_) {
        watch_ = StartRoutine(PeriodicWatch());
    }
}

engine::Routine NoInternetPopup::PeriodicWatch() {
    // Until the view toolkit animates it, the start view is hidden at once.
    Show(TapToEnter, false);
    _timedOut = false;
    while (true) {
        probe_->Start();
        co_await engine::WaitRealtime(WATCH_PERIOD_SECONDS);
        // Examined once: a probe still under way counts as failed.
        if (!probe_->succeeded()) {
            engine::Log::Error("No Internet!");
            if (!Shown(PopUp)) {
                BeginReconnect();
            }
            // The watch ends itself here; ReconnectRoutine starts a new one once a probe succeeds.
            co_return;
        }
        if (Shown(PopUp)) {
            Show(PopUp, false);
        }
    }
}

void NoInternetPopup::Reconnect() {
    StopRoutine(watch_);
    BeginReconnect();
}

void NoInternetPopup::BeginReconnect() {
    if (!probe_) {
        return;
    }
    // A tap during a running try replaces it, so two tries never share the probe and flags.
    StopRoutine(reconnect_);
    spinnerRepeat_ = true;
    Show(PopUp, true);
    Show(ReconnectingPanel, true);
    Show(NetworkFailPanel, false);
    _timedOut = false;
    RestartSpinner();
    reconnect_ = StartRoutine(ReconnectRoutine());
}

engine::Routine NoInternetPopup::ReconnectRoutine() {
    co_await TestOnce(RECONNECT_WINDOW_SECONDS);
    // The spinner finishes the turn it is in and stops.
    spinnerRepeat_ = false;
    if (testSucceeded_) {
        Show(PopUp, false);
        StartPeriodicWatch();
    } else {
        Show(ReconnectingPanel, false);
        Show(NetworkFailPanel, true);
    }
}

// The window is tested only between probes, so a probe in progress is still examined. At normal
// game speed, probes start at 0 and 3 seconds and are examined at 2 and 5; after the pause, at 6,
// the 5-second window is found expired and the try fails.
engine::Routine NoInternetPopup::TestOnce(double window) {
    // A timer left from an earlier try must not end this window early.
    StopRoutine(windowTimer_);
    windowTimer_ = StartRoutine(Timer(&_timedOut, window));
    while (true) {
        if (_timedOut) {
            testSucceeded_ = false;
            co_return;
        }
        probe_->Start();
        StopRoutine(probeTimer_);
        probeTimer_ = StartRoutine(Timer(&_timedOut2, PROBE_WAIT_SECONDS));
        co_await engine::WaitUntil([this] { return _timedOut2; });
        if (probe_->succeeded()) {
            testSucceeded_ = true;
            co_return;
        }
        co_await engine::WaitRealtime(RETRY_PAUSE_SECONDS);
    }
}

// The flag is written after the wait, so it must outlive the routine; both callers pass a member
// of this component.
engine::Routine NoInternetPopup::Timer(bool* flag, double seconds) {
    *flag = false;
    co_await engine::WaitSeconds(seconds);
    *flag = true;
}

void NoInternetPopup::RestartSpinner() {
    StopRoutine(spinner_);
    spinner_ = StartRoutine(Spin());
}

// One linear turn of -360 degrees about the icon's z axis per second of game time, repeated
// while `spinnerRepeat_` holds.
engine::Routine NoInternetPopup::Spin() {
    if (!LoadIcon) {
        co_return;
    }
    // A turn cut short by a restart must not shift the icon's resting angle.
    if (!iconRestKnown_) {
        iconRest_ = LoadIcon->transform().localEulerAngles();
        iconRestKnown_ = true;
    }
    const engine::Vec3 rest = iconRest_;
    do {
        double turned = 0.0;
        while (turned < SPINNER_TURN_SECONDS) {
            // The icon may have been destroyed while the routine waited for the frame.
            if (!LoadIcon) {
                co_return;
            }
            // The angle is computed from the resting angle, not added to the last one, so no error
            // builds up: 0.25 seconds into a turn gives rest.z - 90.
            LoadIcon->transform().SetLocalEulerAngles(
                {rest.x, rest.y,
                 rest.z - static_cast<float>(360.0 * turned / SPINNER_TURN_SECONDS)});
            co_await engine::NextFrame();
            turned += time().deltaTime();
        }
    } while (spinnerRepeat_);
    if (LoadIcon) {
        LoadIcon->transform().SetLocalEulerAngles(rest);
    }
}

}  // namespace BackendComms
