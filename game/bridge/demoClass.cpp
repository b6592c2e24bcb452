#include "game/bridge/demoClass.h"

#include "engine/storage/KeyValueStore.h"
#include "game/bridge/JavaSide.h"
#include "game/bridge/Journal.h"

using game::bridge::journal;

void demoClass::getInstance() {
    journal("getInstance");
    game::bridge::javaSide().callStaticVoid("AppActivity", "getInstance");
}

void demoClass::ZelPromotion_ShowMoreButton() {
    journal("ZelPromotion_ShowMoreButton");
    game::bridge::javaSide().callStaticVoid("AppActivity", "showMore");
}

void demoClass::ZelPromotion_HideMoreButton() {
    journal("ZelPromotion_HideMoreButton");
    game::bridge::javaSide().callStaticVoid("AppActivity", "hideMore");
}

void demoClass::ZelPromotion_ShowHomeScreenPopup(bool homeScreenShowing) {
    journal("ZelPromotion_ShowHomeScreenPopup", {game::bridge::boolText(homeScreenShowing)});
    game::bridge::javaSide().callStaticVoid("AppActivity",
                                            homeScreenShowing ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() {
    journal("ShowFullScreenAd");
    game::bridge::javaSide().callStaticVoid("ZelActivity", "showInterstitialAd");
}

void demoClass::showVideoAd(const std::string& itemKey) {
    journal("showVideoAd", {itemKey});
    auto& store = eng::KeyValueStore::getInstance();
    store.setStringForKey("TempItem", itemKey);
    store.flush();
    game::bridge::javaSide().callStaticVoid("ZelActivity", "showVideoAd");
}

bool demoClass::isItemUnlock(const std::string& itemKey) {
    return eng::KeyValueStore::getInstance().getBoolForKey(itemKey, false);
}

void demoClass::LoadZelPromotion() {
    journal("LoadZelPromotion");
}

void demoClass::Initialize_AdmobBanner() {
    journal("Initialize_AdmobBanner");
}

void demoClass::Show_Banner() {
    journal("Show_Banner");
    game::bridge::javaSide().callStaticVoid("AppActivity", "adshow");
}

void demoClass::Hide_Banner() {
    journal("Hide_Banner");
    game::bridge::javaSide().callStaticVoid("AppActivity", "adhide");
}

void demoClass::rateThisApp() {
    journal("rateThisApp");
    game::bridge::javaSide().callStaticVoid("AndroidJNI", "rateThisApp");
}

void demoClass::MoreAppBTNOnClickListener(bool pressed) {
    journal("MoreAppBTNOnClickListener", {game::bridge::boolText(pressed)});
    game::bridge::javaSide().callStaticVoid("AppActivity", "MoreAppBTNOnClickListenerF");
}

void demoClass::setMultiTouchOn(bool on) {
    journal("setMultiTouchOn", {game::bridge::boolText(on)});
    game::bridge::javaSide().callStaticVoid("GameSurfaceView", on ? "multitouchon" : "multitouchoff");
}

float demoClass::GetSoundDuration(const char* soundFilePath) {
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
