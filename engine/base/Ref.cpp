/*
 * Counts references and deletes an object when its count reaches zero. autorelease parks one
 * reference in the shared pool, and clear gives it up later.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a released object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a released object");
    // Deletes the object itself, so it must come from new, and the caller must not touch it
    // afterwards without a reference of its own.
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    // Adds no reference: the pool takes over the caller's.
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others: those wait for the next drain.
    _draining.swap(_objects);
    // An object added twice is released twice.
    for (Ref* object : _draining) object->release();
    _draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end() ||
           std::find(_draining.begin(), _draining.end(), object) != _draining.end();
}

}  // namespace eng
