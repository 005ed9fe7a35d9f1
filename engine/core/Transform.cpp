/*
 * Computes world position, rotation and scale on demand by walking up the parent chain, and edits
 * the tree the chain runs through. Just the local values are stored, so moving a parent moves its
 * descendants without any update pass. The world setters undo the parent's values to find the
 * local ones. The tree itself lives in the GameObjects' child lists, or in the scene's roots for
 * an object without a parent, and reparenting moves ownership between those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Gives 0 for a divisor near zero, so a parent flattened on one axis (scale 0) yields a finite
// local value there instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return std::fabs(b) < 1e-12f ? 0.0f : a / b;
}

}  // namespace

Transform* Transform::parent() const {
    return owner_.parent_ != nullptr ? &owner_.parent_->transform_ : nullptr;
}

std::vector<Transform*> Transform::children() const {
    std::vector<Transform*> out;
    for (const auto& child : owner_.children_) {
        out.push_back(&child->transform_);
    }
    return out;
}

std::size_t Transform::childCount() const {
    return owner_.children_.size();
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < owner_.children_.size() ? &owner_.children_[index]->transform_ : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    const auto& siblings =
        owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &owner_) {
            return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& siblings = owner_.parent_ != nullptr ? owner_.parent_->children_ : owner_.scene_->roots_;
    const std::size_t from = GetSiblingIndex();
    const std::size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

// The cast gives the largest size_t, which SetSiblingIndex clamps to the last place.
void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

// An empty path returns this transform. Of several children with the same name the first is
// followed, with no return to the others if the rest of the path fails below it.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* node = &owner_;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&node->transform_);
}

// Keeps the angles as given, so 370 reads back as 370; SetLocalRotation derives them from the
// quaternion instead. Both must update the two fields together.
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    localRotation_ = Quat::Euler(degrees);
}

void Transform::SetLocalRotation(Quat rotation) {
    localRotation_ = rotation.Normalized();
    localEuler_ = localRotation_.ToEuler();
}

// With an unrotated parent at x = 10 and scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
Vec3 Transform::position() const {
    const Transform* p = parent();
    if (p == nullptr) {
        return localPosition_;
    }
    return p->position() + p->rotation().Rotate(Vec3::Scale(p->lossyScale(), localPosition_));
}

void Transform::SetPosition(Vec3 position) {
    const Transform* p = parent();
    if (p == nullptr) {
        localPosition_ = position;
        return;
    }
    // Undoes position() in reverse order: subtract the parent's position, unrotate, then divide by
    // scale. World x 16 under that parent gives (16 - 10) / 2 = 3.
    const Vec3 inParent = p->rotation().Inverse().Rotate(position - p->position());
    const Vec3 scale = p->lossyScale();
    localPosition_ = {SafeDivide(inParent.x, scale.x), SafeDivide(inParent.y, scale.y),
                      SafeDivide(inParent.z, scale.z)};
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p == nullptr ? localRotation_ : (p->rotation() * localRotation_).Normalized();
}

void Transform::SetRotation(Quat rotation) {
    const Transform* p = parent();
    SetLocalRotation(p == nullptr ? rotation : p->rotation().Inverse() * rotation);
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p == nullptr ? localScale_ : Vec3::Scale(p->lossyScale(), localScale_);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + rotation().Rotate(Vec3::Scale(lossyScale(), local));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 unrotated = rotation().Inverse().Rotate(world - position());
    const Vec3 scale = lossyScale();
    return {SafeDivide(unrotated.x, scale.x), SafeDivide(unrotated.y, scale.y),
            SafeDivide(unrotated.z, scale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent != nullptr ? &newParent->owner_ : nullptr;
    if (target == owner_.parent_) {
        return;
    }
    // The walk starts at the target itself, so parenting an object to itself is refused too. It
    // runs before anything is changed.
    for (GameObject* o = target; o != nullptr; o = o->parent_) {
        if (o == &owner_) {
            throw std::invalid_argument("SetParent would make \"" + owner_.name_ +
                                        "\" its own ancestor");
        }
    }
    // Read before the move, because these values depend on the old parent chain.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    // Take the object out of its current owner.
    std::unique_ptr<GameObject> self;
    if (owner_.parent_ != nullptr) {
        auto& siblings = owner_.parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (it->get() == &owner_) {
                // The local pointer keeps the object alive between leaving one list and entering
                // the next.
                self = std::move(*it);
                siblings.erase(it);
                break;
            }
        }
    } else {
        self = owner_.scene_->Detach(owner_);
    }
    if (target != nullptr) {
        owner_.parent_ = target;
        target->children_.push_back(std::move(self));
        if (target->scene_ != owner_.scene_) {
            // The whole subtree must point at the new scene, not just the moved object.
            std::vector<GameObject*> stack{&owner_};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->scene_ = target->scene_;
                for (auto& child : o->children_) {
                    stack.push_back(child.get());
                }
            }
        }
    } else {
        owner_.parent_ = nullptr;
        owner_.scene_->AdoptRoot(std::move(self));
    }

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = target != nullptr ? target->transform_.lossyScale() : Vec3::One();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x),
                       SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    // Comes last, when the parent and scene links are final.
    owner_.RefreshActivation();
}

}  // namespace engine
