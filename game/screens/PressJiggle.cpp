/*
 * Builds the scale sequence for a pressed button without running it; the caller runs it on its own
 * node.
 */
#include "game/screens/PressJiggle.h"

#include "engine/actions/Actions.h"

using namespace eng;

namespace game {

Sequence* pressJiggle(float sx, float sy, std::function<void()> then, float step) {
    std::vector<FiniteTimeAction*> steps{
        ScaleTo::create(step, 1.1f * sx, 0.9f * sy), ScaleTo::create(step, 0.9f * sx, 1.1f * sy),
        ScaleTo::create(step, 1.1f * sx, 0.9f * sy), ScaleTo::create(step, 0.9f * sx, 1.1f * sy),
        ScaleTo::create(step, sx, sy)};
    // Comes after all five scalings, so at the default step the follow-up waits 0.5 s; an empty
    // one adds nothing.
    if (then) steps.push_back(CallFunc::create(std::move(then)));
    return Sequence::createWithVector(steps);
}

}  // namespace game
