// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <optional>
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
    AllFilesFilter = 367,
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
};

/// The English text of a message-box string (DuplicateStoreCaption..ListNotSavedText), with its
/// "%1"/"%2" insert markers and "\n" line breaks; nullopt for any other id.
std::optional<std::u16string_view> englishMessageBoxText(UiStringId id);

} // namespace kvx::wizardres
