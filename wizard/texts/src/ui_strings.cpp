// SPDX-License-Identifier: Apache-2.0
#include "kvx/wizardres/ui_strings.h"

#include <algorithm>
#include <array>
#include <string>

namespace kvx::wizardres {

namespace {

// One English caption shared by the caption keys of all six wizard pages; each page still has its
// own key, so a translation must give each one a text.
constexpr std::u16string_view kDialogCaption = u"Check Corvane Tessel Certificate Stores Wizard";
// Shared by the advice texts of the queue manager and client store pages (113.t1, 114.t1).
constexpr std::u16string_view kAdvice =
    u"For advice on how to locate certificate stores used by Corvane Tessel, click 'More "
    u"Information'";

// Not sorted: englishUiText scans it from the start and takes the first matching key, so a
// repeated key would hide the later row. String-table rows are keyed by their number in plain
// decimal, exactly as std::to_string writes it, which is how englishReasonText and
// englishMessageBoxText build their keys; 367 has no row, so its lookup gives nullopt.
constexpr std::array kUiTexts{
    // The string table.
    UiText{"351", u"Prepare SSL Certificate Stores for Migration Wizard"},
    UiText{"352", u"Certificate store"},
    UiText{"353", u"Status"},
    UiText{"354", u"Used By"},
    UiText{"355", u"Queue Manager"},
    UiText{"356", u"Ready for migration"},
    UiText{"357", u"Command error"},
    UiText{"358", u"Not authorized"},
    UiText{"359", u"File not found"},
    UiText{"360", u"File empty"},
    UiText{"361", u"File open error"},
    UiText{"362", u"No memory available"},
    UiText{"363", u"Chain incomplete"},
    UiText{"364", u"Windows error"},
    UiText{"365", u"Untested"},
    UiText{"366", u"Certificate Store Files"},
    UiText{"368", u"Tessel Client"},
    UiText{"369", u"[Not used]"},
    UiText{"370", u"Duplicate Certificate store file selected"},
    UiText{"371", u"Certificate store file already selected\n\nCertificate store files cannot be "
                  u"migrated for use with more than one queue manager or client"},
    UiText{"372", u"Help Topic not found"},
    UiText{"373", u"The requested help topic could not be located.\nFor further assistance, "
                  u"please refer to the Corvane Tessel manuals."},
    UiText{"374", u"Certificate store file not accepted"},
    UiText{"375", u"The certificate store file '%1' cannot be recorded in the list of store "
                  u"files: %2.\n\nPlease choose a store file whose path holds no comma and no "
                  u"line break."},
    UiText{"376", u"List of store files not saved"},
    UiText{"377", u"The list of certificate store files could not be saved to '%1': %2.\n\nThe "
                  u"states shown have not been recorded for the migration."},
    // Our own: the check pass's progress, named store and count.
    UiText{"378", u"Checking certificate store %1 of %2:\n%3"},
    UiText{"379", u"it is empty"},
    UiText{"380", u"it contains a comma"},
    UiText{"381", u"it contains a line break"},
    UiText{"382", u"it contains a NUL character"},
    UiText{"383", u"it contains a character beyond U+00FF, which the list file cannot hold"},
    UiText{"384", u"it is a symbolic link"},
    UiText{"385", u"it is not a regular file"},
    UiText{"386", u"its earlier content could not be restored"},
    UiText{"387", u"Entries left out of the list of store files"},
    UiText{"388", u"The list of certificate store files cannot record the following entries, so "
                  u"they will not be migrated:\n\n%1\n\nA queue manager name that contains a "
                  u"comma, a line break or a character beyond U+00FF cannot be recorded."},
    UiText{"389", u"Back"},
    UiText{"390", u"Forward"},
    UiText{"391", u"Home"},
    UiText{"392", u"Close"},
    UiText{"393", u"Help"},
    UiText{"2200", u"Introduction"},
    UiText{"2201", u"This page introduces the task to be performed by this wizard"},
    UiText{"2202", u"Identify Queue Manager Certificate Stores"},
    UiText{"2203", u"Identify the certificate stores used by each queue manager on this computer"},
    UiText{"2204", u"Identify Corvane Tessel Client Certificate Stores"},
    UiText{"2205",
           u"Identify the certificate stores used by each Corvane Tessel client on this computer"},
    UiText{"2206", u"Check Certificate Stores"},
    UiText{"2207", u"Check that the certificate stores identified are ready for migration."},

    // The welcome page.
    UiText{dialog::kWelcomeCaption, kDialogCaption},
    UiText{dialog::kWelcomeTitle, u"Welcome to the Check Corvane Tessel Certificate Stores Wizard"},
    UiText{dialog::kWelcomeText1,
           u"This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for "
           u"Windows version 5.3 are ready for migration when version 7.0 is installed."},
    UiText{dialog::kWelcomeText2, u"These stores hold certificates used by queue managers and "
                                  u"clients when making SSL connections."},
    UiText{dialog::kWelcomeText3,
           u"If SSL connections are not used by any queue manager or client on this computer, or "
           u"you do not intend to migrate your SSL certificate stores, click Cancel."},
    UiText{dialog::kWelcomeText4, u"To continue, click Next."},

    // The introduction page.
    UiText{dialog::kIntroCaption, kDialogCaption},
    UiText{dialog::kIntroText1, u"Corvane Tessel for Windows version 7.0 uses Keystrand key "
                                u"repository files to hold SSL certificates."},
    UiText{dialog::kIntroText2,
           u"These files can be populated by transferring existing SSL certificates from the "
           u"Microsoft certificate store (.sto) files in which they were stored at version 5.3."},
    UiText{dialog::kIntroText3,
           u"This transfer process requires that the certificate store files contain full issuer "
           u"certificate chains (for further details click 'More Information')."},
    UiText{dialog::kIntroText4, u"The following pages enable you to check that your existing "
                                u"Microsoft certificate store files are suitable for transfer."},
    UiText{dialog::kIntroMoreInformation, u"&More Information..."},

    // The completion page.
    UiText{dialog::kCompleteCaption, kDialogCaption},
    UiText{dialog::kCompleteTitle,
           u"Completing the Check Corvane Tessel Certificate Stores Wizard"},
    UiText{dialog::kCompleteText1,
           u"You have completed the Prepare SSL Certificate Store Files for Migration Wizard. "},
    UiText{dialog::kCompleteText2,
           u"All of the SSL Certificate Store Files that you identified are ready to migrate when "
           u"Corvane Tessel version 7.0 is installed."},

    // The queue manager store page.
    UiText{dialog::kQmgrCaption, kDialogCaption},
    // Accessible names of the lists are ours: screen readers announce a list by its name.
    UiText{dialog::kQmgrList, u"Queue managers and their certificate stores"},
    UiText{dialog::kQmgrLocate, u"Locate Store..."},
    UiText{dialog::kQmgrNotUsed, u"Queue manager does not use SSL"},
    UiText{dialog::kQmgrAdvice, kAdvice},
    UiText{dialog::kQmgrMoreInformation, u"&More Information..."},

    // The client store page.
    UiText{dialog::kClientCaption, kDialogCaption},
    UiText{dialog::kClientList, u"Client certificate stores"},
    UiText{dialog::kClientAdd, u"&Add..."},
    UiText{dialog::kClientRemove, u"&Remove"},
    UiText{dialog::kClientAdvice, kAdvice},
    UiText{dialog::kClientMoreInformation, u"&More Information..."},

    // The check page.
    UiText{dialog::kCheckCaption, kDialogCaption},
    UiText{dialog::kCheckList, u"Certificate stores and their status"},
    UiText{dialog::kCheckDetails, u"&Details..."},
    UiText{dialog::kCheckRetest, u"&Retest"},
    UiText{dialog::kCheckCorrective,
           u"If the status of any certificate store is not 'Ready for Migration', you will need to "
           u"take corrective action before installing Corvane Tessel version 7.0."},
    UiText{dialog::kCheckAdvice, u"For further advice click on 'More Information'"},
    UiText{dialog::kCheckMoreInformation, u"&More Information..."},

    // The File Details dialog.
    UiText{dialog::kDetailsCaption, u"File Details"},
    UiText{dialog::kDetailsLabel, u"Details for file:"},
    UiText{dialog::kDetailsOutput, u"Output of the check"},
    UiText{dialog::kDetailsOk, u"OK"},
};

} // namespace

// Exposes the static table itself in its own order, the string table first and then the dialogs
// page by page; the span stays valid for the whole run.
std::span<const UiText> uiTexts() {
    return kUiTexts;
}

// Linear search over every row, so each call costs up to one key comparison per row of the table.
std::optional<std::u16string_view> englishUiText(std::string_view key) {
    // key == text.key turns the row's C string into a string_view and compares characters, not
    // pointers, so a key built at run time, such as a std::to_string result, matches the row's
    // literal.
    const auto* found = std::find_if(kUiTexts.begin(), kUiTexts.end(),
                                     [key](const UiText& text) { return key == text.key; });
    // Reached for keys never entered, such as "367" or the control key of a dialog the table does
    // not hold.
    if (found == kUiTexts.end())
        return std::nullopt;
    // The view points into the static table and outlives the caller's key.
    return found->english;
}

// Gives an empty view rather than nullopt for an id outside the reason range.
std::u16string_view englishReasonText(UiStringId id) {
    // The comparison uses the enumerators' underlying values, 379 to 386; for example ReasonComma
    // (380) passes and CheckProgressText (378) is turned away.
    if (id < UiStringId::ReasonEmpty || id > UiStringId::ReasonNotRestored)
        return {};
    // ReasonComma becomes the key "380" and gives "it contains a comma". The std::string from
    // to_string lives only to the end of the statement, but only the search key was made from it;
    // the text returned lies in the static table. value_or is the empty fallback for a reason
    // without row, which none of 379 to 386 is.
    return englishUiText(std::to_string(static_cast<unsigned>(id))).value_or(std::u16string_view());
}

// Only message-box captions and texts get a text; the check progress text (378) and the reasons
// (379 to 386) have rows but still give nullopt here.
std::optional<std::u16string_view> englishMessageBoxText(UiStringId id) {
    // 370 to 377: the four caption and text pairs of the duplicate store, missing help, store not
    // accepted and list not saved boxes.
    const bool designed =
        id >= UiStringId::DuplicateStoreCaption && id <= UiStringId::ListNotSavedText;
    // 387 and 388, the entries-not-recorded box, are tested one by one because 378 to 386 lie
    // between them and the first range.
    const bool ours =
        id == UiStringId::EntriesNotRecordedCaption || id == UiStringId::EntriesNotRecordedText;
    if (!designed && !ours)
        return std::nullopt;
    // Passes englishUiText's optional straight through; every id that gets here has a row, so in
    // practice this is never nullopt.
    return englishUiText(std::to_string(static_cast<unsigned>(id)));
}

} // namespace kvx::wizardres
