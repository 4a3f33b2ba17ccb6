// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/store_opening.h"

#include <cstring>

#include "kvx/chain/checker.h"
#include "kvx/text/hex.h"

namespace kvx::storetool {

// On failure it sets status to a chain check code and message to a sentence naming the path, and
// returns nullopt. The path is shown with control characters removed, so a crafted name cannot
// inject escapes into the message.
std::optional<certstore::Store> openReadStore(const std::string& path, const StoreFileRead& read,
                                              const text::CodeSet& codeSet, int& status,
                                              std::string& message) {
    const std::string shown = codeSet.withoutControls(path);
    const auto fail = [&](std::uint32_t code, std::string why) {
        status = static_cast<int>(code);
        message = std::move(why);
        return std::nullopt;
    };
    const auto notAStore = [&](std::uint32_t error) {
        return fail(chain::CHK_OPEN_STORE, shown +
                                               ": cannot be opened as a certificate store (error "
                                               "0x" +
                                               text::hex8(error) + ")");
    };
    switch (read.status) {
    case StoreFileRead::Status::Read:
        break;
    case StoreFileRead::Status::NotFound:
        return fail(chain::CHK_FILE_NOT_FOUND, shown + ": no such store file");
    case StoreFileRead::Status::Empty:
        return fail(chain::CHK_EMPTY_FILE, shown + ": the file is empty");
    case StoreFileRead::Status::NotRegularFile:
        // Something other than a regular file is reported like a store that fails to open, with
        // the file error code shown in hex.
        return notAStore(certstore::CRYPT_E_FILE_ERROR);
    case StoreFileRead::Status::SystemError:
        return fail(chain::CHK_WIN_ERROR, shown + ": cannot be read: " + std::strerror(read.error));
    }
    std::uint32_t error = 0;
    // error is filled in only when opening fails and decides which message follows.
    auto store = certstore::Store::openShared(read.bytes, error);
    if (store)
        return store;
    // Memory exhaustion gets its own status instead of being reported as a malformed store.
    if (error == certstore::E_OUTOFMEMORY)
        return fail(chain::CHK_NO_MEMORY, "out of memory");
    return notAStore(error);
}

} // namespace kvx::storetool
