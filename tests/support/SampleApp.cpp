/*
 * Runs one scene whose listeners write to counters at file scope. Launching picks the design
 * resolution, clears the counters, hands their addresses to the inspector and only then runs the
 * scene. Going to the background pauses the director and coming back resumes it, with a flag that
 * records which side the app is on.
 */
#include "tests/support/SampleApp.h"

#include <algorithm>

#include "engine/Engine.h"

namespace test_support {

using namespace eng;

namespace {
// These live at file scope because the inspector gets pointers to them, which must stay valid
// whatever happens to the scene.
int g_taps = 0;
int g_backKeys = 0;
int g_mostFingersMoved = 0;
bool g_inBackground = false;

Scene* makeSampleScene() {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    const Size win = Director::getInstance()->getWinSize();

    Sprite* background = Sprite::create("main_screen_bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    const Size picture = background->getContentSize();
    // Each axis is scaled on its own to fill the window; a picture without a size keeps its scale,
    // which avoids a division by zero.
    if (picture.width > 0 && picture.height > 0)
        background->setScale(win.width / picture.width, win.height / picture.height);
    layer->addChild(background, -1);

    const char* legs[] = {"leg_1.png", "leg_2.png", "leg_3.png"};
    for (int i = 0; i < 3; ++i) {
        Sprite* leg = Sprite::create(legs[i]);
        // The legs stand at the quarter points: for a width of 768, x is 192, 384 and 576.
        leg->setPosition(win.width * float(i + 1) / 4.f, win.height * 0.6f);
        leg->setScale(0.5f);
        leg->setTag(10 + i);
        layer->addChild(leg);
    }

    Sprite* mover = Sprite::create("leg_4.png");
    mover->setScale(0.4f);
    mover->setPosition(win.width * 0.2f, win.height * 0.25f);
    mover->setTag(20);
    // The two moves cancel out, so each round of four seconds ends where it began. For a width of
    // 768, x runs from 153.6 to 614.4 and back.
    mover->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(2.f, Vec2(win.width * 0.6f, 0)),
                                               MoveBy::create(2.f, Vec2(-win.width * 0.6f, 0)), nullptr)));
    layer->addChild(mover);

    Sprite* follower = Sprite::create("leg_1.png");
    follower->setScale(0.25f);
    follower->setPosition(10000, 10000);  // parked until the first tap
    follower->setTag(30);
    layer->addChild(follower, 5);

    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    // The callback holds a plain pointer, so the follower must live as long as the listener; both
    // are attached to the same layer.
    touch->onTouchEnded = [follower](Touch* t, Event*) {
        ++g_taps;
        follower->setPosition(t->getLocation());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, layer);

    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [](const std::vector<Touch*>& touches, Event*) {
        // Keeps the largest number of touches in one event: events with 2, 3 and 1 leave it at 3.
        g_mostFingersMoved = std::max(g_mostFingersMoved, int(touches.size()));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, layer);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode code, Event*) {
        if (code == KeyCode::KEY_BACK) ++g_backKeys;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    return scene;
}
}  // namespace

bool SampleApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) return false;
    const Size frame = view->getFrameSize();
    if (frame.width > frame.height)
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    else
        view->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
    // The counters outlast an application object, so a second start in the same process would
    // otherwise begin with the old values.
    g_taps = 0;
    g_backKeys = 0;
    g_mostFingersMoved = 0;
    g_inBackground = false;
    auto& inspector = Inspector::getInstance();
    inspector.watch("sample_taps", &g_taps);
    inspector.watch("sample_back_keys", &g_backKeys);
    inspector.watch("sample_in_background", &g_inBackground);
    inspector.watch("sample_most_fingers_moved", &g_mostFingersMoved);
    director->runWithScene(makeSampleScene());
    return true;
}

void SampleApp::applicationDidEnterBackground() {
    g_inBackground = true;
    Director::getInstance()->pause();
}

void SampleApp::applicationWillEnterForeground() {
    g_inBackground = false;
    Director::getInstance()->resume();
}

int SampleApp::taps() {
    return g_taps;
}

}  // namespace test_support
