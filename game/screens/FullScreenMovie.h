#pragma once
// The full-screen movie player: over every screen, a black background and the video turned to
// landscape (left), filling the screen at its own aspect (the overflow is cut at the screen's
// edges). It plays a file of its own to its end (`PlayToEnd`, a routine that holds its caller
// until the file has played), or shows another player's frames (`Mirror`, a content view's
// video tapped to full screen) until `EndMirror`.
//
// The screen turns to landscape while it shows and back to portrait afterwards; the portrait
// UI stays laid out as it was, so going back is instant. `orientation` is what the driver
// reports. A file that cannot be played ends the routine at once (the player logs it).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"

namespace engine::media {
class VideoPlayer;
}
namespace engine::ui {
class Image;
}

class FullScreenMovie : public engine::Component {
public:
    enum class Orientation { PORTRAIT, LANDSCAPE_LEFT };

    static engine::Handle<FullScreenMovie> instance;

    // The object shown while full screen (black, above every canvas), the turned picture in it
    // and the player of `PlayToEnd`.
    engine::Handle<engine::GameObject> overlay;
    engine::Handle<engine::ui::Image> surface;
    engine::Handle<engine::media::VideoPlayer> player;

    Orientation orientation = Orientation::PORTRAIT;

    engine::Routine PlayToEnd(std::filesystem::path file);
    // `ended` runs when a tap on the full screen brings the video back to its page.
    void Mirror(engine::media::VideoPlayer& source, std::function<void()> ended = {});
    void EndMirror();
    // Stops whatever it shows and turns back to portrait.
    void Abort();
    // A tap on the full screen: ends a mirror (a played file runs to its end).
    void Tapped();
    bool showing() const;
    // The turned picture's size before turning: the screen's height by width, grown to cover
    // it at a `width` x `height` picture's aspect.
    static engine::Vec2 CoverSize(int width, int height);

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Show(bool on);
    // The shown film's current picture turned a quarter to the left, made again when the
    // film's picture changes: drawn upright, it is a plain copy, not a turned one.
    void Turn(const engine::SpriteRef& picture);
    std::shared_ptr<engine::Image> turned_;
    std::shared_ptr<const engine::Sprite> turnedSprite_;
    const engine::Sprite* sourceSprite_ = nullptr;
    std::uint64_t sourceRevision_ = 0;
    std::uint64_t turnedRevision_ = 0;
    engine::Handle<engine::media::VideoPlayer> mirrored_;
    std::function<void()> mirrorEnded_;
};
