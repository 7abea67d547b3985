#pragma once
// Every preference key the game stores, written once here. Keys are case-sensitive and distinct by
// case ("UserConsent" and "userConsent" are two keys). Keys built at run time append a decimal
// number to a prefix (bikeunlock + 3 = "bikeunlock3").
#include <string>

namespace tf::keys {

// Shooting-mode progress.
inline constexpr const char* level = "level";
inline constexpr const char* levelUnlock = "levelUnlock";
inline constexpr const char* levelbuyed = "levelbuyed";
inline constexpr const char* reward = "reward";
inline constexpr const char* levelname = "levelname";          // text
inline constexpr const char* Coins = "Coins";
inline constexpr const char* PosLevel = "PosLevel";            // prefix: PosLevel + level

// Stunt mode and the level-selection scene.
inline constexpr const char* StuntMode = "StuntMode";
inline constexpr const char* StuntLevel = "StuntLevel";
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* mode1Level = "mode1Level";
inline constexpr const char* mode2Level = "mode2Level";
inline constexpr const char* currentMode = "currentMode";
inline constexpr const char* currentLevel = "currentLevel";
inline constexpr const char* FirstPlay = "FirstPlay";

// Career list.
inline constexpr const char* CareerModeLevel = "CareerModeLevel";
inline constexpr const char* AllLevelsUnlocked = "AllLevelsUnlocked";

// Coins and garage.
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* bikechange = "bikechange";
inline constexpr const char* bikeunlock = "bikeunlock";        // also a prefix: bikeunlock + bike index
inline constexpr const char* bikebuyed = "bikebuyed";

// Offers and advertisements.
inline constexpr const char* removeads = "removeads";
inline constexpr const char* adsbuyed = "adsbuyed";
inline constexpr const char* inapp = "inapp";
inline constexpr const char* InappOffer = "InappOffer";

// Sound.
inline constexpr const char* sound = "sound";
inline constexpr const char* music = "music";
// The settings panel's own choices: volumes in percent (missing reads 100), the window's flags.
inline constexpr const char* musicVolume = "musicVolume";
inline constexpr const char* effectsVolume = "effectsVolume";
inline constexpr const char* fullscreen = "fullscreen";
inline constexpr const char* vsync = "vsync";

// First-visit highlights.
inline constexpr const char* FFFF = "FFFF";
inline constexpr const char* ShineFirstStuntMode = "ShineFirstStuntMode";

// Consent and start-up.
inline constexpr const char* Concent = "Concent";
inline constexpr const char* UserConsent = "UserConsent";
inline constexpr const char* userConsent = "userConsent";
inline constexpr const char* TermsShown = "TermsShown";

// Other.
inline constexpr const char* nextlevel = "nextlevel";
inline constexpr const char* testing = "testing";
inline constexpr const char* stuntRewards = "";                // the stunt finish's reward tally

// A prefix followed by a decimal number.
inline std::string numbered(const char* prefix, int n) { return std::string(prefix) + std::to_string(n); }

}  // namespace tf::keys
