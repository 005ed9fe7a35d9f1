/*
 * Keeps a frame as one ordered command sequence plus a separate store for each kind that carries
 * data. Each command pairs its kind with an index into that kind's store, so replay walks the
 * sequence and looks up each payload. The sequence alone holds the order between kinds, which
 * decides what covers what.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <utility>

namespace engine {

// The clear colour stays as it was; only CopyFrom replaces it.
void DrawList::Clear() {
    commands_.clear();
    rects_.clear();
    images_.clear();
    texts_.clear();
    meshes_.clear();
    clips_.clear();
}

// The index is the store's size before the add, so it names the slot the command is about to take.
void DrawList::Add(DrawRect command) {
    commands_.push_back({Kind::Rect, rects_.size()});
    rects_.add(std::move(command));
}

void DrawList::Add(DrawImage command) {
    commands_.push_back({Kind::Image, images_.size()});
    images_.add(std::move(command));
}

void DrawList::Add(DrawText command) {
    commands_.push_back({Kind::Text, texts_.size()});
    texts_.add(std::move(command));
}

void DrawList::Add(DrawMesh command) {
    commands_.push_back({Kind::Mesh, meshes_.size()});
    meshes_.add(std::move(command));
}

void DrawList::PushClip(Rect rect) {
    commands_.push_back({Kind::ClipPush, clips_.size()});
    clips_.add(DrawClipPush{rect});
}

void DrawList::PopClip() {
    // A pop has no payload; the constant 0 lets two pops compare equal in SameFrame.
    commands_.push_back({Kind::ClipPop, 0});
}

// Indices are renumbered for this list's stores: with 3 rectangles already here, the other list's
// rectangle 0 becomes 3.
void DrawList::Append(const DrawList& other) {
    commands_.reserve(commands_.size() + other.commands_.size());
    for (const Command& c : other.commands_) {
        switch (c.kind) {
            case Kind::Rect:
                commands_.push_back({Kind::Rect, rects_.size()});
                rects_.add(other.rects_[c.index]);
                break;
            case Kind::Image:
                commands_.push_back({Kind::Image, images_.size()});
                images_.add(other.images_[c.index]);
                break;
            case Kind::Text:
                commands_.push_back({Kind::Text, texts_.size()});
                texts_.add(other.texts_[c.index]);
                break;
            case Kind::Mesh:
                commands_.push_back({Kind::Mesh, meshes_.size()});
                meshes_.add(other.meshes_[c.index]);
                break;
            case Kind::ClipPush:
                PushClip(other.clips_[c.index].rect);
                break;
            case Kind::ClipPop:
                PopClip();
                break;
        }
    }
}

void DrawList::CopyFrom(const DrawList& other) {
    Clear();
    Append(other);
    clearColor = other.clearColor;
}

bool DrawList::SameFrame(const DrawList& other) const {
    // The cheap comparison runs first, before any strings or vertices are compared.
    if (clearColor != other.clearColor || commands_ != other.commands_) {
        return false;
    }
    // Equal command lists index equally many commands of each kind.
    return std::ranges::equal(rects(), other.rects()) &&
           std::ranges::equal(texts(), other.texts()) &&
           std::ranges::equal(images(), other.images()) &&
           std::ranges::equal(clips(), other.clips()) &&
           std::ranges::equal(meshes(), other.meshes());
}

}  // namespace engine
