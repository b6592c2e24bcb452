// The game's calls into the Java side of the app: advertising, the promotion (more games) button,
// rewarded videos, rating and the exit prompt. Every operation is static and reaches one static Java
// method through the JavaSide (JavaSide.h): JNI on Android, the desktop stand-in elsewhere. A Java
// class or method that cannot be found makes its call a silent no-op.
//
// Every call is recorded in the runner's journal under its operation name, with its arguments as text
// (for example "showVideoAd" with {"item1"}, "ZelPromotion_ShowHomeScreenPopup" with {"false"}),
// except isItemUnlock, which screens poll every frame and which only reads the key-value store.
#pragma once

#include <string>

class demoClass {
public:
    demoClass() = delete;

    // Called by the game's screens
    /// Main screen's back key: the Java side handles leaving the app (AppActivity.getInstance).
    static void getInstance();
    static void ZelPromotion_ShowMoreButton();
    static void ZelPromotion_HideMoreButton();
    /// AppActivity.mainScreenTrue or AppActivity.mainScreenFalse: two methods, no argument.
    static void ZelPromotion_ShowHomeScreenPopup(bool homeScreenShowing);
    /// An interstitial advertisement (ZelActivity.showInterstitialAd).
    static void ShowFullScreenAd();
    /// Stores the item key under "TempItem" (flushed), then asks for a rewarded video. The reward
    /// arrives later through the "getReward" call-back, which unlocks the item stored last.
    static void showVideoAd(const std::string& itemKey);
    /// The boolean key of that name in the key-value store, false when never written.
    static bool isItemUnlock(const std::string& itemKey);
    static void LoadZelPromotion();        // nothing in this build
    static void Initialize_AdmobBanner();  // nothing in this build

    // Offered by the bridge, called by no screen
    static void Show_Banner();
    static void Hide_Banner();
    static void rateThisApp();
    /// Reports a press of the promotion button; the argument is not passed on.
    static void MoreAppBTNOnClickListener(bool pressed);
    /// The GL surface view's multitouchon / multitouchoff.
    static void setMultiTouchOn(bool on);
    /// The Java side's length of the sound file in seconds; 0 when it cannot be asked.
    static float GetSoundDuration(const char* soundFilePath);
    static std::string addPath();  // empty
    static void Open_Share_Sheet();

    // Kept for the Java side's interface; they do nothing (the ones with a result give false / 0)
    static void saveToGallry(const std::string& path);
    static bool isAdVisible();
    static void My_LanguageCodeIs(int languageCode);
    static void StartAnimation();
    static void StopAnimation();
    static bool CheckInternetConnection();
    static bool isGameAvailable(const char* packageName);
    static void OpenCamera();
    static void CloseCamera();
    static void ScaleMyView_Global();
};
