// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "kvx/engine/user_interface.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace kvx::testsupport {

using kvx::engine::UiStringId;

/// A user interface that shows nothing and opens no document.
class NullUserInterface final : public kvx::engine::IUserInterface {
public:
    void ShowMessageBox(UiStringId, UiStringId, Icon) override {}
    void ShowFileError(UiStringId, UiStringId, const QString&, const QString&) override {}
    bool ShowHelpPage(const QString&) override { return false; }
    std::optional<QString> ChooseStoreFile(const QString&) override { return std::nullopt; }
};

/// Records every message box and document the engine asks for; opening a document succeeds as
/// `openSucceeds` says. The file dialog records the path it was opened on and answers with the
/// next of `chosenFiles` (Cancel once they are used up).
class RecordingUserInterface final : public kvx::engine::IUserInterface {
public:
    struct Box {
        UiStringId caption;
        UiStringId text;
        Icon icon;
        /// A file error, with its file and reason, or a plain message box.
        bool fileError;
        QString path;
        QString reason;
    };
    std::vector<Box> boxes;
    std::vector<QString> opened;
    bool openSucceeds = false;
    /// The file dialog's answers in turn; an empty one is Cancel.
    std::deque<QString> chosenFiles;
    std::vector<QString> fileDialogs;

    void ShowMessageBox(UiStringId caption, UiStringId text, Icon icon) override {
        boxes.push_back({caption, text, icon, false, {}, {}});
    }
    void ShowFileError(UiStringId caption, UiStringId text, const QString& path,
                       const QString& reason) override {
        boxes.push_back({caption, text, Icon::Error, true, path, reason});
    }
    bool ShowHelpPage(const QString& path) override {
        opened.push_back(path);
        return openSucceeds;
    }
    std::optional<QString> ChooseStoreFile(const QString& initialPath) override {
        fileDialogs.push_back(initialPath);
        if (chosenFiles.empty())
            return std::nullopt;
        const QString chosen = chosenFiles.front();
        chosenFiles.pop_front();
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen;
    }
};

} // namespace kvx::testsupport
