/*
 * Turns the game's requests into journal entries and, where a Java method serves them, calls
 * through the installed JavaSide. A rewarded video is a round trip: the item key goes into the
 * key-value store, the Java side is asked, and the reward call-back marks that key true for
 * isItemUnlock to read. Operations without a Java method stop at the journal and return a fixed
 * empty or false result where one is due.
 */
#include "game/bridge/demoClass.h"

#include "engine/storage/KeyValueStore.h"
#include "game/bridge/JavaSide.h"
#include "game/bridge/Journal.h"

using game::bridge::boolText;
using game::bridge::journal;

namespace {

// Journals the operation, then calls the static void Java method that serves it.
void callJava(const char* operation, const char* className, const char* method,
              std::vector<std::string> arguments = {}) {
    // The entry is written before the call, so it precedes anything the Java method sets off. The
    // arguments go to the journal alone; callStaticVoid has no way to carry them.
    journal(operation, std::move(arguments));
    game::bridge::javaSide().callStaticVoid(className, method);
}

}  // namespace

void demoClass::getInstance() {
    callJava("getInstance", "AppActivity", "getInstance");
}

void demoClass::ZelPromotion_ShowMoreButton() {
    callJava("ZelPromotion_ShowMoreButton", "AppActivity", "showMore");
}

void demoClass::ZelPromotion_HideMoreButton() {
    callJava("ZelPromotion_HideMoreButton", "AppActivity", "hideMore");
}

void demoClass::ZelPromotion_ShowHomeScreenPopup(bool homeScreenShowing) {
    callJava("ZelPromotion_ShowHomeScreenPopup", "AppActivity",
             homeScreenShowing ? "mainScreenTrue" : "mainScreenFalse", {boolText(homeScreenShowing)});
}

void demoClass::ShowFullScreenAd() {
    callJava("ShowFullScreenAd", "ZelActivity", "showInterstitialAd");
}

void demoClass::showVideoAd(const std::string& itemKey) {
    journal("showVideoAd", {itemKey});
    auto& store = eng::KeyValueStore::getInstance();
    store.setStringForKey("TempItem", itemKey);
    store.flush();
    game::bridge::javaSide().callStaticVoid("ZelActivity", "showVideoAd");
}

bool demoClass::isItemUnlock(const std::string& itemKey) {
    // After showVideoAd("item1") and its reward, the key "item1" holds true and this returns true.
    return eng::KeyValueStore::getInstance().getBoolForKey(itemKey, false);
}

void demoClass::LoadZelPromotion() {
    journal("LoadZelPromotion");
}

void demoClass::Initialize_AdmobBanner() {
    journal("Initialize_AdmobBanner");
}

void demoClass::Show_Banner() {
    callJava("Show_Banner", "AppActivity", "adshow");
}

void demoClass::Hide_Banner() {
    callJava("Hide_Banner", "AppActivity", "adhide");
}

void demoClass::rateThisApp() {
    callJava("rateThisApp", "AndroidJNI", "rateThisApp");
}

void demoClass::MoreAppBTNOnClickListener(bool pressed) {
    callJava("MoreAppBTNOnClickListener", "AppActivity", "MoreAppBTNOnClickListenerF", {boolText(pressed)});
}

void demoClass::setMultiTouchOn(bool on) {
    callJava("setMultiTouchOn", "GameSurfaceView", on ? "multitouchon" : "multitouchoff", {boolText(on)});
}

float demoClass::GetSoundDuration(const char* soundFilePath) {
    // A null path becomes empty text, since building a std::string from a null pointer is
    // undefined.
    std::string path = soundFilePath ? soundFilePath : "";
    journal("GetSoundDuration", {path});
    return game::bridge::javaSide().callStaticFloat("MediaManager", "getTotalDuration", path, 0.f);
}

std::string demoClass::addPath() {
    journal("addPath");
    return {};
}

void demoClass::Open_Share_Sheet() {
    journal("Open_Share_Sheet");
}

void demoClass::saveToGallry(const std::string& path) {
    journal("saveToGallry", {path});
}

bool demoClass::isAdVisible() {
    journal("isAdVisible");
    return false;
}

void demoClass::My_LanguageCodeIs(int languageCode) {
    journal("My_LanguageCodeIs", {std::to_string(languageCode)});
}

void demoClass::StartAnimation() {
    journal("StartAnimation");
}

void demoClass::StopAnimation() {
    journal("StopAnimation");
}

bool demoClass::CheckInternetConnection() {
    journal("CheckInternetConnection");
    return false;
}

bool demoClass::isGameAvailable(const char* packageName) {
    // Null is replaced here too, before the argument list turns it into a std::string.
    journal("isGameAvailable", {packageName ? packageName : ""});
    return false;
}

void demoClass::OpenCamera() {
    journal("OpenCamera");
}

void demoClass::CloseCamera() {
    journal("CloseCamera");
}

void demoClass::ScaleMyView_Global() {
    journal("ScaleMyView_Global");
}
