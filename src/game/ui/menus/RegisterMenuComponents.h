#pragma once
// Registration of every menu and navigation window with the component registry, one function per group of
// windows (each defined beside its windows) and one that registers them all.

/// Title screen, settings, in-round settings, language-following labels, friends and mail.
void RegisterLoginAndSettingsComponents();
/// Main menu, tab bar, level-up window.
void RegisterMainMenuComponents();
/// Level map, its reward-box bar, the level cards and the special-mode cards.
void RegisterLevelMapComponents();

/// All of the above and the shared dialogs (RegisterCommonWindowComponents).
void RegisterMenuComponents();
