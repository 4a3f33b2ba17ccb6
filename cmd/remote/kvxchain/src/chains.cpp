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

// Trace function numbers for traceEntry, traceData and traceExit: 2 for the chain check, 8 for the
// validity check.
constexpr unsigned kCheckChains = 2;
constexpr unsigned kCheckValidity = 8;

// Names looked up through a sorted index, never a hash table: the names are chosen by whoever
// made the store, and a hash with a fixed seed can be flooded with names that share one value.
// Sorting keeps every analysis within n log n, whatever the names.
class NameIndex {
public:
    using Entry = std::pair<std::string_view, std::size_t>;

    // Stores a view, not a copy, so the named string must stay unchanged and in place while the
    // index is used. In analyse the views point into the intermediate table and the saved roots,
    // which do not grow after indexing.
    void add(std::string_view name, std::size_t index) { m_entries.emplace_back(name, index); }
    /// Call once after the last add. Entries of one name keep the order they were added in.
    void sort() {
        // stable_sort keeps the entries of one name in add order, so find().front() is the entry a
        // front-to-back scan would reach first.
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        // take indexes these flags, so take must not be called before sort.
        m_taken.assign(m_entries.size(), false);
    }
    /// The entries filed under `name`, in the order they were added.
    std::span<const Entry> find(std::string_view name) const {
        // equal_range needs the entries sorted by name; the 0 in the probe entry is ignored by the
        // comparison.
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
        // All entries of one name share the position of the first, so one flag covers the whole
        // run. Example: sorted names A, A, B; take("A") returns both A entries and flags position
        // 0, and a second take("A") returns nothing.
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

// Working state of one store's analysis. It holds a reference to the store and pointers into its
// certificate list, so it must not outlive the store.
struct Checker::Analysis {
    struct IntermediateEntry {
        // 0 while no chain to a root or to a marked intermediate has been found for the entry, 1
        // once one has.
        std::uint32_t bDone = 0;
        const Certificate* pIntermediateCert = nullptr;
        std::string subject; // display names
        std::string issuer;
        std::string subjectDn; // distinguished-name strings, rendered when first needed
        std::string issuerDn;
        bool haveDn = false;
    };

    explicit Analysis(const certstore::Store& s) : store(s) {}

    const certstore::Store& store;
    const text::CodeSet compareSet{"UTF-8"};
    std::vector<std::string> parentTable; // cRoot = size()
    std::vector<std::string> saveParentTable;
    std::vector<IntermediateEntry> intermediateTable; // cIntermediate = size()
    unsigned long cPersonal = 0;
    bool failed = false;

    // Names are compared on a rendering that keeps every character: the console's code set
    // could turn two different names into the same string of '?'.
    std::string display(const Certificate& cert, NameKind kind) const {
        return certstore::displayName(cert, kind, compareSet);
    }
    // Renders both distinguished-name strings on the first call only; later calls leave them
    // untouched, which keeps views taken into them valid.
    IntermediateEntry& withDn(IntermediateEntry& entry) const {
        if (!entry.haveDn) {
            entry.subjectDn =
                certstore::nameString(*entry.pIntermediateCert, NameKind::Subject, compareSet);
            entry.issuerDn =
                certstore::nameString(*entry.pIntermediateCert, NameKind::Issuer, compareSet);
            entry.haveDn = true;
        }
        return entry;
    }
};

// With no allowTableBytes hook every growth is allowed. A hook returning false for a byte count
// makes the caller report out of memory, as a failed allocation would.
bool Checker::growTable(std::size_t newBytes) {
    return !m_options.allowTableBytes || m_options.allowTableBytes(newBytes);
}

std::uint32_t Checker::CheckChains() {
    traceEntry(kCheckChains);
    traceData(kCheckChains, "Globals: g_szFileName='%s'", g_szFileName.c_str());
    // Only when the store file check returns 0 is the store opened, from the descriptor held in
    // m_storeFile.
    std::uint32_t rc = CheckStoreFile();
    if (rc == 0) {
        std::uint32_t error = 0;
        const std::optional<certstore::Store> store =
            certstore::Store::openDescriptor(m_storeFile.get(), error);
        // The descriptor is released right after the open attempt, whether the open succeeded or
        // not.
        m_storeFile.reset();
        if (!store) {
            rc = CHK_OPEN_STORE;
            char code[16];
            // The error goes into the message in hex, so error 2 reads 0x2. A 32-bit code needs at
            // most ten characters plus the terminator, within the 16 bytes.
            std::snprintf(code, sizeof code, "0x%lX", static_cast<unsigned long>(error));
            const char* inserts[] = {g_szFileName.c_str(), code};
            ShowMessage(105, inserts);
        } else {
            rc = AnalyseStore(*store);
        }
    }
    // Message 109 or 110 ends every run, including one where the store check or the open failed.
    ShowMessage(rc == 0 ? 109 : 110, nullptr);
    return traceExit(kCheckChains, rc);
}

std::uint32_t Checker::AnalyseStore(const certstore::Store& store) {
    Analysis analysis(store);
    // A std::bad_alloc anywhere in the analysis gives the same message 107 and CHK_NO_MEMORY as a
    // refusal from growTable.
    try {
        return analyse(analysis);
    } catch (const std::bad_alloc&) {
        ShowMessage(107, nullptr);
        return CHK_NO_MEMORY;
    }
}

std::uint32_t Checker::analyse(Analysis& a) {
    // Scanning mode runs the pairwise loops that trace every comparison. Automatic picks it only
    // while tracing, and otherwise the sorted-index path, which marks the same entries.
    const bool scanning = m_options.lookup == Lookup::Scanning ||
                          (m_options.lookup == Lookup::Automatic && traceActive());
    const auto heading = [this](const char* text) {
        traceData(kCheckChains, " ");
        traceData(kCheckChains, "%s", text);
        traceData(kCheckChains, " ");
    };
    const auto outOfMemory = [this]() {
        ShowMessage(107, nullptr);
        return CHK_NO_MEMORY;
    };
    const auto& certs = a.store.certificates();
    auto& table = a.intermediateTable;

    // Count.
    const std::string count = std::to_string(static_cast<unsigned long>(certs.size()));
    const char* countInserts[] = {g_szFileName.c_str(), count.c_str()};
    // Message 106 counts every certificate in the store, expired and personal ones included.
    ShowMessage(106, countInserts);
    blankLine();
    traceData(kCheckChains, " ");
    traceData(kCheckChains,
              "=====  START OF CERTIFICATE INFO FOR STORE '%s%s' =====", g_szFileName.c_str(),
              ".sto");
    traceData(kCheckChains, " ");

    // First pass: sort into personal, root and intermediate certificates.
    for (std::size_t i = 0; i < certs.size(); ++i) {
        const Certificate& cert = certs[i];
        if (traceActive()) {
            char text[40];
            std::snprintf(text, sizeof text, "Certificate %lu", static_cast<unsigned long>(i + 1));
            DumpCertificate(cert, text);
        }
        // A certificate outside its validity period has already been reported by CheckValidity. It
        // is left out of both tables and of cPersonal, whether personal or not.
        if (CheckValidity(cert) == 1) {
            continue;
        }
        // A certificate with key-provider information is personal: it is only counted here and
        // checked after the intermediates are resolved.
        if (cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
            ++a.cPersonal;
            traceData(kCheckChains, "Personal Cert Found, Ignore For Now");
            continue;
        }
        std::string issuer = a.display(cert, NameKind::Issuer);
        std::string subject = a.display(cert, NameKind::Subject);
        traceData(kCheckChains,
                  "Subject & Issuer Of Signer Cert To Be Checked, szSubject='%s', szIssuer='%s'",
                  subject.c_str(), issuer.c_str());
        // Subject equal to issuer, compared on UTF-8 display names, makes a root, whose subject
        // becomes a parent in round 1.
        if (subject == issuer) {
            traceData(kCheckChains, "Subject & Issuer Are Identical, Signer Cert Is Root Cert");
            const std::size_t cRoot = a.parentTable.size() + 1;
            traceData(kCheckChains, "Maintain Parent Table: cRoot=%lu, dwSize=%lu",
                      static_cast<unsigned long>(cRoot),
                      static_cast<unsigned long>(cRoot * kParentSlotSize));
            // growTable is asked for the whole table: count times slot size, so the third root
            // asks for 3 * kParentSlotSize bytes.
            if (!growTable(cRoot * kParentSlotSize)) {
                return outOfMemory();
            }
            a.parentTable.push_back(std::move(subject));
        } else {
            traceData(kCheckChains,
                      "Subject & Issuer Are Not Identical, Signer Cert Is An Intermediate Cert");
            const std::size_t cIntermediate = table.size() + 1;
            traceData(kCheckChains, "Maintain Intermediate Table: cIntermediate=%lu, dwSize=%lu",
                      static_cast<unsigned long>(cIntermediate),
                      static_cast<unsigned long>(cIntermediate * kIntermediateEntrySize));
            if (!growTable(cIntermediate * kIntermediateEntrySize)) {
                return outOfMemory();
            }
            Analysis::IntermediateEntry entry;
            entry.pIntermediateCert = &cert;
            entry.subject = std::move(subject);
            entry.issuer = std::move(issuer);
            // The intermediate table is filled only in this pass. The later passes index its
            // strings by view, which relies on it never growing again.
            table.push_back(std::move(entry));
        }
    }
    traceData(kCheckChains, " ");
    traceData(kCheckChains, "=====  END OF CERTIFICATE INFO  =====");
    traceData(kCheckChains, " ");

    // Keep the roots for the personal pass: the rounds consume the Parent Table.
    const std::size_t cRoot = a.parentTable.size();
    if (cRoot != 0) {
        traceData(kCheckChains,
                  "Saving Parent Table: cSaveRoot=%lu, dwSize=%lu, sizeof Parent Table Entry=%lu",
                  static_cast<unsigned long>(cRoot),
                  static_cast<unsigned long>(cRoot * kParentSlotSize),
                  static_cast<unsigned long>(kParentSlotSize));
        if (!growTable(cRoot * kParentSlotSize)) {
            return outOfMemory();
        }
        // A copy is needed because the rounds move the Parent Table out. With no roots the saved
        // table stays empty, and a personal certificate can then pass only through an
        // intermediate.
        a.saveParentTable = a.parentTable;
        if (traceActive()) {
            heading("Contents Of Save Parent Table Follow");
            for (std::size_t i = 0; i < a.saveParentTable.size(); ++i) {
                traceData(kCheckChains, "Save Parent Table: dwIndex=%lu, Subject='%s'",
                          static_cast<unsigned long>(i), a.saveParentTable[i].c_str());
            }
            heading("Contents Of Parent Table Follow");
            for (std::size_t i = 0; i < a.parentTable.size(); ++i) {
                traceData(kCheckChains, "Parent Table: dwIndex=%lu, Subject='%s'",
                          static_cast<unsigned long>(i), a.parentTable[i].c_str());
            }
        }
    }

    const auto traceTable = [&](const char* label) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            auto& entry = a.withDn(table[i]);
            traceData(kCheckChains,
                      "%s: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, szSubject='%s', "
                      "szIssuer='%s'",
                      label, static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                      static_cast<const void*>(entry.pIntermediateCert), entry.subjectDn.c_str(),
                      entry.issuerDn.c_str());
        }
    };

    if (!table.empty()) {
        if (traceActive()) {
            heading("Contents Of Intermediate Table Follow");
            traceTable("Intermediate Table Before Processing");
        }

        // Processing rounds: round 1 marks the intermediates issued by a root, round k those
        // issued by an intermediate marked in round k-1.
        heading("Processing Intermediate Table");
        // The roots become round 1's parents; the clear puts the moved-from table into a known
        // empty state.
        std::vector<std::string> parents = std::move(a.parentTable);
        a.parentTable.clear();
        if (scanning) {
            // The rounds end when a round marks nothing. Example: root R, I1 issued by R, I2
            // issued by I1: round 1 marks I1, round 2 marks I2, and round 3 marks nothing, so the
            // loop stops.
            while (!parents.empty()) {
                std::vector<std::string> newParents;
                for (std::size_t i = 0; i < table.size(); ++i) {
                    auto& entry = table[i];
                    traceData(kCheckChains, "dwIndex=%lu, bDone=%d, pIntermediateCert='%d'",
                              static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                              static_cast<int>(
                                  reinterpret_cast<std::uintptr_t>(entry.pIntermediateCert)));
                    // A marked entry is skipped, so each entry enters newParents at most once.
                    // This ends the rounds even when intermediates issue each other in a cycle.
                    if (entry.bDone == 1) {
                        continue;
                    }
                    traceData(kCheckChains, "szIssuer: '%s'", entry.issuer.c_str());
                    for (std::size_t p = 0; p < parents.size(); ++p) {
                        if (entry.issuer != parents[p]) {
                            continue;
                        }
                        traceData(kCheckChains,
                                  "Intermediate certificate number = %d, Parent certificate "
                                  "number = %d",
                                  static_cast<int>(i), static_cast<int>(p));
                        const std::size_t cNewParent = newParents.size() + 1;
                        traceData(kCheckChains, "szSubject: '%s'", entry.subject.c_str());
                        traceData(kCheckChains, "cNewParent=%lu, dwSize=%lu",
                                  static_cast<unsigned long>(cNewParent),
                                  static_cast<unsigned long>(cNewParent * kParentSlotSize));
                        if (!growTable(cNewParent * kParentSlotSize)) {
                            return outOfMemory();
                        }
                        // The new parent is only searched from the next round on, once newParents
                        // replaces parents.
                        newParents.push_back(entry.subject);
                        entry.bDone = 1;
                        // One matching parent is enough; a name that repeats among the parents
                        // does not mark the entry twice.
                        break;
                    }
                }
                parents = std::move(newParents);
            }
        } else {
            // The same rounds, level by level: the entries a round marks are exactly the
            // unmarked ones whose issuer is the subject of a parent of the round before. Each
            // issuer name is looked up once; later rounds find its entries already marked.
            NameIndex waitingByIssuer;
            // No entry is marked yet, so every intermediate is filed under its issuer display
            // name.
            for (std::size_t i = 0; i < table.size(); ++i) {
                waitingByIssuer.add(table[i].issuer, i);
            }
            waitingByIssuer.sort();
            while (!parents.empty()) {
                std::vector<std::size_t> marked;
                for (const std::string& parent : parents) {
                    // take hands out each issuer name's entries at most once, so a parent name
                    // repeated in this or a later round marks nothing new. This does the work of
                    // the bDone check in the scanning loop.
                    for (const auto& [issuer, i] : waitingByIssuer.take(parent)) {
                        marked.push_back(i);
                    }
                }
                std::vector<std::string> newParents;
                for (const std::size_t i : marked) {
                    // Growth is checked once per new parent, as in scanning mode, so both modes
                    // ask growTable for the same sequence of byte counts.
                    if (!growTable((newParents.size() + 1) * kParentSlotSize)) {
                        return outOfMemory();
                    }
                    newParents.push_back(table[i].subject);
                    table[i].bDone = 1;
                }
                parents = std::move(newParents);
            }
        }
        if (traceActive()) {
            heading("Contents Of Intermediate Table After Processing Follow");
            traceTable("Intermediate Table After Processing");
        }

        // No-parent pass: an intermediate whose issuer is the subject of any intermediate of
        // the store (itself included) passes; a break further up is reported on that signer.
        heading("Check Intermediates With No Parent, To See If Parent Is In Intermediate Table");
        // This pass compares distinguished-name strings rather than display names, against every
        // entry's subject whether marked or not, so the outcome does not depend on visiting order.
        if (scanning) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                auto& entry = a.withDn(table[i]);
                traceData(kCheckChains,
                          "Processing dwIndex Loop: dwIndex=%lu, bDone=%d, pIntermediateCert=%p, "
                          "szSubject='%s', szIssuer='%s'",
                          static_cast<unsigned long>(i), static_cast<int>(entry.bDone),
                          static_cast<const void*>(entry.pIntermediateCert),
                          entry.subjectDn.c_str(), entry.issuerDn.c_str());
                if (entry.bDone == 1) {
                    traceData(kCheckChains, "Skip - Parent Already Found: dwIndex=%lu",
                              static_cast<unsigned long>(i));
                    continue;
                }
                for (std::size_t j = 0; j < table.size(); ++j) {
                    auto& other = a.withDn(table[j]);
                    traceData(kCheckChains,
                              "Processing dwIndex2 Loop: dwIndex2=%lu, bDone=%d, "
                              "pIntermediateCert=%p, szSubject='%s'",
                              static_cast<unsigned long>(j), static_cast<int>(other.bDone),
                              static_cast<const void*>(other.pIntermediateCert),
                              other.subjectDn.c_str());
                    if (entry.issuerDn == other.subjectDn) {
                        traceData(kCheckChains, "Parent Found");
                        entry.bDone = 1;
                        break;
                    }
                }
            }
        } else {
            NameIndex subjects;
            bool anyOpen = false;
            for (const auto& entry : table) {
                anyOpen = anyOpen || entry.bDone == 0;
            }
            // When every entry is already marked, no subject index is built and no DN string is
            // rendered.
            if (anyOpen) {
                for (std::size_t i = 0; i < table.size(); ++i) {
                    subjects.add(a.withDn(table[i]).subjectDn, i);
                }
                subjects.sort();
                for (auto& entry : table) {
                    // Marking inside the loop cannot change another entry's result, because the
                    // index holds subjects only.
                    if (entry.bDone == 0 && subjects.contains(entry.issuerDn)) {
                        entry.bDone = 1;
                    }
                }
            }
        }

        heading("Check Intermediate Table For Orphans");
        // Each entry still unmarked is an orphan: message 108 with its issuer in the console code
        // set, then its detail report without the issuer line.
        for (auto& entry : table) {
            if (entry.bDone != 0) {
                continue;
            }
            a.failed = true;
            const std::string issuer = certstore::nameString(*entry.pIntermediateCert,
                                                             NameKind::Issuer, m_options.codeSet);
            const char* inserts[] = {issuer.c_str()};
            ShowMessage(108, inserts);
            ReportCertificate(*entry.pIntermediateCert, 0);
        }
    }

    // Personal pass.
    if (a.cPersonal != 0) {
        heading("Process Personal Certs");
        // The indexes are built only for the index path; in scanning mode they stay empty and
        // unused.
        NameIndex intermediateBySubject;
        NameIndex roots;
        if (!scanning) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                intermediateBySubject.add(table[i].subject, i);
            }
            intermediateBySubject.sort();
            for (std::size_t i = 0; i < a.saveParentTable.size(); ++i) {
                roots.add(a.saveParentTable[i], i);
            }
            roots.sort();
        }
        // Personal certificates are found again by their property, in store order; cPersonal only
        // decided whether this pass runs.
        for (std::size_t i = 0; i < certs.size(); ++i) {
            const Certificate& cert = certs[i];
            if (!cert.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID)) {
                continue;
            }
            traceData(kCheckChains, "Personal Cert Found - Process It");
            if (traceActive()) {
                const std::string text = "Store1=[" + g_szFileName + "], Certificate " +
                                         std::to_string(static_cast<unsigned long>(i + 1));
                DumpCertificate(cert, text);
            }
            // CheckValidity is called again here, and a certificate it finds outside its period is
            // skipped.
            if (CheckValidity(cert) == 1) {
                continue;
            }
            const std::string issuer = a.display(cert, NameKind::Issuer);
            const std::string subject = a.display(cert, NameKind::Subject);
            traceData(kCheckChains, "Issuer (Of Personal Cert): %s", issuer.c_str());
            traceData(kCheckChains, "Subject (Of Personal Cert): %s", subject.c_str());
            // A self-signed personal certificate needs no issuer in the store and passes.
            if (issuer == subject) {
                traceData(kCheckChains,
                          "Subject and issuer identical. Self-signed certificate found");
                continue;
            }
            traceData(kCheckChains, "Check Intermediate Table For Issuer");
            bool passed = false;
            const Analysis::IntermediateEntry* issuerEntry = nullptr;
            if (scanning) {
                for (const auto& entry : table) {
                    if (entry.subject == issuer) {
                        issuerEntry = &entry;
                        break;
                    }
                }
            } else if (const auto found = intermediateBySubject.find(issuer); !found.empty()) {
                // Because of stable_sort, this is the first entry of that subject in table order,
                // the same one the scanning loop stops at.
                issuerEntry = &table[found.front().second]; // the first of that name
            }
            if (issuerEntry != nullptr) {
                traceData(kCheckChains, "Issuer Found In Intermediate Table");
                // An issuer that is itself an orphan is only traced: the orphan pass has already
                // reported it, and the personal certificate still passes.
                if (issuerEntry->bDone == 0) {
                    traceData(kCheckChains,
                              "Incomplete Chain: Issuer Of Personal Cert Is An Orphan");
                }
                passed = true;
            } else {
                traceData(kCheckChains, "Check Save Parent Table For Issuer");
                if (scanning) {
                    for (const std::string& root : a.saveParentTable) {
                        traceData(kCheckChains,
                                  "Comparing [Issuer] With [Save ParentTable Subject]: [%s]  [%s]",
                                  issuer.c_str(), root.c_str());
                        // The scan goes through every root without stopping, so each comparison
                        // appears in the trace.
                        passed = passed || root == issuer;
                    }
                } else {
                    passed = roots.contains(issuer);
                }
            }
            // An issuer found neither among the intermediates nor among the roots is reported like
            // an orphan intermediate, rendered for the console.
            if (!passed) {
                traceData(kCheckChains, "Personal Cert Is An Orphan");
                a.failed = true;
                const std::string shown = showName(cert, NameKind::Issuer);
                const char* inserts[] = {shown.c_str()};
                ShowMessage(108, inserts);
                ReportCertificate(cert, 0);
            }
        }
    }

    // Any orphan makes the result CHK_SOME_FAILURES; expired certificates alone do not, since they
    // are only reported.
    return a.failed ? CHK_SOME_FAILURES : CHK_PASSED;
}

// Returns 1 when the present moment is outside the certificate's validity period, after message
// 112 and a detail report with the issuer; otherwise 0.
int Checker::CheckValidity(const Certificate& cert) {
    traceEntry(kCheckValidity);
    traceData(kCheckValidity, "Inputs: pCert=%p", static_cast<const void*>(&cert));
    // A now hook in the options replaces the system clock, so the period check can be run at a
    // fixed moment.
    const certstore::UtcTime now = m_options.now ? m_options.now() : certstore::utcNow();
    // A present moment equal to either bound is inside the period.
    const int bExpired =
        now.fileTime < cert.notBefore().fileTime || now.fileTime > cert.notAfter().fileTime ? 1 : 0;
    if (bExpired == 1) {
        ShowMessage(112, nullptr);
        ReportCertificate(cert, 1);
    }
    traceData(kCheckValidity, "Outputs: bExpired=%d", bExpired);
    // The trace records 0 as the exit code whatever the result; the result appears only in the
    // Outputs line.
    traceExit(kCheckValidity, 0);
    return bExpired;
}

} // namespace kvx::chain
