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
    auto ended = std::move(mirrorEnded_);
    EndMirror();
    if (ended) {
        ended();
    }
}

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
    image->sprite = shown->picture();
    const engine::Vec2 size = CoverSize(shown->frame().width(), shown->frame().height());
    image->rect().Place({0.5f, 0.5f}, {0, 0}, size);
}
