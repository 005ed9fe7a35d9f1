/*
 * Draws a fixed set of atlases at once, then has the remaining picture folders read on a
 * background worker. PreloadBoardArt hands the sprite library to a component on a new scene
 * object, whose Start settles the order and queues one job for each atlas not yet loaded. The jobs
 * work on copied names and the decoder, and the library itself takes the result only in the
 * callback, through Adopt. The worker belongs to the component and goes with it.
 */
#include "game/scenes/ArtPreload.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/net/WorkerThread.h"
#include "engine/render/SpriteLibrary.h"
#include "game/content/BoardInfo.h"
#include "game/screens/PartnerPictures.h"
#include "game/screens/UIDashboardTile.h"

namespace scenes {
namespace {

// The engine's drawn atlases the board and its pages show.
constexpr const char* DRAWN_ATLASES[] = {"ui", "icons", "tokens", "dice"};

// The atlas folders in the order they are read: what the dashboard and the store show first.
std::vector<std::string> FolderOrder(const engine::SpriteLibrary& sprites) {
    std::vector<std::string> first{UIDashboardTile::TILE_ATLAS};
    for (const BoardInfo& board : BOARDS) {
        if (!board.tileAtlas.empty()) {
            first.emplace_back(board.tileAtlas);
        }
    }
    first.emplace_back(PartnerPictures::SHOP_REWARDS);
    const std::vector<std::string> folders = sprites.FolderAtlasNames();
    std::vector<std::string> order;
    for (const std::string& name : first) {
        // Keeps a name only if the library has such a folder and it is not in the order yet, as
        // two boards may name the same atlas. With folders {a, b, c} and first {c, x, c} this
        // gives {c}, and the loop below appends a and b.
        if (std::find(folders.begin(), folders.end(), name) != folders.end() &&
            std::find(order.begin(), order.end(), name) == order.end()) {
            order.push_back(name);
        }
    }
    for (const std::string& name : folders) {
        if (std::find(order.begin(), order.end(), name) == order.end()) {
            order.push_back(name);
        }
    }
    return order;
}

class ArtPreloader : public engine::Component {
public:
    engine::SpriteLibrary* sprites = nullptr;

    void Start() override {
        // Without a decoder no worker is made, and the atlases are left to load when a page asks
        // for them.
        if (sprites == nullptr || sprites->decoder() == nullptr) {
            return;
        }
        // Reading ahead changes when pictures are decoded, never what shows: the driver's
        // frames need not wait for it.
        worker_ = std::make_unique<engine::WorkerThread>(engine().dispatcher(),
                                                         engine::WorkerThread::Pacing::Background);
        const engine::ImageDecoder* decoder = sprites->decoder();
        const std::filesystem::path folder = sprites->spritesFolder();
        for (const std::string& atlas : FolderOrder(*sprites)) {
            if (sprites->IsLoaded(atlas)) {
                continue;
            }
            engine::SpriteLibrary* library = sprites;
            // The job captures the folder and atlas name by value, because it runs after this loop
            // has moved on. The decoder and library are plain pointers, so both must outlive the
            // worker.
            worker_->Run<engine::AtlasFiles>(
                [folder, atlas, decoder] {
                    engine::AtlasFiles files =
                        engine::SpriteLibrary::ReadFiles(folder, atlas, *decoder);
                    engine::SpriteLibrary::HalveAhead(files);
                    return files;
                },
                [library](engine::AtlasFiles files) { library->Adopt(std::move(files)); });
        }
    }

    void OnDestroy() override { worker_.reset(); }

private:
    std::unique_ptr<engine::WorkerThread> worker_;
};

}  // namespace

void PreloadBoardArt(engine::Scene& scene, engine::SpriteLibrary& sprites) {
    for (const char* atlas : DRAWN_ATLASES) {
        sprites.Atlas(atlas);
    }
    engine::GameObject& object = scene.CreateObject("Art Preload");
    // The library must be set before Start runs, since Start returns without queueing anything
    // when it is null.
    object.AddComponent<ArtPreloader>().sprites = &sprites;
}

}  // namespace scenes
