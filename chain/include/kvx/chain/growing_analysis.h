// SPDX-License-Identifier: Apache-2.0
#pragma once

// The chain analysis of a store that certificates are added to, batch after batch.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kvx/certstore/store.h"
#include "kvx/chain/analysis.h"

namespace kvx::chain {

/// Analyses a store once, as AnalyseStore does with indexed look-ups (no message, no trace), and
/// then takes certificates added to it without analysing the store again: a batch costs what it
/// brings, its certificates sorted in and only the names they bring followed. After each batch
/// the certificates missing their signer are exactly those AnalyseStore would report for the
/// store's file with every batch written after its last certificate, in that order.
class GrowingAnalysis {
public:
    /// Analyses `store` at the moment `options.now` gives (asked once); `store` must outlive
    /// this.
    GrowingAnalysis(const certstore::Store& store, AnalysisOptions options);
    GrowingAnalysis(GrowingAnalysis&&) noexcept;
    GrowingAnalysis& operator=(GrowingAnalysis&&) noexcept;
    ~GrowingAnalysis();

    /// CHK_PASSED, CHK_SOME_FAILURES, or CHK_NO_MEMORY when the store's own analysis ran out of
    /// memory (then nothing can be added).
    std::uint32_t result() const;
    /// The certificates whose signer is missing, in the order AnalyseStore reports them.
    std::vector<const certstore::Certificate*> missingSigner() const;
    /// Adds `added`, in the order they follow the store's certificates in the file (the reader
    /// enumerates them first, the last of them first). Each must be a certificate the store does
    /// not hold yet, and outlive this. Returns those of them whose signer is missing, in report
    /// order. Throws std::logic_error after CHK_NO_MEMORY.
    std::vector<const certstore::Certificate*>
    add(std::span<const certstore::Certificate* const> added);

private:
    class State;
    std::unique_ptr<State> m_state;
};

} // namespace kvx::chain
