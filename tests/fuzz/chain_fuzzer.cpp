// SPDX-License-Identifier: Apache-2.0
// Store bytes -> the whole chain analysis, once with indexed lookups and once with the traced
// scans; both must tell the same. Every certificate the store admits is held against OpenSSL's
// full decoder. The growing analysis, given the store less its first certificates and then
// those in two batches, must report what the whole store's analysis reports.
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "full_decode_oracle.h"
#include "kvx/certstore/store.h"
#include "kvx/certstore/store_writer.h"
#include "kvx/chain/analysis.h"
#include "kvx/chain/catalogue.h"
#include "kvx/chain/growing_analysis.h"

namespace {

// A trace that is on and goes nowhere, so that every trace line is still formatted.
class FormattingTrace final : public kvx::svc::TraceServices {
public:
    bool SvcTraceActive() override { return true; }
    void SvcTraceEntry(std::uint32_t, const char*) override {}
    void SvcTraceExit(std::uint32_t, std::uint32_t, const char*) override {}
    void SvcTraceDataV(std::uint32_t, std::uint32_t, const char*, const char* format,
                       va_list args) override {
        char line[512];
        std::vsnprintf(line, sizeof line, format, args);
    }
};

// Writes down everything the analysis tells, in the order it tells it.
class Transcript final : public kvx::chain::AnalysisObserver {
public:
    explicit Transcript(const kvx::text::CodeSet& codeSet) : m_codeSet(codeSet) {}
    void message(std::uint32_t id, const char* const* inserts) override {
        m_text << "message " << id;
        // Of the analysis's messages only the count takes two inserts.
        const int count = inserts == nullptr ? 0 : id == kvx::chain::MSG_CERTIFICATE_COUNT ? 2 : 1;
        for (int i = 0; i < count; ++i)
            m_text << " '" << inserts[i] << "'";
        m_text << "\n";
    }
    void report(const kvx::certstore::Certificate& cert, bool withIssuer) override {
        using kvx::certstore::NameKind;
        m_text << "report " << kvx::certstore::displayName(cert, NameKind::Subject, m_codeSet);
        if (withIssuer)
            m_text << " / " << kvx::certstore::displayName(cert, NameKind::Issuer, m_codeSet);
        m_text << " " << kvx::chain::formatSerialText(cert.serialNumberLittleEndian()) << "\n";
    }
    void signerMissing(const kvx::certstore::Certificate& cert) override {
        m_text << "missing " << static_cast<const void*>(&cert) << "\n";
    }
    std::string text() const { return m_text.str(); }

private:
    const kvx::text::CodeSet& m_codeSet;
    std::ostringstream m_text;
};

std::pair<std::uint32_t, std::string> analyse(const kvx::certstore::Store& store, bool traceOn) {
    FormattingTrace traceServices;
    kvx::chain::Trace trace(traceOn ? &traceServices : nullptr);
    kvx::chain::AnalysisOptions options;
    options.codeSet = kvx::text::CodeSet("ISO-8859-1");
    options.lookup = traceOn ? kvx::chain::Lookup::Scanning : kvx::chain::Lookup::Indexed;
    // A fixed present moment keeps both runs, and every rerun of an input, alike.
    options.now = [] { return kvx::certstore::utcTimeFromUnix(1800000000); };
    Transcript transcript(options.codeSet);
    const std::uint32_t rc =
        kvx::chain::AnalyseStore(store, "/fuzz/key", transcript, trace, options);
    if (!trace.functionStack().empty()) {
        std::fprintf(stderr, "the analysis left a traced function open\n");
        std::abort();
    }
    return {rc, transcript.text()};
}

// The encodings of the certificates reported missing their signer.
class MissingSigners final : public kvx::chain::AnalysisObserver {
public:
    void message(std::uint32_t, const char* const*) override {}
    void report(const kvx::certstore::Certificate&, bool) override {}
    void signerMissing(const kvx::certstore::Certificate& cert) override {
        encodings.emplace_back(cert.encoded().begin(), cert.encoded().end());
    }
    std::vector<kvx::certstore::Bytes> encodings;
};

void compareWithGrowing(const kvx::certstore::Store& store, std::size_t split) {
    using kvx::certstore::Certificate;
    kvx::chain::AnalysisOptions options;
    options.now = [] { return kvx::certstore::utcTimeFromUnix(1800000000); };
    MissingSigners whole;
    kvx::chain::Trace noTrace;
    const std::uint32_t rc = kvx::chain::AnalyseStore(store, "", whole, noTrace, options);
    if (rc == kvx::chain::CHK_NO_MEMORY)
        return;
    // The store less its first `split` certificates (which the reader enumerates first, being
    // last in the file), written again; then those, in file order, in two batches.
    const auto& certs = store.certificates();
    kvx::certstore::StoreWriter writer;
    for (std::size_t i = certs.size(); i-- > split;)
        writer.addCertificate(certs[i].encoded(),
                              certs[i].hasProperty(kvx::certstore::CERT_KEY_PROV_INFO_PROP_ID));
    std::uint32_t error = 0;
    const auto base = kvx::certstore::Store::openBytes(writer.bytes(), error);
    if (!base) {
        std::fprintf(stderr, "the store less its first certificates does not read back\n");
        std::abort();
    }
    kvx::chain::GrowingAnalysis growing(*base, options);
    std::vector<const Certificate*> added;
    for (std::size_t i = split; i-- > 0;)
        added.push_back(&certs[i]);
    const std::size_t half = added.size() / 2;
    growing.add(std::span(added).first(half));
    growing.add(std::span(added).subspan(half));
    std::vector<kvx::certstore::Bytes> grown;
    for (const Certificate* cert : growing.missingSigner())
        grown.emplace_back(cert->encoded().begin(), cert->encoded().end());
    if (growing.result() != rc || grown != whole.encodings) {
        std::fprintf(stderr, "the growing analysis and the whole store's analysis differ\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t error = 0;
    const auto store = kvx::certstore::Store::openBytes({data, size}, error);
    if (!store) {
        return 0;
    }
    for (const auto& cert : store->certificates()) {
        kvx::fuzz::compareWithFullDecoding(cert.encoded());
    }
    const auto indexed = analyse(*store, false);
    const auto scanned = analyse(*store, true);
    if (indexed != scanned) {
        std::fprintf(stderr, "indexed and scanned analyses differ\n");
        std::abort();
    }
    compareWithGrowing(*store, store->certificates().size() / 2);
    return 0;
}
