// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace kvx::wizardres {

/// The ids of the user-interface string table: the texts of the windows and message boxes, one
/// translation each per language.
enum class UiStringId : unsigned {
    WizardCaption = 351,
    CertificateStoreHeader = 352,
    StatusHeader = 353,
    UsedByHeader = 354,
    QueueManagerHeader = 355,
    // How the check page shows a store's state.
    StateReady = 356,
    StateCommandError = 357,
    StateNotAuthorized = 358,
    StateFileNotFound = 359,
    StateFileEmpty = 360,
    StateFileOpenError = 361,
    StateNoMemory = 362,
    StateChainIncomplete = 363,
    StateSystemError = 364,
    StateUntested = 365,
    StoreFileFilter = 366,
    // 367 ("All Files") has no text here: the store file dialog offers store files only.
    ClientUser = 368,
    StoreNotUsed = 369,
    // The message boxes: a caption, then its text.
    DuplicateStoreCaption = 370,
    DuplicateStoreText = 371,
    HelpNotFoundCaption = 372,
    HelpNotFoundText = 373,
    StoreNotAcceptedCaption = 374,
    StoreNotAcceptedText = 375,
    ListNotSavedCaption = 376,
    ListNotSavedText = 377,
    CheckProgressText = 378,
    // Why a file could not be used or written: the ends of sentences that fill the "%2" of
    // StoreNotAcceptedText and ListNotSavedText (and are logged in English).
    ReasonEmpty = 379,
    ReasonComma = 380,
    ReasonLineBreak = 381,
    ReasonNul = 382,
    ReasonBeyondLatin1 = 383,
    ReasonSymbolicLink = 384,
    ReasonNotRegularFile = 385,
    ReasonNotRestored = 386,
    // The message box of the entries every write of the list file leaves out.
    EntriesNotRecordedCaption = 387,
    EntriesNotRecordedText = 388,
    // The help window: its buttons, and its name while a page gives no title.
    HelpBack = 389,
    HelpForward = 390,
    HelpHome = 391,
    HelpClose = 392,
    HelpCaption = 393,
};

/// The English text of a reason string (ReasonEmpty..ReasonNotRestored).
std::u16string_view englishReasonText(UiStringId id);

/// The header and subheader strings of the interior pages.
enum class PageStringId : unsigned {
    IntroHeader = 2200,
    IntroSubheader = 2201,
    QmgrSelectHeader = 2202,
    QmgrSelectSubheader = 2203,
    ClientSelectHeader = 2204,
    ClientSelectSubheader = 2205,
    CheckHeader = 2206,
    CheckSubheader = 2207,
};

/// One text of the windows: the key under which the translation files hold it and its English
/// text. Strings of the string tables are keyed by their number ("351", "2200"); the texts of a
/// page's dialog by the page's template and the control: "111.207" for a control with an id,
/// "111.t1", "111.t2", ... for the static texts without one, in template order, and "111.caption".
struct UiText {
    const char* key;
    std::u16string_view english;
};

/// Every text of the windows, in one table: the English originals and the keys that every
/// translation must cover.
std::span<const UiText> uiTexts();

/// The English text under a key; nullopt for a key the table does not have.
std::optional<std::u16string_view> englishUiText(std::string_view key);

/// The dialog texts' keys, as the pages use them.
namespace dialog {
inline constexpr const char* kWelcomeCaption = "110.caption";
inline constexpr const char* kWelcomeTitle = "110.197";
inline constexpr const char* kWelcomeText1 = "110.t1";
inline constexpr const char* kWelcomeText2 = "110.t2";
inline constexpr const char* kWelcomeText3 = "110.t3";
inline constexpr const char* kWelcomeText4 = "110.t4";
inline constexpr const char* kIntroCaption = "111.caption";
inline constexpr const char* kIntroText1 = "111.t1";
inline constexpr const char* kIntroText2 = "111.t2";
inline constexpr const char* kIntroText3 = "111.t3";
inline constexpr const char* kIntroText4 = "111.t4";
inline constexpr const char* kIntroMoreInformation = "111.207";
inline constexpr const char* kCompleteCaption = "112.caption";
inline constexpr const char* kCompleteTitle = "112.197";
inline constexpr const char* kCompleteText1 = "112.t1";
inline constexpr const char* kCompleteText2 = "112.t2";
inline constexpr const char* kQmgrCaption = "113.caption";
inline constexpr const char* kQmgrList = "113.206";
inline constexpr const char* kQmgrLocate = "113.199";
inline constexpr const char* kQmgrNotUsed = "113.213";
inline constexpr const char* kQmgrAdvice = "113.t1";
inline constexpr const char* kQmgrMoreInformation = "113.207";
inline constexpr const char* kClientCaption = "114.caption";
inline constexpr const char* kClientList = "114.198";
inline constexpr const char* kClientAdd = "114.199";
inline constexpr const char* kClientRemove = "114.200";
inline constexpr const char* kClientAdvice = "114.t1";
inline constexpr const char* kClientMoreInformation = "114.207";
inline constexpr const char* kCheckCaption = "115.caption";
inline constexpr const char* kCheckList = "115.201";
inline constexpr const char* kCheckDetails = "115.209";
inline constexpr const char* kCheckRetest = "115.208";
inline constexpr const char* kCheckCorrective = "115.t1";
inline constexpr const char* kCheckAdvice = "115.t2";
inline constexpr const char* kCheckMoreInformation = "115.207";
inline constexpr const char* kDetailsCaption = "104.caption";
inline constexpr const char* kDetailsLabel = "104.t1";
inline constexpr const char* kDetailsOutput = "104.214";
inline constexpr const char* kDetailsOk = "104.1";
} // namespace dialog

/// The English text of a message-box string (DuplicateStoreCaption..ListNotSavedText,
/// EntriesNotRecordedCaption, EntriesNotRecordedText), with its
/// "%1"/"%2" insert markers and "\n" line breaks; nullopt for any other id.
std::optional<std::u16string_view> englishMessageBoxText(UiStringId id);

} // namespace kvx::wizardres
