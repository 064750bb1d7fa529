/*
 * Gives the message bus its keys as compile-time text. MonoBase and MsgManager take such a key as
 * a string_view, and the bus finds the handler list by comparing the whole text, so a registration
 * and a post meet only when both carry the same characters. The table fixes names alone: which
 * arguments travel with a message is agreed between poster and handler, and reading one as the
 * wrong kind throws. All repeats the constants as an array, so that code can walk the names.
 * Nothing here changes at run time.
 */
#pragma once
// MSG: the names of every message on the bus. Each constant's value is its own name.
#include <array>
#include <string_view>

// A new message takes three edits: its constant, its entry in All and the array size, which is
// written by hand. With the size left at 58, a 59th entry does not compile. With the size raised
// to 59 and no entry added, the code compiles and All ends in an empty view. A constant left out
// of All still works on the bus but is not found by code that walks the array.
struct MSG {
  // Each view points at a string literal, which lives as long as the program, so a key can be kept
  // or passed on without a copy. The compiler does not tie the identifier to its text: a rename
  // has to change both, and two constants given the same text would share one handler list.
  static constexpr std::string_view OnLoadNewMap = "OnLoadNewMap";
  static constexpr std::string_view OnBackToMainUi = "OnBackToMainUi";
  static constexpr std::string_view OnGameWin = "OnGameWin";
  // The bus stores no past posts. A component that registers for a name after it was posted hears
  // nothing until the next post, so registration has to come before the post it waits for.
  static constexpr std::string_view OnBeginLevel = "OnBeginLevel";
  static constexpr std::string_view OnRolePosReset = "OnRolePosReset";
  static constexpr std::string_view OnRoleCanBehaviour = "OnRoleCanBehaviour";
  static constexpr std::string_view OnBeginTimeCount = "OnBeginTimeCount";
  static constexpr std::string_view OnBeginCameraEffect = "OnBeginCameraEffect";
  static constexpr std::string_view OnClearMap = "OnClearMap";
  static constexpr std::string_view OnSomeBodyWin = "OnSomeBodyWin";
  static constexpr std::string_view OnGameReadyReplay = "OnGameReadyReplay";
  static constexpr std::string_view OnChangeLanguage = "OnChangeLanguage";
  static constexpr std::string_view OnShowSkinContent = "OnShowSkinContent";
  static constexpr std::string_view OnSkinBought = "OnSkinBought";
  static constexpr std::string_view OnUpdateColorSkin = "OnUpdateColorSkin";
  static constexpr std::string_view OnRoleUpSuccess = "OnRoleUpSuccess";
  // The spelling is part of the key: code that writes the text out instead of using the constant
  // has to end it in "Mun" as well, or it reaches a different list.
  static constexpr std::string_view OnOpenGameUiMun = "OnOpenGameUiMun";
  // This name and the next three are separate keys, and the bus has no prefix or wildcard match. A
  // handler that wants all four has to be registered four times.
  static constexpr std::string_view OnUpdateStrength = "OnUpdateStrength";
  static constexpr std::string_view OnUpdateCoin = "OnUpdateCoin";
  static constexpr std::string_view OnUpdateGem = "OnUpdateGem";
  static constexpr std::string_view OnUpdateExp = "OnUpdateExp";
  // The whole text of this 12-character key is also the start of the 17-character
  // OnChangeRoleCache below. Keys are compared in full, so a post of one does not run the handlers
  // of the other.
  static constexpr std::string_view OnChangeRole = "OnChangeRole";
  static constexpr std::string_view OnChangeRoleCache = "OnChangeRoleCache";
  // OnCloseMainUi and OnCloseMailUi differ only in their eleventh letter. Picking the wrong one
  // compiles and raises no error, because a post to a name without handlers simply returns.
  static constexpr std::string_view OnCloseMainUi = "OnCloseMainUi";
  static constexpr std::string_view OnCloseMapUi = "OnCloseMapUi";
  static constexpr std::string_view OnCloseMailUi = "OnCloseMailUi";
  static constexpr std::string_view OnShowWinRoles = "OnShowWinRoles";
  static constexpr std::string_view OnCloseWinRoles = "OnCloseWinRoles";
  static constexpr std::string_view OnStoreFlyTo = "OnStoreFlyTo";
  static constexpr std::string_view OnGenerateGhost = "OnGenerateGhost";
  // Ends in "Windo", while OnLoadPopWindow further down has the full word. Searching the code for
  // "PopWindow" therefore misses this key.
  static constexpr std::string_view OnPopWindo = "OnPopWindo";
  static constexpr std::string_view OnMenuChanged = "OnMenuChanged";
  static constexpr std::string_view OnCloseMenu = "OnCloseMenu";
  static constexpr std::string_view OnSkyBoxChange = "OnSkyBoxChange";
  // Keep the "Hight" spelling in the identifier, the text and All alike.
  static constexpr std::string_view OnHightGhost = "OnHightGhost";
  static constexpr std::string_view OnUpBomb = "OnUpBomb";
  static constexpr std::string_view OnDownBomb = "OnDownBomb";
  static constexpr std::string_view OnRestButton = "OnRestButton";
  static constexpr std::string_view OnEditorRandomPath = "OnEditorRandomPath";
  // Five keys share the OnSpecialLevel prefix. The table sets no order among them; their sequence
  // depends entirely on when they are posted.
  static constexpr std::string_view OnSpecialLevelChildShow = "OnSpecialLevelChildShow";
  static constexpr std::string_view OnSpecialLevelTvShow = "OnSpecialLevelTvShow";
  static constexpr std::string_view OnSpecialLevelNewRound = "OnSpecialLevelNewRound";
  static constexpr std::string_view OnSpecialLevelShowResult = "OnSpecialLevelShowResult";
  static constexpr std::string_view OnSpecialLevelStart = "OnSpecialLevelStart";
  static constexpr std::string_view OnBeeLevelStart = "OnBeeLevelStart";
  // "Poeple" is the spelling that registrations and posts have to match.
  static constexpr std::string_view OnPoepleRest = "OnPoepleRest";
  static constexpr std::string_view OnMainRoleFail = "OnMainRoleFail";
  // Distinct from OnAiRoleFail below, although it contains most of the same words: a handler
  // registered for one is not called for the other.
  static constexpr std::string_view OnSpecialAiRoleFail = "OnSpecialAiRoleFail";
  static constexpr std::string_view OnAiRoleFail = "OnAiRoleFail";
  static constexpr std::string_view OnAgentUpdate = "OnAgentUpdate";
  static constexpr std::string_view OnGameLockOpen = "OnGameLockOpen";
  static constexpr std::string_view OnLoadingPlayerLight = "OnLoadingPlayerLight";
  static constexpr std::string_view OnLoadPopWindow = "OnLoadPopWindow";
  static constexpr std::string_view OnUpdatePopItemState = "OnUpdatePopItemState";
  static constexpr std::string_view OnPopUpdateIcon = "OnPopUpdateIcon";
  static constexpr std::string_view OnSevenDayWindowClose = "OnSevenDayWindowClose";
  static constexpr std::string_view OnGameTimeOver = "OnGameTimeOver";
  // Last in table order, at index 57 of All. A constant added after it belongs at the end of the
  // array too, so that both lists keep the same order.
  static constexpr std::string_view OnNetErrorDebug = "OnNetErrorDebug";

  /// Every name above, in table order.
  static constexpr std::array<std::string_view, 58> All = {OnLoadNewMap,
                                                           OnBackToMainUi,
                                                           OnGameWin,
                                                           OnBeginLevel,
                                                           OnRolePosReset,
                                                           OnRoleCanBehaviour,
                                                           OnBeginTimeCount,
                                                           OnBeginCameraEffect,
                                                           OnClearMap,
                                                           OnSomeBodyWin,
                                                           OnGameReadyReplay,
                                                           OnChangeLanguage,
                                                           OnShowSkinContent,
                                                           OnSkinBought,
                                                           OnUpdateColorSkin,
                                                           OnRoleUpSuccess,
                                                           OnOpenGameUiMun,
                                                           OnUpdateStrength,
                                                           OnUpdateCoin,
                                                           OnUpdateGem,
                                                           OnUpdateExp,
                                                           OnChangeRole,
                                                           OnChangeRoleCache,
                                                           OnCloseMainUi,
                                                           OnCloseMapUi,
                                                           OnCloseMailUi,
                                                           OnShowWinRoles,
                                                           OnCloseWinRoles,
                                                           OnStoreFlyTo,
                                                           OnGenerateGhost,
                                                           OnPopWindo,
                                                           OnMenuChanged,
                                                           OnCloseMenu,
                                                           OnSkyBoxChange,
                                                           OnHightGhost,
                                                           OnUpBomb,
                                                           OnDownBomb,
                                                           OnRestButton,
                                                           OnEditorRandomPath,
                                                           OnSpecialLevelChildShow,
                                                           OnSpecialLevelTvShow,
                                                           OnSpecialLevelNewRound,
                                                           OnSpecialLevelShowResult,
                                                           OnSpecialLevelStart,
                                                           OnBeeLevelStart,
                                                           OnPoepleRest,
                                                           OnMainRoleFail,
                                                           OnSpecialAiRoleFail,
                                                           OnAiRoleFail,
                                                           OnAgentUpdate,
                                                           OnGameLockOpen,
                                                           OnLoadingPlayerLight,
                                                           OnLoadPopWindow,
                                                           OnUpdatePopItemState,
                                                           OnPopUpdateIcon,
                                                           OnSevenDayWindowClose,
                                                           OnGameTimeOver,
                                                           OnNetErrorDebug};
};
