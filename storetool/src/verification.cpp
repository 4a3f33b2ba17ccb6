// SPDX-License-Identifier: Apache-2.0
#include "kvx/storetool/verification.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace kvx::storetool {
namespace {

using X509StorePtr = std::unique_ptr<X509_STORE, ossl::Free<X509_STORE_free>>;
using X509StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, ossl::Free<X509_STORE_CTX_free>>;
// The stacks lend the certificates they hold: freeing one leaves its certificates alone.
struct FreeStack {
    void operator()(STACK_OF(X509) * stack) const noexcept { sk_X509_free(stack); }
};
using X509StackPtr = std::unique_ptr<STACK_OF(X509), FreeStack>;

constexpr std::size_t kNone = SIZE_MAX;
// OpenSSL's default depth lets a chain hold 101 certificates; one more lets it see that a
// longer chain is too long.
constexpr std::size_t kMaxChain = 102;

template <typename T> T* made(T* object) {
    if (object == nullptr)
        throw std::bad_alloc();
    return object;
}

struct Problem {
    int error = 0;
    int depth = 0;
    const X509* certificate = nullptr;
};

// One certificate as OpenSSL parsed it; where OpenSSL cannot decode it, the names the store's
// reader gives and OpenSSL's reason.
struct Parsed {
    ossl::X509Ptr x509;
    ossl::X509NamePtr ownedSubject, ownedIssuer;
    std::string error;

    const X509_NAME* subject() const {
        return x509 ? X509_get_subject_name(x509.get()) : ownedSubject.get();
    }
    const X509_NAME* issuer() const {
        return x509 ? X509_get_issuer_name(x509.get()) : ownedIssuer.get();
    }
};

// What one run knows of the store: who may sign whom, the certificates that may sign kept
// parsed, and the signer links. A certificate whose name is no other certificate's issuer signs
// none of them, so it is parsed only when its turn comes and freed after: a store's leaves,
// most of its certificates, are never held all at once. Each index is written by one part only,
// and a leaf's entries only by the part that verifies it.
struct Run {
    std::vector<char> kept;     // may sign another certificate of the store
    std::vector<Parsed> parsed; // the kept certificates; empty for the others
    // Not bool: parts are written on several threads.
    std::vector<char> decoded, personal, selfIssued;
    std::vector<std::size_t> candidates; // certificates of its issuer's name (itself excluded)
    std::vector<std::size_t> signer;     // the one whose key verifies its signature, or kNone
    // The certificate its chain goes on with: its signer, else the first certificate of its
    // issuer's name OpenSSL can read (whose key then fails the signature, as it would for a
    // verifier that takes it), else kNone. Always a kept certificate.
    std::vector<std::size_t> next;
    std::vector<std::size_t> bySubject; // the kept certificates with a name, sorted by it
    std::unordered_map<const X509*, std::size_t> indexOf; // of the kept certificates
    std::time_t moment = 0;

    bool isRoot(std::size_t i) const { return decoded[i] && !personal[i] && selfIssued[i]; }
};

// What OpenSSL's callbacks reach through the context of one verification.
struct Verifying {
    const Run* run = nullptr;
    std::vector<Problem> problems;
    // The certificate verified now, which may be a leaf parsed for its turn only.
    const X509* target = nullptr;
    std::size_t targetIndex = kNone;

    std::size_t indexOf(const X509* certificate) const {
        if (certificate == target)
            return targetIndex;
        const auto found = run->indexOf.find(certificate);
        return found != run->indexOf.end() ? found->second : kNone;
    }

    // The signature of `subject` checked with the key of `issuer`: from the links already
    // checked when they are the pair, by OpenSSL otherwise.
    bool signs(const X509* issuerCert, const X509* subjectCert) const {
        const std::size_t s = indexOf(subjectCert);
        const std::size_t i = indexOf(issuerCert);
        if (s != kNone && i != kNone && run->next[s] == i)
            return run->signer[s] == i;
        EVP_PKEY* key = X509_get0_pubkey(issuerCert);
        const bool verified =
            key != nullptr && X509_verify(const_cast<X509*>(subjectCert), key) > 0;
        ossl::takeErrors();
        return verified;
    }
};

int collectProblem(int ok, X509_STORE_CTX* ctx) {
    if (ok == 0) {
        auto* verifying = static_cast<Verifying*>(X509_STORE_CTX_get_app_data(ctx));
        verifying->problems.push_back({X509_STORE_CTX_get_error(ctx),
                                       X509_STORE_CTX_get_error_depth(ctx),
                                       X509_STORE_CTX_get_current_cert(ctx)});
    }
    return 1; // go on, so that every problem of the chain is heard
}

// Reports a problem the way OpenSSL's verifier does: through the verify callback.
bool report(X509_STORE_CTX* ctx, X509* certificate, int depth, int error) {
    X509_STORE_CTX_set_error(ctx, error);
    X509_STORE_CTX_set_error_depth(ctx, depth);
    X509_STORE_CTX_set_current_cert(ctx, certificate);
    return X509_STORE_CTX_get_verify_cb(ctx)(0, ctx) != 0;
}

bool checkTime(X509_STORE_CTX* ctx, X509* certificate, int depth, std::time_t moment) {
    int order = X509_cmp_time(X509_get0_notBefore(certificate), &moment);
    if (order == 0 && !report(ctx, certificate, depth, X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD))
        return false;
    if (order > 0 && !report(ctx, certificate, depth, X509_V_ERR_CERT_NOT_YET_VALID))
        return false;
    order = X509_cmp_time(X509_get0_notAfter(certificate), &moment);
    if (order == 0 && !report(ctx, certificate, depth, X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD))
        return false;
    return order >= 0 || report(ctx, certificate, depth, X509_V_ERR_CERT_HAS_EXPIRED);
}

// A key usage extension of the issuer that does not allow signing certificates.
int signingAllowed(X509* issuerCert, X509* subjectCert) {
    const bool proxy = (X509_get_extension_flags(subjectCert) & EXFLAG_PROXY) != 0;
    const std::uint32_t needed = proxy ? KU_DIGITAL_SIGNATURE : KU_KEY_CERT_SIGN;
    if ((X509_get_extension_flags(issuerCert) & EXFLAG_KUSAGE) != 0 &&
        (X509_get_key_usage(issuerCert) & needed) == 0)
        return proxy ? X509_V_ERR_KEYUSAGE_NO_DIGITAL_SIGNATURE : X509_V_ERR_KEYUSAGE_NO_CERTSIGN;
    return X509_V_OK;
}

// OpenSSL's last step of verification, the signatures and times along the built chain, with
// each signature taken from the links checked once for the whole store: every chain below a
// signer shares its link, and checking it again for each would make a store of long chains
// quadratic. The order of the checks and the problems reported are OpenSSL's own.
int verifyChain(X509_STORE_CTX* ctx) {
    const auto* verifying = static_cast<const Verifying*>(X509_STORE_CTX_get_app_data(ctx));
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx);
    int n = sk_X509_num(chain) - 1;
    if (n < 0)
        return 0;
    X509* issuerCert = sk_X509_value(chain, n);
    X509* subjectCert = issuerCert;
    bool checkSignatures = true;
    if ((X509_get_extension_flags(issuerCert) & EXFLAG_SS) == 0) {
        if (n == 0) {
            if (!report(ctx, issuerCert, 0, X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE))
                return 0;
            checkSignatures = false;
        } else {
            subjectCert = sk_X509_value(chain, --n);
        }
    }
    while (n >= 0) {
        if (checkSignatures && subjectCert != issuerCert) {
            if (const int refused = signingAllowed(issuerCert, subjectCert);
                refused != X509_V_OK && !report(ctx, issuerCert, n + 1, refused))
                return 0;
            if (X509_get0_pubkey(issuerCert) == nullptr) {
                if (!report(ctx, issuerCert, n + 1, X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY))
                    return 0;
            } else if (!verifying->signs(issuerCert, subjectCert) &&
                       !report(ctx, subjectCert, n, X509_V_ERR_CERT_SIGNATURE_FAILURE)) {
                return 0;
            }
        }
        checkSignatures = true;
        if (!checkTime(ctx, subjectCert, n, verifying->run->moment))
            return 0;
        if (--n >= 0) {
            issuerCert = subjectCert;
            subjectCert = sk_X509_value(chain, n);
        }
    }
    return 1;
}

// Runs `work(begin, end)` over [0, count) in one part per core (at most four), each on a thread
// of its own where one can be had; the parts' exceptions reach the caller.
void inParallel(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work) {
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    const std::size_t step = (count + parts - 1) / parts;
    if (parts == 1 || count < 64) {
        work(0, count);
        return;
    }
    std::vector<std::future<void>> running;
    for (std::size_t begin = step; begin < count; begin += step) {
        const std::size_t end = std::min(count, begin + step);
        try {
            running.push_back(std::async(std::launch::async, work, begin, end));
        } catch (const std::system_error&) {
            running.push_back(std::async(std::launch::deferred, work, begin, end));
        }
    }
    work(0, step);
    for (auto& part : running)
        part.get();
}

Parsed parseCertificate(const certstore::Certificate& certificate) {
    Parsed parsed;
    const auto der = certificate.encoded();
    const unsigned char* p = der.data();
    parsed.x509.reset(der.size() <= static_cast<std::size_t>(LONG_MAX)
                          ? d2i_X509(nullptr, &p, static_cast<long>(der.size()))
                          : nullptr);
    if (parsed.x509 && p != der.data() + der.size())
        parsed.x509.reset();
    const std::string why = ossl::takeErrors();
    if (!parsed.x509) {
        parsed.error = why.empty() ? "OpenSSL cannot decode the certificate" : why;
        parsed.ownedSubject = certificate.name(certstore::NameKind::Subject);
        parsed.ownedIssuer = certificate.name(certstore::NameKind::Issuer);
    }
    return parsed;
}

// What the run keeps of certificate `i` however long it is held parsed.
void note(const certstore::Certificate& certificate, const Parsed& parsed, std::size_t i,
          Run& run) {
    run.decoded[i] = parsed.x509 != nullptr;
    run.personal[i] = certificate.hasProperty(certstore::CERT_KEY_PROV_INFO_PROP_ID);
    run.selfIssued[i] = parsed.subject() != nullptr && parsed.issuer() != nullptr &&
                        X509_NAME_cmp(parsed.subject(), parsed.issuer()) == 0;
}

// A digest of a name as X509_NAME_cmp compares it (its canonical encoding); nullopt when the
// name cannot be read or encoded.
std::optional<unsigned long> nameHash(const certstore::Certificate& certificate,
                                      certstore::NameKind kind) {
    const ossl::X509NamePtr name = certificate.name(kind);
    int ok = 0;
    const unsigned long hash = name ? X509_NAME_hash_ex(name.get(), nullptr, nullptr, &ok) : 0;
    ossl::takeErrors();
    if (ok == 0)
        return std::nullopt;
    return hash;
}

// Which certificates may sign another: those whose subject's digest is the issuer's digest of
// some other certificate. Names that compare equal have equal digests, so no signer is missed;
// a collision of digests only keeps a certificate more. A name that cannot be digested keeps
// its certificate, an issuer's name that cannot be digested keeps them all.
void findPossibleSigners(const certstore::Store& store, Run& run) {
    const auto& certificates = store.certificates();
    const std::size_t count = certificates.size();
    std::vector<std::optional<unsigned long>> subjectHash(count), issuerHash(count);
    inParallel(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            subjectHash[i] = nameHash(certificates[i], certstore::NameKind::Subject);
            issuerHash[i] = nameHash(certificates[i], certstore::NameKind::Issuer);
        }
    });
    std::vector<unsigned long> issuers;
    issuers.reserve(count);
    bool keepAll = false;
    for (const auto& hash : issuerHash) {
        if (hash)
            issuers.push_back(*hash);
        else
            keepAll = true;
    }
    std::sort(issuers.begin(), issuers.end());
    run.kept.assign(count, 1);
    if (keepAll)
        return;
    for (std::size_t s = 0; s < count; ++s) {
        if (!subjectHash[s])
            continue;
        const auto [first, last] =
            std::equal_range(issuers.begin(), issuers.end(), *subjectHash[s]);
        const auto ownIssuer = static_cast<std::ptrdiff_t>(issuerHash[s] == subjectHash[s]);
        run.kept[s] = last - first - ownIssuer > 0;
    }
}

// The certificates that may sign others, parsed and kept for the run.
void parseKept(const certstore::Store& store, Run& run) {
    const auto& certificates = store.certificates();
    const std::size_t count = certificates.size();
    run.parsed.resize(count);
    run.decoded.assign(count, 0);
    run.personal.assign(count, 0);
    run.selfIssued.assign(count, 0);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < count; ++i)
        if (run.kept[i])
            kept.push_back(i);
    inParallel(kept.size(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t i = kept[k];
            run.parsed[i] = parseCertificate(certificates[i]);
            note(certificates[i], run.parsed[i], i, run);
        }
        ossl::takeErrors();
    });
    for (const std::size_t i : kept) {
        if (run.parsed[i].x509)
            run.indexOf.emplace(run.parsed[i].x509.get(), i);
        if (run.parsed[i].subject() != nullptr)
            run.bySubject.push_back(i);
    }
    const auto less = [&run](std::size_t a, std::size_t b) {
        return X509_NAME_cmp(run.parsed[a].subject(), run.parsed[b].subject()) < 0;
    };
    std::stable_sort(run.bySubject.begin(), run.bySubject.end(), less);
}

bool validAt(const X509* certificate, std::time_t moment) {
    return X509_cmp_time(X509_get0_notBefore(certificate), &moment) < 0 &&
           X509_cmp_time(X509_get0_notAfter(certificate), &moment) > 0;
}

// The signer of certificate `i` (`parsed`) among the certificates of its issuer's name, found
// in the sorted index of the kept certificates so that no name can make the look-ups quadratic:
// of those whose key verifies its signature a root, then one valid at the moment, then the
// first. Each index is written by one part only.
void linkSigner(Run& run, std::size_t i, const Parsed& parsed) {
    const X509_NAME* issuer = parsed.issuer();
    if (issuer == nullptr || run.selfIssued[i])
        return;
    const auto& bySubject = run.bySubject;
    const auto first = std::partition_point(bySubject.begin(), bySubject.end(), [&](std::size_t s) {
        return X509_NAME_cmp(run.parsed[s].subject(), issuer) < 0;
    });
    int best = -1;
    for (auto at = first;
         at != bySubject.end() && X509_NAME_cmp(run.parsed[*at].subject(), issuer) == 0; ++at) {
        const std::size_t s = *at;
        if (s == i)
            continue;
        ++run.candidates[i];
        const X509* signerCert = run.parsed[s].x509.get();
        if (!parsed.x509 || signerCert == nullptr)
            continue;
        if (run.next[i] == kNone)
            run.next[i] = s;
        EVP_PKEY* key = X509_get0_pubkey(signerCert);
        if (key == nullptr || X509_verify(parsed.x509.get(), key) <= 0)
            continue;
        const int rank = (run.isRoot(s) ? 2 : 0) + (validAt(signerCert, run.moment) ? 1 : 0);
        if (rank > best) {
            best = rank;
            run.signer[i] = s;
            run.next[i] = s;
        }
    }
}

// The signer links of the kept certificates; a leaf is linked when its turn comes.
void linkKept(Run& run) {
    const std::size_t count = run.kept.size();
    run.candidates.assign(count, 0);
    run.signer.assign(count, kNone);
    run.next.assign(count, kNone);
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < count; ++i)
        if (run.kept[i])
            kept.push_back(i);
    inParallel(kept.size(), [&run, &kept](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            linkSigner(run, kept[k], run.parsed[kept[k]]);
        ossl::takeErrors();
    });
}

FindingCode codeOf(int error, std::size_t concerned, const Run& run) {
    switch (error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        if (run.candidates[concerned] == 0)
            return FindingCode::MissingSigner;
        // A signer whose key verifies is there, but OpenSSL would not take it (a loop of
        // issuers, an authority key identifier that names another key): OpenSSL's own words.
        return run.signer[concerned] == kNone ? FindingCode::SignerKeyMismatch : FindingCode::Other;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
        return FindingCode::SignerKeyMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return FindingCode::Expired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return FindingCode::NotYetValid;
    case X509_V_ERR_CA_MD_TOO_WEAK:
        return FindingCode::WeakSignature;
    case X509_V_ERR_EE_KEY_TOO_SMALL:
    case X509_V_ERR_CA_KEY_TOO_SMALL:
        return FindingCode::WeakKey;
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
        return FindingCode::IssuerNotCa;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return FindingCode::UntrustedRoot;
    default:
        return FindingCode::Other;
    }
}

// Once per code (per OpenSSL error for Other), for the nearest certificate it concerns.
void addOnce(std::vector<Finding>& findings, Finding finding) {
    const bool known = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.code == finding.code &&
               (f.code != FindingCode::Other || f.opensslError == finding.opensslError);
    });
    if (!known)
        findings.push_back(std::move(finding));
}

// Verifies certificates one after the other; one for each part of the store verified at once.
class Verifier {
public:
    Verifier(const Run& run, const VerifyOptions& options)
        : m_run(run), m_options(options), m_store(made(X509_STORE_new())),
          m_ctx(made(X509_STORE_CTX_new())), m_untrusted(made(sk_X509_new_null())),
          m_trusted(made(sk_X509_new_null())), m_mark(run.kept.size(), 0),
          m_soon(run.kept.size(), -1) {}

    // Certificate `target`, parsed as `parsed`: kept by the run or parsed for its turn.
    std::vector<Finding> verify(std::size_t target, const Parsed& parsed) {
        std::vector<Finding> findings;
        if (!parsed.x509) {
            findings.push_back({FindingCode::Other, target, 0, parsed.error});
            return findings;
        }
        m_verifying.target = parsed.x509.get();
        m_verifying.targetIndex = target;
        buildChain(target);
        m_verifying.problems.clear();
        X509_STORE_CTX* ctx = m_ctx.get();
        if (X509_STORE_CTX_init(ctx, m_store.get(), parsed.x509.get(), m_untrusted.get()) != 1)
            throw std::bad_alloc();
        X509_STORE_CTX_set0_trusted_stack(ctx, m_trusted.get());
        X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
        X509_VERIFY_PARAM_set_time(param, m_run.moment);
        X509_VERIFY_PARAM_set_auth_level(param, m_options.level);
        X509_STORE_CTX_set_app_data(ctx, &m_verifying);
        X509_STORE_CTX_set_verify_cb(ctx, collectProblem);
        X509_STORE_CTX_set_verify(ctx, verifyChain);
        X509_verify_cert(ctx);
        X509_STORE_CTX_cleanup(ctx);
        ossl::takeErrors();

        auto& problems = m_verifying.problems;
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem& a, const Problem& b) { return a.depth < b.depth; });
        for (const Problem& problem : problems) {
            const std::size_t concerned = concernedBy(problem, target);
            addOnce(findings, {codeOf(problem.error, concerned, m_run), concerned, problem.error,
                               X509_verify_cert_error_string(problem.error)});
        }
        for (const std::size_t k : m_chain) {
            if (expiresSoon(k, k == target ? parsed.x509.get() : x509Of(k))) {
                addOnce(findings, {FindingCode::ExpiresSoon, k, 0, {}});
                break;
            }
        }
        std::stable_partition(findings.begin(), findings.end(),
                              [](const Finding& f) { return isError(f.code); });
        m_verifying.target = nullptr;
        m_verifying.targetIndex = kNone;
        return findings;
    }

private:
    X509* x509Of(std::size_t k) const { return m_run.parsed[k].x509.get(); }

    // The chain over the checked links, as far as OpenSSL would follow it; the root at its end
    // (or a personal self-signed certificate, for itself) is the one trust anchor.
    void buildChain(std::size_t target) {
        ++m_stamp;
        m_chain.assign(1, target);
        m_mark[target] = m_stamp;
        for (std::size_t at = target; m_chain.size() < kMaxChain && !m_run.selfIssued[at];) {
            const std::size_t next = m_run.next[at];
            if (next == kNone || m_mark[next] == m_stamp)
                break;
            m_chain.push_back(next);
            m_mark[next] = m_stamp;
            at = next;
        }
        const std::size_t top = m_chain.back();
        const bool anchored = m_run.isRoot(top) ||
                              (top == target && m_run.personal[target] && m_run.selfIssued[target]);
        sk_X509_zero(m_untrusted.get());
        sk_X509_zero(m_trusted.get());
        for (std::size_t k = 1; k < m_chain.size(); ++k) {
            X509* x509 = x509Of(m_chain[k]);
            STACK_OF(X509)* into =
                anchored && k + 1 == m_chain.size() ? m_trusted.get() : m_untrusted.get();
            if (sk_X509_push(into, x509) <= 0)
                throw std::bad_alloc();
        }
        if (anchored && top == target &&
            sk_X509_push(m_trusted.get(), const_cast<X509*>(m_verifying.target)) <= 0)
            throw std::bad_alloc();
    }

    std::size_t concernedBy(const Problem& problem, std::size_t target) const {
        if (const std::size_t found = m_verifying.indexOf(problem.certificate); found != kNone)
            return found;
        const auto depth = static_cast<std::size_t>(std::max(problem.depth, 0));
        return depth < m_chain.size() ? m_chain[depth] : target;
    }

    bool expiresSoon(std::size_t k, const X509* x509) {
        if (m_soon[k] < 0) {
            std::time_t limit = m_run.moment + static_cast<std::time_t>(m_options.warnDays) * 86400;
            m_soon[k] = x509 != nullptr && validAt(x509, m_run.moment) &&
                        X509_cmp_time(X509_get0_notAfter(x509), &limit) < 0;
        }
        return m_soon[k] == 1;
    }

    const Run& m_run;
    const VerifyOptions& m_options;
    Verifying m_verifying{&m_run, {}};
    X509StorePtr m_store;
    X509StoreCtxPtr m_ctx;
    X509StackPtr m_untrusted;
    X509StackPtr m_trusted;
    std::vector<std::size_t> m_chain;
    std::vector<unsigned> m_mark;
    unsigned m_stamp = 0;
    std::vector<signed char> m_soon;
};

} // namespace

const char* findingCodeName(FindingCode code) {
    switch (code) {
    case FindingCode::MissingSigner:
        return "missing-signer";
    case FindingCode::SignerKeyMismatch:
        return "signer-key-mismatch";
    case FindingCode::Expired:
        return "expired";
    case FindingCode::NotYetValid:
        return "not-yet-valid";
    case FindingCode::WeakSignature:
        return "weak-signature";
    case FindingCode::WeakKey:
        return "weak-key";
    case FindingCode::IssuerNotCa:
        return "issuer-not-ca";
    case FindingCode::ExpiresSoon:
        return "expires-soon";
    case FindingCode::UntrustedRoot:
        return "untrusted-root";
    case FindingCode::Other:
        break;
    }
    return "other";
}

bool isError(FindingCode code) {
    return code != FindingCode::ExpiresSoon && code != FindingCode::UntrustedRoot;
}

const char* findingSentence(FindingCode code) {
    switch (code) {
    case FindingCode::MissingSigner:
        return "No certificate of its issuer's name is in the store.";
    case FindingCode::SignerKeyMismatch:
        return "Certificates of its issuer's name are in the store, but none has a key that "
               "verifies its signature.";
    case FindingCode::Expired:
        return "Its validity period has ended.";
    case FindingCode::NotYetValid:
        return "Its validity period has not begun.";
    case FindingCode::WeakSignature:
        return "Its signature's digest is refused at this security level.";
    case FindingCode::WeakKey:
        return "Its key is too short for this security level.";
    case FindingCode::IssuerNotCa:
        return "It signs a certificate of the chain but is not a certificate authority (no "
               "basicConstraints CA:TRUE, or a keyUsage without keyCertSign).";
    case FindingCode::ExpiresSoon:
        return "It is valid now, but its validity period ends within the warning period.";
    case FindingCode::UntrustedRoot:
        return "The chain ends in a self-signed certificate that is not in the store as a root.";
    case FindingCode::Other:
        break;
    }
    return "";
}

std::string Finding::sentence() const {
    return code == FindingCode::Other ? opensslText : findingSentence(code);
}

std::size_t StoreVerification::errors() const {
    std::size_t count = 0;
    for (const auto& certificate : findings)
        count += static_cast<std::size_t>(
            std::count_if(certificate.begin(), certificate.end(),
                          [](const Finding& f) { return isError(f.code); }));
    return count;
}

std::size_t StoreVerification::warnings() const {
    std::size_t count = 0;
    for (const auto& certificate : findings)
        count += certificate.size();
    return count - errors();
}

StoreVerification verifyStore(const certstore::Store& store, const VerifyOptions& options) {
    Run run;
    run.moment = static_cast<std::time_t>(options.moment);
    findPossibleSigners(store, run);
    parseKept(store, run);
    linkKept(run);
    StoreVerification result;
    result.options = options;
    const auto& certificates = store.certificates();
    result.findings.resize(certificates.size());
    inParallel(certificates.size(), [&](std::size_t begin, std::size_t end) {
        Verifier verifier(run, options);
        for (std::size_t i = begin; i < end; ++i) {
            if (run.kept[i]) {
                result.findings[i] = verifier.verify(i, run.parsed[i]);
                continue;
            }
            const Parsed leaf = parseCertificate(certificates[i]);
            note(certificates[i], leaf, i, run);
            linkSigner(run, i, leaf);
            result.findings[i] = verifier.verify(i, leaf);
        }
        ossl::takeErrors();
    });
    return result;
}

} // namespace kvx::storetool
