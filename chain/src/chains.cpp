// SPDX-License-Identifier: Apache-2.0
// The chain analysis: sorts the certificates of a store into personal, root and intermediate
// certificates and follows every issuer by name through the store.
#include <algorithm>
#include <cstdio>
#include <new>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>

#include "kvx/chain/checker.h"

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

} // namespace

// One analysis of one store. Each pass is a function of its own; where the pass looks names
// up, its two variants stand side by side: the scans, which write every comparison to the
// trace, and the sorted indexes, which give the same marks, messages and order in n log n.
// A pass returns false when a table could not be allocated.
struct Checker::Analysis {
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

    Analysis(Checker& c, const certstore::Store& s) : checker(c), store(s) {}

    std::uint32_t run();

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
        checker.traceData(TraceFunction::CheckChains, " ");
        checker.traceData(TraceFunction::CheckChains, "%s", text);
        checker.traceData(TraceFunction::CheckChains, " ");
    }
    void traceTable(const char* label);
    bool allowParents(std::size_t count) { return checker.growTable(count * kParentSlotSize); }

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

    Checker& checker;
    const certstore::Store& store;
    const text::CodeSet compareSet{"UTF-8"};
    bool scanning = false;
    std::vector<std::string> parentTable; // cRoot = size()
    std::vector<std::string> saveParentTable;
    std::vector<IntermediateEntry> intermediateTable; // cIntermediate = size()
    std::vector<DistinguishedNames> dnTable;          // by entry, when first needed
    unsigned long cPersonal = 0;
    bool failed = false;
    // The sorted indexes of the personal pass, made when it starts.
    NameIndex intermediateBySubject;
    NameIndex roots;
};

bool Checker::growTable(std::size_t newBytes) {
    return !m_options.allowTableBytes || m_options.allowTableBytes(newBytes);
}

std::uint32_t Checker::CheckChains() {
    traceEntry(TraceFunction::CheckChains);
    traceData(TraceFunction::CheckChains, "Globals: g_szFileName='%s'", g_szFileName.c_str());
    std::uint32_t rc = CheckStoreFile();
    if (rc == 0) {
        std::uint32_t error = 0;
        const std::optional<certstore::Store> store =
            certstore::Store::openDescriptor(m_storeFile.get(), error);
        m_storeFile.reset();
        if (!store) {
            rc = CHK_OPEN_STORE;
            char code[16];
            std::snprintf(code, sizeof code, "0x%lX", static_cast<unsigned long>(error));
            const char* inserts[] = {g_szFileName.c_str(), code};
            ShowMessage(MSG_STORE_NOT_OPENED, inserts);
        } else {
            rc = AnalyseStore(*store);
        }
    }
    ShowMessage(rc == 0 ? MSG_CHECK_PASSED : MSG_CHECK_FAILED, nullptr);
    return traceExit(TraceFunction::CheckChains, rc);
}

std::uint32_t Checker::AnalyseStore(const certstore::Store& store) {
    Analysis analysis(*this, store);
    analysis.scanning = m_options.lookup == Lookup::Scanning ||
                        (m_options.lookup == Lookup::Automatic && traceActive());
    try {
        return analysis.run();
    } catch (const std::bad_alloc&) {
        ShowMessage(MSG_NO_MEMORY, nullptr);
        return CHK_NO_MEMORY;
    }
}

std::uint32_t Checker::Analysis::run() {
    // Count.
    const std::string count =
        std::to_string(static_cast<unsigned long>(store.certificates().size()));
    const char* countInserts[] = {g_szFileName.c_str(), count.c_str()};
    checker.ShowMessage(MSG_CERTIFICATE_COUNT, countInserts);
    checker.blankLine();

    const bool allocated =
        sortCertificates() && saveRoots() && (intermediateTable.empty() || markIssuedChains());
    if (!allocated) {
        checker.ShowMessage(MSG_NO_MEMORY, nullptr);
        return CHK_NO_MEMORY;
    }
    if (!intermediateTable.empty()) {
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
bool Checker::Analysis::sortCertificates() {
    checker.traceData(TraceFunction::CheckChains, " ");
    checker.traceData(
        TraceFunction::CheckChains,
        "=====  START OF CERTIFICATE INFO FOR STORE '%s%s' =====", g_szFileName.c_str(), ".sto");
    checker.traceData(TraceFunction::CheckChains, " ");
    const auto& certs = store.certificates();
    for (std::size_t i = 0; i < certs.size(); ++i) {
        const Certificate& cert = certs[i];
        if (checker.traceActive()) {
            char text[40];
            std::snprintf(text, sizeof text, "Certificate %lu", static_cast<unsigned long>(i + 1));
            checker.DumpCertificate(cert, text);
        }
        if (checker.CheckValidity(cert) == 1) {
            continue;
        }
        if (cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
            ++cPersonal;
            checker.traceData(TraceFunction::CheckChains, "Personal Cert Found, Ignore For Now");
            continue;
        }
        std::string issuer = display(cert, NameKind::Issuer);
        std::string subject = display(cert, NameKind::Subject);
        checker.traceData(
            TraceFunction::CheckChains,
            "Subject & Issuer Of Signer Cert To Be Checked, szSubject='%s', szIssuer='%s'",
            subject.c_str(), issuer.c_str());
        if (subject == issuer) {
            checker.traceData(TraceFunction::CheckChains,
                              "Subject & Issuer Are Identical, Signer Cert Is Root Cert");
            const std::size_t cRoot = parentTable.size() + 1;
            checker.traceData(TraceFunction::CheckChains,
                              "Maintain Parent Table: cRoot=%lu, dwSize=%lu",
                              static_cast<unsigned long>(cRoot),
                              static_cast<unsigned long>(cRoot * kParentSlotSize));
            if (!allowParents(cRoot)) {
                return false;
            }
            parentTable.push_back(std::move(subject));
        } else {
            checker.traceData(
                TraceFunction::CheckChains,
                "Subject & Issuer Are Not Identical, Signer Cert Is An Intermediate Cert");
            const std::size_t cIntermediate = intermediateTable.size() + 1;
            checker.traceData(TraceFunction::CheckChains,
                              "Maintain Intermediate Table: cIntermediate=%lu, dwSize=%lu",
                              static_cast<unsigned long>(cIntermediate),
                              static_cast<unsigned long>(cIntermediate * kIntermediateEntrySize));
            if (!checker.growTable(cIntermediate * kIntermediateEntrySize)) {
                return false;
            }
            IntermediateEntry entry;
            entry.pIntermediateCert = &cert;
            entry.subject = std::move(subject);
            entry.issuer = std::move(issuer);
            intermediateTable.push_back(std::move(entry));
        }
    }
    checker.traceData(TraceFunction::CheckChains, " ");
    checker.traceData(TraceFunction::CheckChains, "=====  END OF CERTIFICATE INFO  =====");
    checker.traceData(TraceFunction::CheckChains, " ");
    return true;
}

// Keeps the roots for the personal pass: the rounds consume the Parent Table.
bool Checker::Analysis::saveRoots() {
    const std::size_t cRoot = parentTable.size();
    if (cRoot == 0) {
        return true;
    }
    checker.traceData(
        TraceFunction::CheckChains,
        "Saving Parent Table: cSaveRoot=%lu, dwSize=%lu, sizeof Parent Table Entry=%lu",
        static_cast<unsigned long>(cRoot), static_cast<unsigned long>(cRoot * kParentSlotSize),
        static_cast<unsigned long>(kParentSlotSize));
    if (!allowParents(cRoot)) {
        return false;
    }
    saveParentTable = parentTable;
    if (checker.traceActive()) {
        heading("Contents Of Save Parent Table Follow");
        for (std::size_t i = 0; i < saveParentTable.size(); ++i) {
            checker.traceData(TraceFunction::CheckChains,
                              "Save Parent Table: dwIndex=%lu, Subject='%s'",
                              static_cast<unsigned long>(i), saveParentTable[i].c_str());
        }
        heading("Contents Of Parent Table Follow");
        for (std::size_t i = 0; i < parentTable.size(); ++i) {
            checker.traceData(TraceFunction::CheckChains, "Parent Table: dwIndex=%lu, Subject='%s'",
                              static_cast<unsigned long>(i), parentTable[i].c_str());
        }
    }
    return true;
}

void Checker::Analysis::traceTable(const char* label) {
    for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
        const auto& entry = intermediateTable[i];
        const auto& names = renderedDn(i);
        checker.traceData(TraceFunction::CheckChains,
                          "%s: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, szSubject='%s', "
                          "szIssuer='%s'",
                          label, static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                          static_cast<const void*>(entry.pIntermediateCert), names.subject.c_str(),
                          names.issuer.c_str());
    }
}

// Processing rounds: round 1 marks the intermediates issued by a root, round k those issued by
// an intermediate marked in round k-1.
bool Checker::Analysis::markIssuedChains() {
    if (checker.traceActive()) {
        heading("Contents Of Intermediate Table Follow");
        traceTable("Intermediate Table Before Processing");
    }
    heading("Processing Intermediate Table");
    std::vector<std::string> parents = std::move(parentTable);
    parentTable.clear();
    const bool allocated =
        scanning ? markIssuedChainsScanning(std::move(parents)) : markIssuedChainsIndexed(parents);
    if (allocated && checker.traceActive()) {
        heading("Contents Of Intermediate Table After Processing Follow");
        traceTable("Intermediate Table After Processing");
    }
    return allocated;
}

bool Checker::Analysis::markIssuedChainsScanning(std::vector<std::string> parents) {
    while (!parents.empty()) {
        std::vector<std::string> newParents;
        for (std::size_t i = 0; i < intermediateTable.size(); ++i) {
            auto& entry = intermediateTable[i];
            checker.traceData(
                TraceFunction::CheckChains, "dwIndex=%lu, bDone=%d, pIntermediateCert='%d'",
                static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                static_cast<int>(reinterpret_cast<std::uintptr_t>(entry.pIntermediateCert)));
            if (entry.bDone == 1) {
                continue;
            }
            checker.traceData(TraceFunction::CheckChains, "szIssuer: '%s'", entry.issuer.c_str());
            for (std::size_t p = 0; p < parents.size(); ++p) {
                if (entry.issuer != parents[p]) {
                    continue;
                }
                checker.traceData(
                    TraceFunction::CheckChains,
                    "Intermediate certificate number = %d, Parent certificate number = %d",
                    static_cast<int>(i), static_cast<int>(p));
                const std::size_t cNewParent = newParents.size() + 1;
                checker.traceData(TraceFunction::CheckChains, "szSubject: '%s'",
                                  entry.subject.c_str());
                checker.traceData(TraceFunction::CheckChains, "cNewParent=%lu, dwSize=%lu",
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
bool Checker::Analysis::markIssuedChainsIndexed(const std::vector<std::string>& rootNames) {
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
void Checker::Analysis::markSignedByIntermediates() {
    heading("Check Intermediates With No Parent, To See If Parent Is In Intermediate Table");
    if (scanning) {
        markSignedByIntermediatesScanning();
    } else {
        markSignedByIntermediatesIndexed();
    }
}

void Checker::Analysis::markSignedByIntermediatesScanning() {
    auto& table = intermediateTable;
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto& entry = table[i];
        const auto& names = renderedDn(i);
        checker.traceData(TraceFunction::CheckChains,
                          "Processing dwIndex Loop: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, "
                          "szSubject='%s', szIssuer='%s'",
                          static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                          static_cast<const void*>(entry.pIntermediateCert), names.subject.c_str(),
                          names.issuer.c_str());
        if (entry.bDone == 1) {
            checker.traceData(TraceFunction::CheckChains,
                              "Skip - Parent Already Found: dwIndex=%lu",
                              static_cast<unsigned long>(i));
            continue;
        }
        for (std::size_t j = 0; j < table.size(); ++j) {
            const auto& other = table[j];
            const std::string& otherSubject = renderedDn(j).subject;
            checker.traceData(TraceFunction::CheckChains,
                              "Processing dwIndex2 Loop: dwIndex2=%lu, bDone=%d, "
                              "pIntermediateCert=%p, szSubject='%s'",
                              static_cast<unsigned long>(j), static_cast<int>(other.bDone),
                              static_cast<const void*>(other.pIntermediateCert),
                              otherSubject.c_str());
            if (names.issuer == otherSubject) {
                checker.traceData(TraceFunction::CheckChains, "Parent Found");
                entry.bDone = 1;
                break;
            }
        }
    }
}

void Checker::Analysis::markSignedByIntermediatesIndexed() {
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
}

void Checker::Analysis::reportOrphans() {
    heading("Check Intermediate Table For Orphans");
    for (auto& entry : intermediateTable) {
        if (entry.bDone != 0) {
            continue;
        }
        failed = true;
        const std::string issuer = certstore::nameString(*entry.pIntermediateCert, NameKind::Issuer,
                                                         checker.m_options.codeSet);
        const char* inserts[] = {issuer.c_str()};
        checker.ReportSignerMissing(*entry.pIntermediateCert, inserts);
    }
}

// Personal pass: a personal certificate passes when it is self-signed, or its issuer is the
// subject of an intermediate (complete or not: a break there was reported on that one) or of a
// root.
void Checker::Analysis::checkPersonalCertificates() {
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
        checker.traceData(TraceFunction::CheckChains, "Personal Cert Found - Process It");
        if (checker.traceActive()) {
            const std::string text = "Store1=[" + g_szFileName + "], Certificate " +
                                     std::to_string(static_cast<unsigned long>(i + 1));
            checker.DumpCertificate(cert, text);
        }
        if (checker.CheckValidity(cert) == 1) {
            continue;
        }
        const std::string issuer = display(cert, NameKind::Issuer);
        const std::string subject = display(cert, NameKind::Subject);
        checker.traceData(TraceFunction::CheckChains, "Issuer (Of Personal Cert): %s",
                          issuer.c_str());
        checker.traceData(TraceFunction::CheckChains, "Subject (Of Personal Cert): %s",
                          subject.c_str());
        if (issuer == subject) {
            checker.traceData(TraceFunction::CheckChains,
                              "Subject and issuer identical. Self-signed certificate found");
            continue;
        }
        checker.traceData(TraceFunction::CheckChains, "Check Intermediate Table For Issuer");
        bool passed = false;
        const IntermediateEntry* issuerEntry =
            scanning ? intermediateIssuerScanning(issuer) : intermediateIssuerIndexed(issuer);
        if (issuerEntry != nullptr) {
            checker.traceData(TraceFunction::CheckChains, "Issuer Found In Intermediate Table");
            if (issuerEntry->bDone == 0) {
                checker.traceData(TraceFunction::CheckChains,
                                  "Incomplete Chain: Issuer Of Personal Cert Is An Orphan");
            }
            passed = true;
        } else {
            checker.traceData(TraceFunction::CheckChains, "Check Save Parent Table For Issuer");
            passed = scanning ? isRootScanning(issuer) : isRootIndexed(issuer);
        }
        if (!passed) {
            checker.traceData(TraceFunction::CheckChains, "Personal Cert Is An Orphan");
            failed = true;
            const std::string shown = checker.showName(cert, NameKind::Issuer);
            const char* inserts[] = {shown.c_str()};
            checker.ReportSignerMissing(cert, inserts);
        }
    }
}

const Checker::Analysis::IntermediateEntry*
Checker::Analysis::intermediateIssuerScanning(const std::string& issuer) const {
    for (const auto& entry : intermediateTable) {
        if (entry.subject == issuer) {
            return &entry;
        }
    }
    return nullptr;
}

const Checker::Analysis::IntermediateEntry*
Checker::Analysis::intermediateIssuerIndexed(const std::string& issuer) const {
    const auto found = intermediateBySubject.find(issuer);
    return found.empty() ? nullptr : &intermediateTable[found.front().second]; // the first
}

bool Checker::Analysis::isRootScanning(const std::string& issuer) {
    bool found = false;
    for (const std::string& root : saveParentTable) {
        checker.traceData(TraceFunction::CheckChains,
                          "Comparing [Issuer] With [Save ParentTable Subject]: [%s]  [%s]",
                          issuer.c_str(), root.c_str());
        found = found || root == issuer;
    }
    return found;
}

bool Checker::Analysis::isRootIndexed(const std::string& issuer) const {
    return roots.contains(issuer);
}

void Checker::ReportSignerMissing(const Certificate& cert, const char* const* inserts) {
    ShowMessage(MSG_SIGNER_MISSING, inserts);
    ReportCertificate(cert, 0);
    if (m_options.signerMissing) {
        m_options.signerMissing(cert);
    }
}

int Checker::CheckValidity(const Certificate& cert) {
    traceEntry(TraceFunction::CheckValidity);
    traceData(TraceFunction::CheckValidity, "Inputs: pCert=%p", static_cast<const void*>(&cert));
    const certstore::UtcTime now = m_options.now ? m_options.now() : certstore::utcNow();
    // A present moment equal to either bound is inside the period.
    const int bExpired =
        now.fileTime < cert.notBefore().fileTime || now.fileTime > cert.notAfter().fileTime ? 1 : 0;
    if (bExpired == 1) {
        ShowMessage(MSG_INVALID_DATE, nullptr);
        ReportCertificate(cert, 1);
    }
    traceData(TraceFunction::CheckValidity, "Outputs: bExpired=%d", bExpired);
    traceExit(TraceFunction::CheckValidity, 0);
    return bExpired;
}

} // namespace kvx::chain
