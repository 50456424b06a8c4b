// Object: the root of every shared engine class, with an intrusive reference count.
// Ref<T>: the value type that holds one reference. Counting is deliberately not atomic:
// everything that shares objects runs on the main thread.
#pragma once

#include <cstdint>
#include <utility>

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t refCount() const { return count; }
    void addReference() { ++count; }
    // Named apart from the engine's own release operations (a Part's release frees its
    // resources and must never be mistaken for dropping a reference).
    // Drops one reference; destroys the object when none is left (or the count was never taken).
    void dropReference()
    {
        if (--count <= 0)
            delete this;
    }

private:
    int32_t count = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) { take(); }
    Ref(const Ref& other) : ptr(other.ptr) { take(); }
    Ref(Ref&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.get()) { take(); }
    ~Ref() { drop(); }

    // The new target is taken before the old one is let go, so self-assignment is safe.
    Ref& operator=(const Ref& other) { return assign(other.ptr); }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(ptr, std::exchange(other.ptr, nullptr));
            if (old)
                old->dropReference();
        }
        return *this;
    }
    Ref& operator=(T* object) { return assign(object); }

    void reset() { assign(nullptr); }

    T* get() const { return ptr; }
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr == b.ptr; }
    friend bool operator!=(const Ref& a, const Ref& b) { return a.ptr != b.ptr; }

private:
    Ref& assign(T* object)
    {
        if (object)
            object->addReference();
        T* old = std::exchange(ptr, object);
        if (old)
            old->dropReference();
        return *this;
    }
    void take()
    {
        if (ptr)
            ptr->addReference();
    }
    void drop()
    {
        if (ptr)
            ptr->dropReference();
        ptr = nullptr;
    }

    T* ptr = nullptr;
};

// Checked down-cast between holders: empty when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& from)
{
    return Ref<T>(dynamic_cast<T*>(from.get()));
}
