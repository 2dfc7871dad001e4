#pragma once
// Base of everything the scene owns (scene objects and components). Each carries a small
// shared lifetime record so that weak handles (Ref<T>) can tell when it is gone without
// keeping it alive.
#include <memory>

namespace engine {

struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object() : lifetime_(std::make_shared<Lifetime>()) {}
    virtual ~Object() { lifetime_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Shared with every Ref to this object; reads alive == false once it is destroyed.
    const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }

private:
    std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine
