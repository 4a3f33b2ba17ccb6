// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <vector>

#include "kvx/certstore/store.h"

namespace kvx::storetool {

/// What kvxchain's chain analysis finds in a store.
struct ChainFindings {
    /// The checker's result: CHK_PASSED, CHK_SOME_FAILURES, or CHK_NO_MEMORY.
    std::uint32_t result = 0;
    /// The certificates it reports as missing their signer, in the order it reports them.
    std::vector<const certstore::Certificate*> missingSigner;
};

/// Runs the checker's own chain analysis on `store`, with `now` as the present moment and
/// indexed lookups, and collects the certificates whose signer it finds missing. Throws
/// std::logic_error when its result and its reports disagree (a failure without a certificate
/// missing its signer, or the reverse).
ChainFindings findMissingSigners(const certstore::Store& store, const certstore::UtcTime& now);

} // namespace kvx::storetool
