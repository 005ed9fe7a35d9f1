#pragma once
// Non-owning references across objects that never dangle. Every object and component carries
// a shared life token; a Handle keeps the token, not the target, and reads as empty once the
// target has been destroyed (at the end of the frame in which Destroy was called).

#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Handle can point at.
class Lifetime {
public:
    Lifetime() : life_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    ~Lifetime() { life_->alive = false; }
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target_(target) {
        if (target != nullptr) {
            life_ = target->lifeToken();
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    void Reset() {
        life_.reset();
        target_ = nullptr;
    }

private:
    std::shared_ptr<LifeToken> life_;
    T* target_ = nullptr;
};

}  // namespace engine
