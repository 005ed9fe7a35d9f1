/*
 * Shows one video at a time on the overlay, turned a quarter so that it fills a portrait frame
 * sideways. Frames come from the component's own player, started by PlayToEnd, or from another
 * player held in `mirrored_`, which wins while it is set. LateUpdate picks the source, has Turn
 * redo the pixels only when the source's sprite or revision has changed, and places the result.
 * Show switches orientation and overlay together, so starting and stopping go through it.
 */
#include "game/screens/FullScreenMovie.h"

#include <algorithm>

#include "engine/media/VideoPlayer.h"
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

engine::Handle<FullScreenMovie> FullScreenMovie::instance;

void FullScreenMovie::Awake() {
    instance = this;
}

void FullScreenMovie::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake; only the current holder clears
    // it.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

bool FullScreenMovie::showing() const {
    const engine::GameObject* o = overlay.Get();
    return o != nullptr && o->activeSelf();
}

void FullScreenMovie::Show(bool on) {
    orientation = on ? Orientation::LANDSCAPE_LEFT : Orientation::PORTRAIT;
    if (engine::GameObject* o = overlay.Get()) {
        o->SetActive(on);
    }
}

engine::Vec2 FullScreenMovie::CoverSize(int width, int height) {
    // Turned, the picture's width runs along the screen's height.
    const engine::Vec2 screen{engine::LOGICAL_FRAME_SIZE.y, engine::LOGICAL_FRAME_SIZE.x};
    if (width <= 0 || height <= 0) {
        return screen;
    }
    // The larger ratio covers both sides. If `screen` is 2000 x 1000, a 1600 x 900 picture gives
    // max(1.25, 1.11) = 1.25, so 2000 x 1125.
    const float scale =
        std::max(screen.x / static_cast<float>(width), screen.y / static_cast<float>(height));
    return {static_cast<float>(width) * scale, static_cast<float>(height) * scale};
}

engine::Routine FullScreenMovie::PlayToEnd(std::filesystem::path file) {
    engine::media::VideoPlayer* own = player.Get();
    if (own == nullptr) {
        co_return;
    }
    mirrored_ = nullptr;
    Show(true);
    own->isLooping = false;
    own->url = std::move(file);
    own->Play();
    // The handle is read again on each check because the player can go away during the wait, which
    // then ends too.
    co_await engine::WaitUntil([this] {
        const engine::media::VideoPlayer* p = player.Get();
        return p == nullptr || !p->isPlaying();
    });
    if (engine::media::VideoPlayer* p = player.Get()) {
        p->Stop();
    }
    Show(false);
}

void FullScreenMovie::Mirror(engine::media::VideoPlayer& source, std::function<void()> ended) {
    if (engine::media::VideoPlayer* own = player.Get()) {
        own->Stop();
    }
    mirrored_ = &source;
    mirrorEnded_ = std::move(ended);
    Show(true);
}

void FullScreenMovie::EndMirror() {
    if (mirrored_) {
        mirrored_ = nullptr;
        mirrorEnded_ = {};
        Show(false);
    }
}

void FullScreenMovie::Tapped() {
    if (!mirrored_) {
        return;
    }
    // Taken out first because EndMirror empties `mirrorEnded_`, and run last so that the callback
    // finds the mirror closed and may start another.
    auto ended = std::move(mirrorEnded_);
    EndMirror();
    if (ended) {
        ended();
    }
}

// Unlike Tapped, this drops the mirror's callback without running it.
void FullScreenMovie::Abort() {
    mirrored_ = nullptr;
    mirrorEnded_ = {};
    if (engine::media::VideoPlayer* own = player.Get()) {
        own->Stop();
    }
    Show(false);
}

void FullScreenMovie::LateUpdate() {
    engine::ui::Image* image = surface.Get();
    if (image == nullptr || !showing()) {
        return;
    }
    const engine::media::VideoPlayer* shown = mirrored_ ? mirrored_.Get() : player.Get();
    if (shown == nullptr) {
        return;
    }
    const engine::SpriteRef picture = shown->picture();
    if (!picture.isHeld()) {
        image->sprite = {};
        return;
    }
    if (picture.held.get() != sourceSprite_ || picture.revision != sourceRevision_) {
        Turn(picture);
    }
    image->sprite.held = turnedSprite_;
    image->sprite.revision = turnedRevision_;
    const engine::Vec2 size = CoverSize(shown->frame().width(), shown->frame().height());
    // CoverSize measures the film before turning, so its width and height swap here.
    image->rect().Place({0.5f, 0.5f}, {0, 0}, {size.y, size.x});
}

void FullScreenMovie::Turn(const engine::SpriteRef& picture) {
    sourceSprite_ = picture.held.get();
    sourceRevision_ = picture.revision;
    const engine::Image& source = *picture.held->image;
    const int w = source.width();
    const int h = source.height();
    if (!turned_ || turned_->width() != h || turned_->height() != w) {
        turned_ = std::make_shared<engine::Image>(h, w);
        turnedSprite_ = std::make_shared<engine::Sprite>(engine::Sprite::Whole(turned_));
    }
    // A quarter turn to the left: the film's top row becomes the picture's left column.
    engine::Rgba8* out = turned_->data();
    const engine::Rgba8* in = source.data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // For a 3 x 2 film the top-left pixel goes to index (3 - 1 - 0) * 2 + 0 = 4, the
            // bottom-left of the 2 x 3 result; the top-right one goes to index 0.
            out[static_cast<std::ptrdiff_t>(w - 1 - x) * h + y] =
                in[static_cast<std::ptrdiff_t>(y) * w + x];
        }
    }
    // Image and sprite are reused while the film's size stays the same, so only this number tells
    // new pixels from old.
    ++turnedRevision_;
}
