// SPDX-License-Identifier: Apache-2.0
#include "kvx/chain/growing_analysis.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "analysis_tables.h"

namespace kvx::chain {

using certstore::Certificate;
using certstore::NameKind;

namespace {

// Keeps the certificates the store's own analysis reports missing their signer.
class MissingCollector final : public AnalysisObserver {
public:
    void message(std::uint32_t, const char* const*) override {}
    void report(const Certificate&, bool) override {}
    void signerMissing(const Certificate& cert) override { missing.push_back(&cert); }
    std::vector<const Certificate*> missing;
};

bool isPersonal(const Certificate& cert) {
    return cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID);
}

} // namespace

// The analysis's tables, grown. Its rules, restated for growth: an intermediate is chain-marked
// when its issuer's display name is a root's or a chain-marked intermediate's subject, and
// passes when chain-marked or when its issuer's distinguished name is an intermediate's
// subject; a personal certificate passes when self-signed or when its issuer's display name is
// an intermediate's or a root's subject. Adding certificates only ever makes more of them hold,
// so a batch follows only the names it brings. Names are kept in ordered containers, never hash
// tables, for the analysis's reason: whoever made the store chose them.
class GrowingAnalysis::State {
public:
    State(const certstore::Store& store, AnalysisOptions options);

    std::uint32_t result() const { return m_result; }
    std::vector<const Certificate*> missingSigner() const;
    std::vector<const Certificate*> add(std::span<const Certificate* const> added);

private:
    struct Intermediate {
        const Certificate* certificate = nullptr;
        std::int64_t order = 0; // where the reader enumerates it: the store's from 0, added below
        std::string subject;    // display names
        std::string issuer;
        bool chainMarked = false;
        bool passed = false;
    };
    // A personal certificate that missed its signer when it was met.
    struct Personal {
        const Certificate* certificate = nullptr;
        std::int64_t order = 0;
        bool missing = true;
    };
    using Waiting = std::map<std::string, std::vector<std::size_t>, std::less<>>;

    std::string display(const Certificate& cert, NameKind kind) const {
        return certstore::displayName(cert, kind, m_compareSet);
    }
    std::string dn(const Certificate& cert, NameKind kind) const {
        return certstore::nameString(cert, kind, m_compareSet);
    }
    bool expired(const Certificate& cert) const {
        return m_now.fileTime < cert.notBefore().fileTime ||
               m_now.fileTime > cert.notAfter().fileTime;
    }
    /// Marks, from each of `parents` on, every intermediate reached by display names.
    void followParents(std::vector<std::string_view> parents);
    /// A new subject display name (an intermediate's or a root's): the personal certificates
    /// waiting for it pass.
    void subjectArrives(std::string_view subject);
    bool isSubjectDn(std::string_view name);
    /// The intermediate passes now.
    void pass(std::size_t i);
    std::vector<const Certificate*> inReportOrder(std::vector<std::size_t> intermediates,
                                                  std::vector<std::size_t> personal) const;

    const text::CodeSet m_compareSet{"UTF-8"};
    certstore::UtcTime m_now;
    std::uint32_t m_result = CHK_PASSED;
    std::vector<const Certificate*> m_outOfMemoryReports; // what was reported before memory ran out
    std::int64_t m_front = 0;                             // the order of the first enumerated
    std::size_t m_settled = 0;           // the intermediates a batch before this one brought
    std::size_t m_openIntermediates = 0; // of those settled, the ones that do not pass
    std::size_t m_missingPersonal = 0;
    std::deque<Intermediate> m_intermediates; // a deque: the indexes hold views of its names
    std::size_t m_storeIntermediates = 0;
    std::deque<Personal> m_personal;
    std::set<std::string, std::less<>> m_roots;
    std::set<std::string_view> m_subjects;       // of every intermediate
    std::set<std::string_view> m_markedSubjects; // of the chain-marked ones
    std::map<std::string_view, std::vector<std::size_t>> m_waitingByIssuer; // not chain-marked
    std::set<std::string, std::less<>> m_subjectDns; // of every intermediate, once needed
    bool m_storeSubjectDnsIn = false;
    Waiting m_openByIssuerDn;   // intermediates that do not pass, by issuer distinguished name
    Waiting m_personalByIssuer; // personal certificates missing their signer, by issuer
};

GrowingAnalysis::State::State(const certstore::Store& store, AnalysisOptions options) {
    m_now = options.now ? options.now() : certstore::utcNow();
    options.now = [now = m_now] { return now; };
    options.lookup = Lookup::Indexed;
    MissingCollector collector;
    Trace noTrace;
    detail::AnalysisTables tables;
    m_result =
        detail::analyseKeepingTables(store, std::string(), collector, noTrace, options, tables);
    if (m_result == CHK_NO_MEMORY) {
        m_outOfMemoryReports = std::move(collector.missing);
        return;
    }
    const Certificate* first = store.certificates().data();
    for (std::string& root : tables.roots)
        m_roots.insert(std::move(root));
    m_storeIntermediates = tables.intermediates.size();
    for (auto& entry : tables.intermediates) {
        const std::size_t at = m_intermediates.size();
        Intermediate& kept = m_intermediates.emplace_back(
            Intermediate{entry.certificate, entry.certificate - first, std::move(entry.subject),
                         std::move(entry.issuer), entry.chainMarked, entry.passed});
        m_subjects.insert(kept.subject);
        if (kept.chainMarked)
            m_markedSubjects.insert(kept.subject);
        else
            m_waitingByIssuer[kept.issuer].push_back(at);
        if (!kept.passed) {
            m_openByIssuerDn[dn(*kept.certificate, NameKind::Issuer)].push_back(at);
            ++m_openIntermediates;
        }
    }
    m_settled = m_storeIntermediates;
    if (tables.subjectDns.size() == m_storeIntermediates && m_storeIntermediates != 0) {
        for (std::string& name : tables.subjectDns)
            m_subjectDns.insert(std::move(name));
        m_storeSubjectDnsIn = true;
    }
    for (const Certificate* cert : collector.missing) {
        if (!isPersonal(*cert))
            continue;
        m_personalByIssuer[display(*cert, NameKind::Issuer)].push_back(m_personal.size());
        m_personal.push_back({cert, cert - first, true});
        ++m_missingPersonal;
    }
}

void GrowingAnalysis::State::pass(std::size_t i) {
    Intermediate& entry = m_intermediates[i];
    if (!entry.passed && i < m_settled)
        --m_openIntermediates;
    entry.passed = true;
}

bool GrowingAnalysis::State::isSubjectDn(std::string_view name) {
    if (!m_storeSubjectDnsIn) {
        // Rendered once, when a batch first needs them.
        for (std::size_t i = 0; i < m_storeIntermediates; ++i)
            m_subjectDns.insert(dn(*m_intermediates[i].certificate, NameKind::Subject));
        m_storeSubjectDnsIn = true;
    }
    return m_subjectDns.contains(name);
}

void GrowingAnalysis::State::followParents(std::vector<std::string_view> parents) {
    while (!parents.empty()) {
        const std::string_view parent = parents.back();
        parents.pop_back();
        const auto waiting = m_waitingByIssuer.find(parent);
        if (waiting == m_waitingByIssuer.end())
            continue;
        const std::vector<std::size_t> reached = std::move(waiting->second);
        m_waitingByIssuer.erase(waiting);
        for (const std::size_t i : reached) {
            Intermediate& entry = m_intermediates[i];
            entry.chainMarked = true;
            pass(i);
            if (m_markedSubjects.insert(entry.subject).second)
                parents.push_back(entry.subject);
        }
    }
}

void GrowingAnalysis::State::subjectArrives(std::string_view subject) {
    const auto waiting = m_personalByIssuer.find(subject);
    if (waiting == m_personalByIssuer.end())
        return;
    for (const std::size_t i : waiting->second) {
        m_personal[i].missing = false;
        --m_missingPersonal;
    }
    m_personalByIssuer.erase(waiting);
}

std::vector<const Certificate*>
GrowingAnalysis::State::add(std::span<const Certificate* const> added) {
    if (m_result == CHK_NO_MEMORY)
        throw std::logic_error("the store's analysis ran out of memory; nothing can be added");
    const std::int64_t base = m_front - static_cast<std::int64_t>(added.size());
    m_front = base;
    std::vector<std::size_t> newIntermediates, newPersonal;
    std::vector<std::pair<const Certificate*, std::int64_t>> personal;
    std::vector<std::string_view> parents;
    for (std::size_t j = 0; j < added.size(); ++j) {
        const Certificate& cert = *added[j];
        const std::int64_t order = base + static_cast<std::int64_t>(added.size() - 1 - j);
        if (expired(cert))
            continue;
        if (isPersonal(cert)) {
            personal.emplace_back(&cert, order);
            continue;
        }
        std::string subject = display(cert, NameKind::Subject);
        std::string issuer = display(cert, NameKind::Issuer);
        if (subject == issuer) {
            const std::string& root = *m_roots.insert(std::move(subject)).first;
            parents.push_back(root);
            subjectArrives(root);
            continue;
        }
        const std::size_t at = m_intermediates.size();
        Intermediate& entry = m_intermediates.emplace_back(
            Intermediate{&cert, order, std::move(subject), std::move(issuer), false, false});
        m_subjects.insert(entry.subject);
        m_waitingByIssuer[entry.issuer].push_back(at);
        subjectArrives(entry.subject);
        newIntermediates.push_back(at);
    }

    // Chain marks: from the new roots, and from the names that were marked already.
    for (const std::size_t i : newIntermediates) {
        const std::string& issuer = m_intermediates[i].issuer;
        if (m_roots.contains(issuer) || m_markedSubjects.contains(issuer))
            parents.push_back(issuer);
    }
    followParents(std::move(parents));

    // Signed by an intermediate's distinguished name: every new subject first, then the new
    // intermediates' own issuers (an intermediate may name itself).
    for (const std::size_t i : newIntermediates) {
        std::string subjectDn = dn(*m_intermediates[i].certificate, NameKind::Subject);
        if (const auto open = m_openByIssuerDn.find(subjectDn); open != m_openByIssuerDn.end()) {
            for (const std::size_t o : open->second)
                pass(o);
            m_openByIssuerDn.erase(open);
        }
        m_subjectDns.insert(std::move(subjectDn));
    }
    for (const std::size_t i : newIntermediates) {
        Intermediate& entry = m_intermediates[i];
        if (entry.passed)
            continue;
        std::string issuerDn = dn(*entry.certificate, NameKind::Issuer);
        if (isSubjectDn(issuerDn))
            pass(i);
        else
            m_openByIssuerDn[std::move(issuerDn)].push_back(i);
    }

    for (const auto& [cert, order] : personal) {
        std::string issuer = display(*cert, NameKind::Issuer);
        if (issuer == display(*cert, NameKind::Subject) || m_subjects.contains(issuer) ||
            m_roots.contains(issuer))
            continue;
        m_personalByIssuer[std::move(issuer)].push_back(m_personal.size());
        newPersonal.push_back(m_personal.size());
        m_personal.push_back({cert, order, true});
        ++m_missingPersonal;
    }

    std::erase_if(newIntermediates, [this](std::size_t i) { return m_intermediates[i].passed; });
    m_openIntermediates += newIntermediates.size();
    m_settled = m_intermediates.size();
    m_result = m_openIntermediates + m_missingPersonal != 0 ? CHK_SOME_FAILURES : CHK_PASSED;
    return inReportOrder(std::move(newIntermediates), std::move(newPersonal));
}

std::vector<const Certificate*>
GrowingAnalysis::State::inReportOrder(std::vector<std::size_t> intermediates,
                                      std::vector<std::size_t> personal) const {
    // The analysis reports the intermediates first, then the personal certificates, each in the
    // order the reader enumerates them.
    std::ranges::sort(intermediates, {},
                      [this](std::size_t i) { return m_intermediates[i].order; });
    std::ranges::sort(personal, {}, [this](std::size_t i) { return m_personal[i].order; });
    std::vector<const Certificate*> reported;
    reported.reserve(intermediates.size() + personal.size());
    for (const std::size_t i : intermediates)
        reported.push_back(m_intermediates[i].certificate);
    for (const std::size_t i : personal)
        reported.push_back(m_personal[i].certificate);
    return reported;
}

std::vector<const Certificate*> GrowingAnalysis::State::missingSigner() const {
    if (m_result == CHK_NO_MEMORY)
        return m_outOfMemoryReports;
    std::vector<std::size_t> intermediates, personal;
    for (std::size_t i = 0; i < m_intermediates.size(); ++i)
        if (!m_intermediates[i].passed)
            intermediates.push_back(i);
    for (std::size_t i = 0; i < m_personal.size(); ++i)
        if (m_personal[i].missing)
            personal.push_back(i);
    return inReportOrder(std::move(intermediates), std::move(personal));
}

GrowingAnalysis::GrowingAnalysis(const certstore::Store& store, AnalysisOptions options)
    : m_state(std::make_unique<State>(store, std::move(options))) {}
GrowingAnalysis::GrowingAnalysis(GrowingAnalysis&&) noexcept = default;
GrowingAnalysis& GrowingAnalysis::operator=(GrowingAnalysis&&) noexcept = default;
GrowingAnalysis::~GrowingAnalysis() = default;

std::uint32_t GrowingAnalysis::result() const {
    return m_state->result();
}
std::vector<const Certificate*> GrowingAnalysis::missingSigner() const {
    return m_state->missingSigner();
}
std::vector<const Certificate*> GrowingAnalysis::add(std::span<const Certificate* const> added) {
    return m_state->add(added);
}

} // namespace kvx::chain
