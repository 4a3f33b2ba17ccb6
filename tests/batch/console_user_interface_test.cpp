// SPDX-License-Identifier: Apache-2.0
#include "kvx/batch/console_user_interface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using kvx::batch::CConsoleUserInterface;
using kvx::engine::IUserInterface;
using kvx::engine::UiStringId;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// Runs show against a console interface that writes into an anonymous temporary file, then rewinds
// and reads the whole file back, so each expectation sees exactly the bytes printed, newlines
// included.
std::string Printed(const std::function<void(CConsoleUserInterface&)>& show) {
    // Declared before ui so that ui is destroyed first and the file stays open for all of ui's
    // lifetime; FileCloser closes it when Printed returns.
    const std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile());
    CConsoleUserInterface ui(out.get());
    show(ui);
    // Writing leaves the position at the end of the file; without the rewind the loop below would
    // hit EOF at once and return an empty string.
    std::rewind(out.get());
    std::string shown;
    // c is an int so that EOF stays distinct from a 0xFF byte.
    for (int c = std::fgetc(out.get()); c != EOF; c = std::fgetc(out.get()))
        shown += static_cast<char>(c);
    return shown;
}

std::string Shown(UiStringId caption, UiStringId text, IUserInterface::Icon icon) {
    return Printed([&](CConsoleUserInterface& ui) { ui.ShowMessageBox(caption, text, icon); });
}

// The icon picks the "Error: " or "Warning: " prefix on the caption line; the message text follows
// unchanged on the next lines, blank line included.
TEST(ConsoleUserInterface, PrintsTheMessageBoxTexts) {
    EXPECT_EQ(Shown(UiStringId::DuplicateStoreCaption, UiStringId::DuplicateStoreText,
                    IUserInterface::Icon::Error),
              "Error: Duplicate Certificate store file selected\n"
              "Certificate store file already selected\n\n"
              "Certificate store files cannot be migrated for use with more than one queue "
              "manager or client\n");
    EXPECT_EQ(Shown(UiStringId::HelpNotFoundCaption, UiStringId::HelpNotFoundText,
                    IUserInterface::Icon::Warning),
              "Warning: Help Topic not found\n"
              "The requested help topic could not be located.\n"
              "For further assistance, please refer to the Corvane Tessel manuals.\n");
}

// The path's line feed and escape character each come out as '?', while the printable "%2" is
// printed literally. The path is quoted, the reason follows a colon, and a full stop is added
// after it.
TEST(ConsoleUserInterface, PrintsFileErrorsWithPathAndReasonAndNoControlCharacters) {
    EXPECT_EQ(Printed([](CConsoleUserInterface& ui) {
                  ui.ShowFileError(UiStringId::StoreNotAcceptedCaption,
                                   UiStringId::StoreNotAcceptedText,
                                   "/a\nMIGRATED,/x.sto,QM1\x1b[2J%2", "it contains a line break");
              }),
              "Error: Certificate store file not accepted\n"
              "The certificate store file '/a?MIGRATED,/x.sto,QM1?[2J%2' cannot be recorded in "
              "the list of store files: it contains a line break.\n\n"
              "Please choose a store file whose path holds no comma and no line break.\n");
    EXPECT_EQ(Printed([](CConsoleUserInterface& ui) {
                  ui.ShowFileError(UiStringId::ListNotSavedCaption, UiStringId::ListNotSavedText,
                                   "/var/tessel/KVXPREPW.lst", "it is a symbolic link");
              }),
              "Error: List of store files not saved\n"
              "The list of certificate store files could not be saved to "
              "'/var/tessel/KVXPREPW.lst': it is a symbolic link.\n\n"
              "The states shown have not been recorded for the migration.\n");
}

} // namespace
