// SPDX-License-Identifier: Apache-2.0
#pragma once

// What one chain analysis leaves of a store, for an analysis that grows the store afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "kvx/chain/analysis.h"

namespace kvx::chain::detail {

struct AnalysisTables {
    /// The display names of the roots, in store order.
    std::vector<std::string> roots;
    struct Intermediate {
        const certstore::Certificate* certificate = nullptr;
        std::string subject; // display names
        std::string issuer;
        bool chainMarked = false; // reached from a root by display names
        bool passed = false;      // chain-marked, or signed by an intermediate's distinguished name
    };
    /// In table order (store order).
    std::vector<Intermediate> intermediates;
    /// By intermediate, its subject's distinguished-name string; empty when the analysis did not
    /// need them.
    std::vector<std::string> subjectDns;
};

/// AnalyseStore, leaving its tables in `tables` when it returns CHK_PASSED or CHK_SOME_FAILURES.
std::uint32_t analyseKeepingTables(const certstore::Store& store, const std::string& fileName,
                                   AnalysisObserver& observer, Trace& trace,
                                   const AnalysisOptions& options, AnalysisTables& tables);

} // namespace kvx::chain::detail
