// Reference counting and the autorelease pool.
//
// Every engine object derives from Ref. `create()` functions return an object with a count of one that
// is already in the autorelease pool: unless someone retains it (addChild, runAction, a RefPtr), it is
// released when the host drains the pool at the end of the frame. Plain pointers in fields do not own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Puts the object in the current pool: one release happens when the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

/// Objects waiting for their deferred release. The host drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

/// The end of a create(): the object autoreleased when its init succeeded, else deleted (null).
///     auto* scene = new Scene();
///     return autoreleasedIfInitialized(scene, scene->init());
template <class T>
T* autoreleasedIfInitialized(T* object, bool initialized) {
    if (!initialized) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// An owning pointer to a Ref: retains on copy and assignment, releases when it lets go.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

private:
    T* _p = nullptr;
};

}  // namespace eng
