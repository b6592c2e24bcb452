#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

// One entry per target with running actions; the entry retains its target and its actions.
// While update() walks the entries nothing is erased: removed actions leave a null slot and removed
// entries a mark, and both are swept after the walk. Targets and actions are also retained while they
// step, so a call-back may stop anything, remove any node or replace the scene.
struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;
    bool paused = false;
    bool removed = false;
};

struct ActionManager::Impl {
    std::vector<Entry*> entries;  // in order of first use: a repeatable stepping order
    std::unordered_map<const Node*, Entry*> byTarget;
    bool updating = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void removeSlot(Entry* e, size_t i) {
        Action* a = e->actions[i];
        e->actions[i] = nullptr;
        a->stop();
        a->release();
        if (std::none_of(e->actions.begin(), e->actions.end(), [](Action* x) { return x; }))
            retire(e);
        else if (!updating)
            compact(e);
    }

    void compact(Entry* e) { std::erase(e->actions, nullptr); }

    // The entry stops being found at once; it is freed now, or after the walk.
    void retire(Entry* e) {
        if (e->removed) return;
        e->removed = true;
        byTarget.erase(e->target);
        if (!updating) sweep();
    }

    void sweep() {
        std::vector<Entry*> dead;
        for (Entry* e : entries)
            if (e->removed)
                dead.push_back(e);
            else
                compact(e);
        if (dead.empty()) return;
        std::erase_if(entries, [](Entry* e) { return e->removed; });
        // Releasing a target may free it, and its children with it: nothing of ours is touched then.
        for (Entry* e : dead) {
            for (Action* a : e->actions)
                if (a) a->release();
            Node* target = e->target;
            delete e;
            target->release();
        }
    }
};

ActionManager::ActionManager() : _impl(new Impl()) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete _impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target);
    if (!action || !target) return;
    Entry* e = _impl->find(target);
    if (!e) {
        e = new Entry();
        e->target = target;
        e->paused = paused;
        target->retain();
        _impl->entries.push_back(e);
        _impl->byTarget[target] = e;
    }
    assert(std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end() &&
           "the action already runs on this node");
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (Entry* e : _impl->entries) {
        if (e->removed) continue;
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (Action* a = e->actions[i]) {
                e->actions[i] = nullptr;
                a->stop();
                a->release();
            }
        e->removed = true;
    }
    _impl->byTarget.clear();
    if (!_impl->updating) _impl->sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (Action* a = e->actions[i]) {
            e->actions[i] = nullptr;
            a->stop();
            a->release();
        }
    _impl->retire(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = _impl->find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it != e->actions.end()) _impl->removeSlot(e, size_t(it - e->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            _impl->removeSlot(e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = _impl->find(target);
    if (!e) return;
    // Gathered first: removing the last action retires the entry.
    std::vector<Action*> doomed;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) doomed.push_back(a);
    for (Action* a : doomed) removeAction(a);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = _impl->find(target))
        for (Action* a : e->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = _impl->find(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = _impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = _impl->find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    Impl& impl = *_impl;
    assert(!impl.updating && "ActionManager::update is not re-entrant");
    impl.updating = true;
    // Entries and actions added during the walk wait for the next frame.
    const size_t entryCount = impl.entries.size();
    for (size_t ei = 0; ei < entryCount; ++ei) {
        Entry* e = impl.entries[ei];
        if (e->removed || e->paused) continue;
        const size_t actionCount = e->actions.size();
        for (size_t ai = 0; ai < actionCount && !e->removed && !e->paused; ++ai) {
            Action* a = e->actions[ai];
            if (!a) continue;
            a->retain();
            a->step(dt);
            if (e->actions[ai] == a && a->isDone()) impl.removeSlot(e, ai);
            a->release();
        }
    }
    impl.updating = false;
    impl.sweep();
}

}  // namespace eng
