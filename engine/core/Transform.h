#pragma once
// The position, rotation and scale of a GameObject, local to its parent and in the world.
// World values compose as in most engines: world position = parent position + parent rotation
// applied to (parent scale * local position); rotations multiply; scales multiply per axis
// (the "lossy" scale). Rotations are set and read as Euler angles in degrees.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    std::vector<Transform*> children() const;
    std::size_t childCount() const;
    Transform* GetChild(std::size_t index) const;
    // Reparents the object (nullptr: to the root of its scene). With `worldPositionStays`
    // the world position, rotation and scale are kept; otherwise the local ones are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // The object's place among its siblings (the roots of its scene, for a root): later ones draw
    // on top. Setting moves it there, the others keeping their order; an index past the end
    // makes it the last.
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // A descendant by "/"-joined names relative to this transform, inactive ones included.
    Transform* Find(std::string_view path) const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 degrees);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 position() const;
    void SetPosition(Vec3 position);
    Quat rotation() const;
    void SetRotation(Quat rotation);
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().Rotate({0, 1, 0}); }

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
