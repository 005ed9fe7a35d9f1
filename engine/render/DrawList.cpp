/*
 * Records a frame as one ordered command list over a separate array per payload kind. A reader
 * walks the commands and uses each index to fetch the payload from the array of that kind.
 */
#include "engine/render/DrawList.h"

#include <utility>

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    rects_.clear();
    images_.clear();
    texts_.clear();
    meshes_.clear();
    clips_.clear();
}

void DrawList::Add(DrawRect command) {
    // Taken before the push, so the size is the slot the payload is about to fill.
    commands_.push_back({Kind::Rect, rects_.size()});
    rects_.push_back(std::move(command));
}

void DrawList::Add(DrawImage command) {
    commands_.push_back({Kind::Image, images_.size()});
    images_.push_back(std::move(command));
}

void DrawList::Add(DrawText command) {
    commands_.push_back({Kind::Text, texts_.size()});
    texts_.push_back(std::move(command));
}

void DrawList::Add(DrawMesh command) {
    commands_.push_back({Kind::Mesh, meshes_.size()});
    meshes_.push_back(std::move(command));
}

void DrawList::PushClip(Rect rect) {
    commands_.push_back({Kind::ClipPush, clips_.size()});
    clips_.push_back({rect});
}

void DrawList::PopClip() {
    // A pop has no payload; its index is a filler.
    commands_.push_back({Kind::ClipPop, 0});
}

}  // namespace engine
