// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/console_user_interface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using kvx::engine::CConsoleUserInterface;
using kvx::engine::IUserInterface;

// Deleter for the unique_ptr in Shown, so the temporary file is closed on every return path,
// including when an expectation inside a caller fails.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// Returns exactly what CConsoleUserInterface writes for one message box. It points the interface
// at a fresh temporary file, shows the box, then reads every byte back until EOF; caption and text
// are numeric string identifiers that the interface looks up itself.
std::string Shown(unsigned caption, unsigned text, IUserInterface::Icon icon) {
    const std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile());
    CConsoleUserInterface ui(out.get());
    ui.ShowMessageBox(caption, text, icon);
    // The write left the position at the end of the file; without rewinding, the first fgetc would
    // return EOF and Shown would return an empty string.
    std::rewind(out.get());
    std::string shown;
    for (int c = std::fgetc(out.get()); c != EOF; c = std::fgetc(out.get()))
        shown += static_cast<char>(c);
    return shown;
}

TEST(ConsoleUserInterface, PrintsTheMessageBoxTexts) {
    // The output is the icon's word, a colon and the caption on one line, then the text and a
    // final newline. Blank lines inside the text, as here, are written as they stand.
    EXPECT_EQ(Shown(370, 371, IUserInterface::Icon::Error),
              "Error: Duplicate Certificate store file selected\n"
              "Certificate store file already selected\n\n"
              "Certificate store files cannot be migrated for use with more than one queue "
              "manager or client\n");
    EXPECT_EQ(Shown(372, 373, IUserInterface::Icon::Warning),
              "Warning: Help Topic not found\n"
              "The requested help topic could not be located.\n"
              "For further assistance, please refer to the Corvane Tessel manuals.\n");
}

} // namespace
