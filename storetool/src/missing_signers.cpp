// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/missing_signers.h"

#include <stdexcept>

#include "kvx/chain/analysis.h"

namespace kvx::storetool {
namespace {

// Keeps the certificates the analysis finds missing their signer; its messages and reports are
// for the checker's console only.
class SignerCollector final : public chain::AnalysisObserver {
public:
    explicit SignerCollector(std::vector<const certstore::Certificate*>& missing)
        : m_missing(missing) {}
    void message(std::uint32_t, const char* const*) override {}
    void report(const certstore::Certificate&, bool) override {}
    void signerMissing(const certstore::Certificate& cert) override { m_missing.push_back(&cert); }

private:
    std::vector<const certstore::Certificate*>& m_missing;
};

} // namespace

ChainFindings findMissingSigners(const certstore::Store& store, const certstore::UtcTime& now) {
    ChainFindings findings;
    SignerCollector collector(findings.missingSigner);
    chain::Trace noTrace;
    chain::AnalysisOptions options;
    options.now = [now] { return now; };
    options.lookup = chain::Lookup::Indexed;
    // The name only appears in the messages, which go nowhere.
    findings.result = chain::AnalyseStore(store, std::string(), collector, noTrace, options);
    const bool failed = findings.result == chain::CHK_SOME_FAILURES;
    if (findings.result != chain::CHK_NO_MEMORY && failed == findings.missingSigner.empty())
        throw std::logic_error("the chain analysis's reports of missing signers do not add up");
    return findings;
}

} // namespace kvx::storetool
