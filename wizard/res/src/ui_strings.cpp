// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/ui_strings.h"

namespace kvx::wizardres {

// Only the eight message-box ids have English text here; 351..369 and any other value reach the
// default and give nullopt. The "%1"/"%2" markers are left for the caller to fill.
std::optional<std::u16string_view> englishMessageBoxText(UiStringId id) {
    switch (id) {
    case UiStringId::DuplicateStoreCaption:
        return u"Duplicate Certificate store file selected";
    case UiStringId::DuplicateStoreText:
        // "\n\n" puts a blank line between what happened and what it means.
        return u"Certificate store file already selected\n\nCertificate store files cannot be "
               u"migrated for use with more than one queue manager or client";
    case UiStringId::HelpNotFoundCaption:
        return u"Help Topic not found";
    case UiStringId::HelpNotFoundText:
        return u"The requested help topic could not be located.\nFor further assistance, please "
               u"refer to the Corvane Tessel manuals.";
    case UiStringId::StoreNotAcceptedCaption:
        return u"Certificate store file not accepted";
    case UiStringId::StoreNotAcceptedText:
        // %1 is the store file path and %2 the reason it cannot be recorded.
        return u"The certificate store file '%1' cannot be recorded in the list of store files: "
               u"%2.\n\nPlease choose a store file whose path holds no comma and no line break.";
    case UiStringId::ListNotSavedCaption:
        return u"List of store files not saved";
    case UiStringId::ListNotSavedText:
        // %1 is the list file path and %2 the reason the save failed.
        return u"The list of certificate store files could not be saved to '%1': %2.\n\nThe "
               u"states shown have not been recorded for the migration.";
    default:
        return std::nullopt;
    }
}

} // namespace kvx::wizardres
