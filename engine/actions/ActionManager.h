// Runs every node's actions once per frame, in the order the nodes first got one. Safe against
// actions, nodes and scenes being stopped, removed or replaced from inside an action's call-back.
// A node is retained while it has actions; a removed action is stopped (stop() clears its target).
// Actions added during update() take their first step in the next frame.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry;
    struct Impl;
    Impl* _impl;
};

}  // namespace eng
