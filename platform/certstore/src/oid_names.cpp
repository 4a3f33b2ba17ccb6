// SPDX-License-Identifier: Apache-2.0
#include "kvx/certstore/oid_names.h"

#include <array>
#include <utility>

namespace kvx::certstore {
namespace {

// Dotted object identifiers with their display names. Matching is on the whole string, so
// "1.3.6.1.4.1.311.10.3.4.1" and its prefix "1.3.6.1.4.1.311.10.3.4" are separate entries.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kUsageNames{{
    {"1.3.6.1.5.5.7.3.1", "Server Authentication"},
    {"1.3.6.1.5.5.7.3.2", "Client Authentication"},
    {"1.3.6.1.5.5.7.3.3", "Code Signing"},
    {"1.3.6.1.5.5.7.3.4", "Secure Email"},
    {"1.3.6.1.5.5.7.3.5", "IP security end system"},
    {"1.3.6.1.5.5.7.3.6", "IP security tunnel termination"},
    {"1.3.6.1.5.5.7.3.7", "IP security user"},
    {"1.3.6.1.5.5.7.3.8", "Time Stamping"},
    {"1.3.6.1.5.5.7.3.9", "OCSP Signing"},
    {"1.3.6.1.5.5.8.2.2", "IP security IKE intermediate"},
    {"1.3.6.1.5.2.3.5", "KDC Authentication"},
    {"2.5.29.37.0", "Any Purpose"},
    {"1.3.6.1.4.1.311.10.3.1", "Certificate Trust List Signing"},
    {"1.3.6.1.4.1.311.10.3.4", "Encrypting File System"},
    {"1.3.6.1.4.1.311.10.3.4.1", "File Recovery"},
    {"1.3.6.1.4.1.311.10.3.9", "Root List Signer"},
    {"1.3.6.1.4.1.311.10.3.10", "Qualified Subordination"},
    {"1.3.6.1.4.1.311.10.3.11", "Key Recovery"},
    {"1.3.6.1.4.1.311.10.3.12", "Document Signing"},
    {"1.3.6.1.4.1.311.10.3.13", "Lifetime Signing"},
    {"1.3.6.1.4.1.311.10.5.1", "Digital Rights"},
    {"1.3.6.1.4.1.311.10.6.1", "Key Pack Licenses"},
    {"1.3.6.1.4.1.311.10.6.2", "License Server Verification"},
    {"1.3.6.1.4.1.311.20.2.1", "Certificate Request Agent"},
    {"1.3.6.1.4.1.311.20.2.2", "Smart Card Logon"},
    {"1.3.6.1.4.1.311.21.6", "Key Recovery Agent"},
}};

} // namespace

// Scans the table in order and returns a copy of the first exact match, or nullopt when none
// matches. Nothing is normalised, so extra spaces or leading zeros in a component never match.
std::optional<std::string> findOidName(std::string_view oid) {
    for (const auto& [id, name] : kUsageNames)
        if (id == oid)
            return std::string(name);
    return std::nullopt;
}

} // namespace kvx::certstore
