// SPDX-License-Identifier: Apache-2.0
// The chain analysis: sorts the certificates of a store into personal, root and intermediate
// certificates and follows every issuer by name through the store.
#include <algorithm>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis_tables.h"
#include "kvx/chain/analysis.h"
#include "kvx/chain/catalogue.h"

namespace kvx::chain {

using certstore::Certificate;
using certstore::NameKind;

namespace {

// Names looked up through a sorted index, never a hash table: the names are chosen by whoever
// made the store, and a hash with a fixed seed can be flooded with names that share one value.
// Sorting keeps every analysis within n log n, whatever the names.
class NameIndex {
public:
    using Entry = std::pair<std::string_view, std::size_t>;

    void add(std::string_view name, std::size_t index) { m_entries.emplace_back(name, index); }
    /// Call once after the last add. Entries of one name keep the order they were added in.
    void sort() {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        m_taken.assign(m_entries.size(), false);
    }
    /// The entries filed under `name`, in the order they were added.
    std::span<const Entry> find(std::string_view name) const {
        const auto [first, last] =
            std::equal_range(m_entries.begin(), m_entries.end(), Entry{name, 0},
                             [](const Entry& a, const Entry& b) { return a.first < b.first; });
        return {first, last};
    }
    bool contains(std::string_view name) const { return !find(name).empty(); }
    /// As find, but each name's entries are handed out once only.
    std::span<const Entry> take(std::string_view name) {
        const auto found = find(name);
        if (found.empty()) {
            return {};
        }
        const auto position = static_cast<std::size_t>(found.data() - m_entries.data());
        if (m_taken[position]) {
            return {};
        }
        m_taken[position] = true;
        return found;
    }

private:
    std::vector<Entry> m_entries;
    std::vector<bool> m_taken; // by the position of a name's first entry
};

// One analysis of one store. Each pass is a function of its own; where the pass looks names
// up, its two variants stand side by side: the scans, which write every comparison to the
// trace, and the sorted indexes, which give the same marks, messages and order in n log n.
// A pass returns false when a table could not be allocated.
class Analysis {
public:
    // Kept small: a store may hold a hundred thousand of them.
    struct IntermediateEntry {
        const Certificate* pIntermediateCert = nullptr;
        std::string subject; // display names
        std::string issuer;
        std::uint32_t bDone = 0;
    };
    // The distinguished-name strings of an entry, for the trace and the scanning pass.
    struct DistinguishedNames {
        std::string subject;
        std::string issuer;
        bool rendered = false;
    };

    Analysis(const certstore::Store& s, const std::string& name, AnalysisObserver& o, Trace& t,
             const AnalysisOptions& opts)
        : store(s), fileName(name), observer(o), trace(t), options(opts) {}

    std::uint32_t run();
    /// Keeps what leaveTables hands over; call before run.
    void keepTables() { keeping = true; }
    /// Hands the tables over, once run has returned.
    void leaveTables(detail::AnalysisTables& tables);

private:
    bool sortCertificates();
    bool saveRoots();
    bool markIssuedChains();
    bool markIssuedChainsScanning(std::vector<std::string> parents);
    bool markIssuedChainsIndexed(const std::vector<std::string>& rootNames);
    void markSignedByIntermediates();
    void markSignedByIntermediatesScanning();
    void markSignedByIntermediatesIndexed();
    void reportOrphans();
    void checkPersonalCertificates();
    const IntermediateEntry* intermediateIssuerScanning(const std::string& issuer) const;
    const IntermediateEntry* intermediateIssuerIndexed(const std::string& issuer) const;
    bool isRootScanning(const std::string& issuer);
    bool isRootIndexed(const std::string& issuer) const;

    void heading(const char* text) {
        trace.data(TraceFunction::CheckChains, " ");
        trace.data(TraceFunction::CheckChains, "%s", text);
        trace.data(TraceFunction::CheckChains, " ");
    }
    void traceTable(const char* label);
    bool growTable(std::size_t newBytes) const {
        return !options.allowTableBytes || options.allowTableBytes(newBytes);
    }
    bool allowParents(std::size_t count) const { return growTable(count * kParentSlotSize); }
    /// Message 108 with the issuer's name, then the certificate's details.
    void reportSignerMissing(const Certificate& cert, const char* const* inserts) {
        observer.message(MSG_SIGNER_MISSING, inserts);
        observer.report(cert, false);
        observer.signerMissing(cert);
    }

    // Names are compared on a rendering that keeps every character: the console's code set
    // could turn two different names into the same string of '?'.
    std::string display(const Certificate& cert, NameKind kind) const {
        return certstore::displayName(cert, kind, compareSet);
    }
    std::string dn(std::size_t entry, NameKind kind) const {
        return certstore::nameString(*intermediateTable[entry].pIntermediateCert, kind, compareSet);
    }
    const DistinguishedNames& renderedDn(std::size_t entry) {
        if (dnTable.empty()) // the table is complete by the time a pass asks
            dnTable.resize(intermediateTable.size());
        DistinguishedNames& names = dnTable[entry];
        if (!names.rendered) {
            names.subject = dn(entry, NameKind::Subject);
            names.issuer = dn(entry, NameKind::Issuer);
            names.rendered = true;
        }
        return names;
    }

    const certstore::Store& store;
    const std::string& fileName;
    AnalysisObserver& observer;
    Trace& trace;
    const AnalysisOptions& options;
    const text::CodeSet compareSet{"UTF-8"};
    bool scanning = false;
    std::vector<std::string> parentTable; // cRoot = size()
    std::vector<std::string> saveParentTable;
    std::vector<IntermediateEntry> intermediateTable; // cIntermediate = size()
    std::vector<DistinguishedNames> dnTable;          // by entry, when first needed
    unsigned long cPersonal = 0;
    bool failed = false;
    bool keeping = false;
    std::vector<bool> chainMarked;           // by entry, as the rounds left it
    std::vector<std::string> keptSubjectDns; // by entry, when the no-parent pass rendered them
    // The sorted indexes of the personal pass, made when it starts.
    NameIndex intermediateBySubject;
    NameIndex roots;
};

} // namespace

namespace {

std::uint32_t runToTheEnd(Analysis& analysis, AnalysisObserver& observer) {
    try {
        return analysis.run();
    } catch (const std::bad_alloc&) {
        observer.message(MSG_NO_MEMORY, nullptr);
        return CHK_NO_MEMORY;
    }
}

} // namespace

std::uint32_t AnalyseStore(const certstore::Store& store, const std::string& fileName,
                           AnalysisObserver& observer, Trace& trace,
                           const AnalysisOptions& options) {
    Analysis analysis(store, fileName, observer, trace, options);
    return runToTheEnd(analysis, observer);
}

std::uint32_t detail::analyseKeepingTables(const certstore::Store& store,
                                           const std::string& fileName, AnalysisObserver& observer,
                                           Trace& trace, const AnalysisOptions& options,
                                           AnalysisTables& tables) {
    Analysis analysis(store, fileName, observer, trace, options);
    analysis.keepTables();
    const std::uint32_t result = runToTheEnd(analysis, observer);
    if (result != CHK_NO_MEMORY) {
        analysis.leaveTables(tables);
    }
    return result;
}

void Analysis::leaveTables(detail::AnalysisTables& tables) {
    tables.roots = std::move(saveParentTable);
    tables.intermediates.clear();
    tables.intermediates.reserve(intermediateTable.size());
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        IntermediateEntry& entry = intermediateTable[i];
        tables.intermediates.push_back({entry.pIntermediateCert, std::move(entry.subject),
                                        std::move(entry.issuer),
                                        !chainMarked.empty() && chainMarked[i], entry.bDone != 0});
    }
    tables.subjectDns = std::move(keptSubjectDns);
}

std::uint32_t Analysis::run() {
    scanning = options.lookup == Lookup::Scanning ||
               (options.lookup == Lookup::Automatic && trace.active());
    // Count.
    const std::string count =
        std::to_string(static_cast<unsigned long>(store.certificates().size()));
    const char* countInserts[] = {fileName.c_str(), count.c_str()};
    observer.message(MSG_CERTIFICATE_COUNT, countInserts);

    const bool allocated =
        sortCertificates() && saveRoots() && (intermediateTable.empty() || markIssuedChains());
    if (!allocated) {
        observer.message(MSG_NO_MEMORY, nullptr);
        return CHK_NO_MEMORY;
    }
    if (!intermediateTable.empty()) {
        if (keeping) {
            // The no-parent pass marks more; what the rounds marked is what a grown store builds
            // on.
            chainMarked.reserve(intermediateTable.size());
            for (const IntermediateEntry& entry : intermediateTable) {
                chainMarked.push_back(entry.bDone != 0);
            }
        }
        markSignedByIntermediates();
        reportOrphans();
    }
    if (cPersonal != 0) {
        checkPersonalCertificates();
    }
    return failed ? CHK_SOME_FAILURES : CHK_PASSED;
}

// First pass: personal certificates are counted for later, the others sorted into roots
// (subject equals issuer) and intermediates. Expired certificates are reported and left out.
bool Analysis::sortCertificates() {
    trace.data(TraceFunction::CheckChains, " ");
    trace.data(TraceFunction::CheckChains,
               "=====  START OF CERTIFICATE INFO FOR STORE '%s%s' =====", fileName.c_str(), ".sto");
    trace.data(TraceFunction::CheckChains, " ");
    const auto& certs = store.certificates();
    for (std::size_t i = 0; i < certs.size(); ++i) {
        const Certificate& cert = certs[i];
        if (trace.active()) {
            char text[40];
            std::snprintf(text, sizeof text, "Certificate %lu", static_cast<unsigned long>(i + 1));
            DumpCertificate(trace, cert, text);
        }
        if (CheckValidity(cert, observer, trace, options)) {
            continue;
        }
        if (cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
            ++cPersonal;
            trace.data(TraceFunction::CheckChains, "Personal Cert Found, Ignore For Now");
            continue;
        }
        std::string issuer = display(cert, NameKind::Issuer);
        std::string subject = display(cert, NameKind::Subject);
        trace.data(TraceFunction::CheckChains,
                   "Subject & Issuer Of Signer Cert To Be Checked, szSubject='%s', szIssuer='%s'",
                   subject.c_str(), issuer.c_str());
        if (subject == issuer) {
            trace.data(TraceFunction::CheckChains,
                       "Subject & Issuer Are Identical, Signer Cert Is Root Cert");
            const std::size_t cRoot = parentTable.size() + 1;
            trace.data(TraceFunction::CheckChains, "Maintain Parent Table: cRoot=%lu, dwSize=%lu",
                       static_cast<unsigned long>(cRoot),
                       static_cast<unsigned long>(cRoot * kParentSlotSize));
            if (!allowParents(cRoot)) {
                return false;
            }
            parentTable.push_back(std::move(subject));
        } else {
            trace.data(TraceFunction::CheckChains,
                       "Subject & Issuer Are Not Identical, Signer Cert Is An Intermediate Cert");
            const std::size_t cIntermediate = intermediateTable.size() + 1;
            trace.data(TraceFunction::CheckChains,
                       "Maintain Intermediate Table: cIntermediate=%lu, dwSize=%lu",
                       static_cast<unsigned long>(cIntermediate),
                       static_cast<unsigned long>(cIntermediate * kIntermediateEntrySize));
            if (!growTable(cIntermediate * kIntermediateEntrySize)) {
                return false;
            }
            IntermediateEntry entry;
            entry.pIntermediateCert = &cert;
            entry.subject = std::move(subject);
            entry.issuer = std::move(issuer);
            intermediateTable.push_back(std::move(entry));
        }
    }
    trace.data(TraceFunction::CheckChains, " ");
    trace.data(TraceFunction::CheckChains, "=====  END OF CERTIFICATE INFO  =====");
    trace.data(TraceFunction::CheckChains, " ");
    return true;
}

// Keeps the roots for the personal pass: the rounds consume the Parent Table.
bool Analysis::saveRoots() {
    const std::size_t cRoot = parentTable.size();
    if (cRoot == 0) {
        return true;
    }
    trace.data(TraceFunction::CheckChains,
               "Saving Parent Table: cSaveRoot=%lu, dwSize=%lu, sizeof Parent Table Entry=%lu",
               static_cast<unsigned long>(cRoot),
               static_cast<unsigned long>(cRoot * kParentSlotSize),
               static_cast<unsigned long>(kParentSlotSize));
    if (!allowParents(cRoot)) {
        return false;
    }
    saveParentTable = parentTable;
    if (trace.active()) {
        heading("Contents Of Save Parent Table Follow");
        for (std::size_t i = 0; i < saveParentTable.size(); ++i) {
            trace.data(TraceFunction::CheckChains, "Save Parent Table: dwIndex=%lu, Subject='%s'",
                       static_cast<unsigned long>(i), saveParentTable[i].c_str());
        }
        heading("Contents Of Parent Table Follow");
        for (std::size_t i = 0; i < parentTable.size(); ++i) {
            trace.data(TraceFunction::CheckChains, "Parent Table: dwIndex=%lu, Subject='%s'",
                       static_cast<unsigned long>(i), parentTable[i].c_str());
        }
    }
    return true;
}

void Analysis::traceTable(const char* label) {
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        const auto& entry = intermediateTable[i];
        const auto& names = renderedDn(i);
        trace.data(TraceFunction::CheckChains,
                   "%s: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, szSubject='%s', "
                   "szIssuer='%s'",
                   label, static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                   static_cast<const void*>(entry.pIntermediateCert), names.subject.c_str(),
                   names.issuer.c_str());
    }
}

// Processing rounds: round 1 marks the intermediates issued by a root, round k those issued by
// an intermediate marked in round k-1.
bool Analysis::markIssuedChains() {
    if (trace.active()) {
        heading("Contents Of Intermediate Table Follow");
        traceTable("Intermediate Table Before Processing");
    }
    heading("Processing Intermediate Table");
    std::vector<std::string> parents = std::move(parentTable);
    parentTable.clear();
    const bool allocated =
        scanning ? markIssuedChainsScanning(std::move(parents)) : markIssuedChainsIndexed(parents);
    if (allocated && trace.active()) {
        heading("Contents Of Intermediate Table After Processing Follow");
        traceTable("Intermediate Table After Processing");
    }
    return allocated;
}

bool Analysis::markIssuedChainsScanning(std::vector<std::string> parents) {
    while (!parents.empty()) {
        std::vector<std::string> newParents;
        for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
            auto& entry = intermediateTable[i];
            trace.data(TraceFunction::CheckChains, "dwIndex=%lu, bDone=%d, pIntermediateCert='%d'",
                       static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                       static_cast<int>(reinterpret_cast<std::uintptr_t>(entry.pIntermediateCert)));
            if (entry.bDone == 1) {
                continue;
            }
            trace.data(TraceFunction::CheckChains, "szIssuer: '%s'", entry.issuer.c_str());
            for (std::size_t p = 0; p < parents.size(); ++p) {
                if (entry.issuer != parents[p]) {
                    continue;
                }
                trace.data(TraceFunction::CheckChains,
                           "Intermediate certificate number = %d, Parent certificate number = %d",
                           static_cast<int>(i), static_cast<int>(p));
                const std::size_t cNewParent = newParents.size() + 1;
                trace.data(TraceFunction::CheckChains, "szSubject: '%s'", entry.subject.c_str());
                trace.data(TraceFunction::CheckChains, "cNewParent=%lu, dwSize=%lu",
                           static_cast<unsigned long>(cNewParent),
                           static_cast<unsigned long>(cNewParent * kParentSlotSize));
                if (!allowParents(cNewParent)) {
                    return false;
                }
                newParents.push_back(entry.subject);
                entry.bDone = 1;
                break;
            }
        }
        parents = std::move(newParents);
    }
    return true;
}

// The same rounds, level by level: the entries a round marks are exactly the unmarked ones
// whose issuer is the subject of a parent of the round before. Each issuer name is looked up
// once; later rounds find its entries already marked.
bool Analysis::markIssuedChainsIndexed(const std::vector<std::string>& rootNames) {
    NameIndex waitingByIssuer;
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        waitingByIssuer.add(intermediateTable[i].issuer, i);
    }
    waitingByIssuer.sort();
    // A round's parents are names the tables hold already, so views of them are enough.
    std::vector<std::string_view> parents(rootNames.begin(), rootNames.end());
    while (!parents.empty()) {
        std::vector<std::size_t> marked;
        for (const std::string_view parent : parents) {
            for (const auto& [issuer, i] : waitingByIssuer.take(parent)) {
                marked.push_back(i);
            }
        }
        std::vector<std::string_view> newParents;
        for (const std::size_t i : marked) {
            if (!allowParents(newParents.size() + 1)) {
                return false;
            }
            newParents.push_back(intermediateTable[i].subject);
            intermediateTable[i].bDone = 1;
        }
        parents = std::move(newParents);
    }
    return true;
}

// No-parent pass: an intermediate whose issuer is the subject of any intermediate of the store
// (itself included) passes; a break further up is reported on that signer.
void Analysis::markSignedByIntermediates() {
    heading("Check Intermediates With No Parent, To See If Parent Is In Intermediate Table");
    if (scanning) {
        markSignedByIntermediatesScanning();
    } else {
        markSignedByIntermediatesIndexed();
    }
}

void Analysis::markSignedByIntermediatesScanning() {
    auto& table = intermediateTable;
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto& entry = table[i];
        const auto& names = renderedDn(i);
        trace.data(TraceFunction::CheckChains,
                   "Processing dwIndex Loop: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, "
                   "szSubject='%s', szIssuer='%s'",
                   static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                   static_cast<const void*>(entry.pIntermediateCert), names.subject.c_str(),
                   names.issuer.c_str());
        if (entry.bDone == 1) {
            trace.data(TraceFunction::CheckChains, "Skip - Parent Already Found: dwIndex=%lu",
                       static_cast<unsigned long>(i));
            continue;
        }
        for (std::size_t j = 0; j < table.size(); ++j) {
            const auto& other = table[j];
            const std::string& otherSubject = renderedDn(j).subject;
            trace.data(TraceFunction::CheckChains,
                       "Processing dwIndex2 Loop: dwIndex2=%lu, bDone=%d, "
                       "pIntermediateCert=%p, szSubject='%s'",
                       static_cast<unsigned long>(j), static_cast<int>(other.bDone),
                       static_cast<const void*>(other.pIntermediateCert), otherSubject.c_str());
            if (names.issuer == otherSubject) {
                trace.data(TraceFunction::CheckChains, "Parent Found");
                entry.bDone = 1;
                break;
            }
        }
    }
}

void Analysis::markSignedByIntermediatesIndexed() {
    const bool anyOpen = std::any_of(intermediateTable.begin(), intermediateTable.end(),
                                     [](const IntermediateEntry& e) { return e.bDone == 0; });
    if (!anyOpen) {
        return; // the distinguished names are not needed
    }
    // Every subject is needed, but only the issuers of the open entries.
    std::vector<std::string> subjectDns;
    subjectDns.reserve(intermediateTable.size());
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        subjectDns.push_back(dn(i, NameKind::Subject));
    }
    NameIndex subjects;
    for (std::size_t i = 0; i < subjectDns.size(); ++i) {
        subjects.add(subjectDns[i], i);
    }
    subjects.sort();
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        auto& entry = intermediateTable[i];
        if (entry.bDone == 0 && subjects.contains(dn(i, NameKind::Issuer))) {
            entry.bDone = 1;
        }
    }
    if (keeping) {
        keptSubjectDns = std::move(subjectDns);
    }
}

void Analysis::reportOrphans() {
    heading("Check Intermediate Table For Orphans");
    for (auto& entry : intermediateTable) {
        if (entry.bDone != 0) {
            continue;
        }
        failed = true;
        const std::string issuer =
            certstore::nameString(*entry.pIntermediateCert, NameKind::Issuer, options.codeSet);
        const char* inserts[] = {issuer.c_str()};
        reportSignerMissing(*entry.pIntermediateCert, inserts);
    }
}

// Personal pass: a personal certificate passes when it is self-signed, or its issuer is the
// subject of an intermediate (complete or not: a break there was reported on that one) or of a
// root.
void Analysis::checkPersonalCertificates() {
    heading("Process Personal Certs");
    if (!scanning) {
        for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
            intermediateBySubject.add(intermediateTable[i].subject, i);
        }
        intermediateBySubject.sort();
        for (std::size_t i = 0; i < saveParentTable.size(); ++i) {
            roots.add(saveParentTable[i], i);
        }
        roots.sort();
    }
    const auto& certs = store.certificates();
    for (std::size_t i = 0; i < certs.size(); ++i) {
        const Certificate& cert = certs[i];
        if (!cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
            continue;
        }
        trace.data(TraceFunction::CheckChains, "Personal Cert Found - Process It");
        if (trace.active()) {
            const std::string text = "Store1=[" + fileName + "], Certificate " +
                                     std::to_string(static_cast<unsigned long>(i + 1));
            DumpCertificate(trace, cert, text);
        }
        if (CheckValidity(cert, observer, trace, options)) {
            continue;
        }
        const std::string issuer = display(cert, NameKind::Issuer);
        const std::string subject = display(cert, NameKind::Subject);
        trace.data(TraceFunction::CheckChains, "Issuer (Of Personal Cert): %s", issuer.c_str());
        trace.data(TraceFunction::CheckChains, "Subject (Of Personal Cert): %s", subject.c_str());
        if (issuer == subject) {
            trace.data(TraceFunction::CheckChains,
                       "Subject and issuer identical. Self-signed certificate found");
            continue;
        }
        trace.data(TraceFunction::CheckChains, "Check Intermediate Table For Issuer");
        bool passed = false;
        const IntermediateEntry* issuerEntry =
            scanning ? intermediateIssuerScanning(issuer) : intermediateIssuerIndexed(issuer);
        if (issuerEntry != nullptr) {
            trace.data(TraceFunction::CheckChains, "Issuer Found In Intermediate Table");
            if (issuerEntry->bDone == 0) {
                trace.data(TraceFunction::CheckChains,
                           "Incomplete Chain: Issuer Of Personal Cert Is An Orphan");
            }
            passed = true;
        } else {
            trace.data(TraceFunction::CheckChains, "Check Save Parent Table For Issuer");
            passed = scanning ? isRootScanning(issuer) : isRootIndexed(issuer);
        }
        if (!passed) {
            trace.data(TraceFunction::CheckChains, "Personal Cert Is An Orphan");
            failed = true;
            const std::string shown =
                certstore::displayName(cert, NameKind::Issuer, options.codeSet);
            const char* inserts[] = {shown.c_str()};
            reportSignerMissing(cert, inserts);
        }
    }
}

const Analysis::IntermediateEntry*
Analysis::intermediateIssuerScanning(const std::string& issuer) const {
    for (const auto& entry : intermediateTable) {
        if (entry.subject == issuer) {
            return &entry;
        }
    }
    return nullptr;
}

const Analysis::IntermediateEntry*
Analysis::intermediateIssuerIndexed(const std::string& issuer) const {
    const auto found = intermediateBySubject.find(issuer);
    return found.empty() ? nullptr : &intermediateTable[found.front().second]; // the first
}

bool Analysis::isRootScanning(const std::string& issuer) {
    bool found = false;
    for (const std::string& root : saveParentTable) {
        trace.data(TraceFunction::CheckChains,
                   "Comparing [Issuer] With [Save ParentTable Subject]: [%s]  [%s]", issuer.c_str(),
                   root.c_str());
        found = found || root == issuer;
    }
    return found;
}

bool Analysis::isRootIndexed(const std::string& issuer) const {
    return roots.contains(issuer);
}

bool CheckValidity(const Certificate& cert, AnalysisObserver& observer, Trace& trace,
                   const AnalysisOptions& options) {
    trace.entry(TraceFunction::CheckValidity);
    trace.data(TraceFunction::CheckValidity, "Inputs: pCert=%p", static_cast<const void*>(&cert));
    const certstore::UtcTime now = options.now ? options.now() : certstore::utcNow();
    // A present moment equal to either bound is inside the period.
    const bool bExpired =
        now.fileTime < cert.notBefore().fileTime || now.fileTime > cert.notAfter().fileTime;
    if (bExpired) {
        observer.message(MSG_INVALID_DATE, nullptr);
        observer.report(cert, true);
    }
    trace.data(TraceFunction::CheckValidity, "Outputs: bExpired=%d", bExpired ? 1 : 0);
    trace.exit(TraceFunction::CheckValidity, 0);
    return bExpired;
}

} // namespace kvx::chain
