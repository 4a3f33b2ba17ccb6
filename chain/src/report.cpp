// SPDX-License-Identifier: Apache-2.0
// The certificate detail report on standard output and the certificate dump in the trace.
#include <ctime>
#include <langinfo.h>

#include "kvx/certstore/oid_names.h"
#include "kvx/chain/checker.h"
#include "kvx/text/hex.h"

namespace kvx::chain {

using certstore::Certificate;
using certstore::NameKind;

namespace {

// The locale's short date format with the year written in full: several locales (C, en_GB, ...)
// write two digits, and a certificate valid until 2115 must not read as valid until 2015.
std::string fullYearDateFormat() {
    // nl_langinfo reads the current LC_TIME locale; its result is copied into the string at once,
    // since a later call may overwrite it.
    std::string format = ::nl_langinfo(D_FMT);
    // Each '%' is examined together with the character after it, so the bound i + 1 < size leaves
    // a trailing lone '%' alone. Example: "%d/%m/%y" becomes "%d/%m/%Y".
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (format[i + 1] == 'y')
            format[i + 1] = 'Y';
        ++i; // past the conversion, so "%%y" stays as it is
    }
    // An empty locale format falls back to the locale's own date conversion, %x.
    return format.empty() ? "%x" : format;
}

} // namespace

// Writes the serial most significant byte first, with a space after every second byte. Example:
// the little-endian bytes 01 02 03 are written as 03, 02, a space, then 01.
std::string formatSerialText(std::span<const std::uint8_t> littleEndianBytes) {
    std::string text;
    // Two digits a byte plus one space per two bytes is 2.5 characters a byte: 3 bytes give 7,
    // plus 2 spare, so 9 are reserved.
    text.reserve(littleEndianBytes.size() * 5 / 2 + 2);
    std::size_t appended = 0;
    for (auto it = littleEndianBytes.rbegin(); it != littleEndianBytes.rend(); ++it) {
        text::appendHexByte(text, *it);
        if (++appended % 2 == 0) {
            text += ' ';
        }
    }
    // An even byte count leaves a trailing space, which is dropped here; an empty serial stays an
    // empty string.
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Unlike the serial, the bytes keep their order, and a space follows each odd index: bytes 0 to 3
// make two groups of four digits.
std::string formatThumbprintText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text::appendHexByte(text, bytes[i]);
        if (i % 2 == 1) {
            text += ' ';
        }
    }
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Only the fields the date conversions need are filled; tm_yday and tm_isdst stay zero. Year and
// month move to the std::tm bases: 2115-03-09 gives tm_year 215 and tm_mon 2.
std::string formatShortDate(const certstore::UtcTime& time) {
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_wday = time.dayOfWeek;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    char buffer[64];
    // strftime returns 0 when the result with its terminator does not fit the 64 bytes, and the
    // date is then an empty string, which ReportCertificate traces as irc=0.
    const std::size_t size =
        std::strftime(buffer, sizeof buffer, fullYearDateFormat().c_str(), &fields);
    return std::string(buffer, size);
}

// Names are rendered in the console's code set from the options for text shown to the user; the
// chain analysis compares names in UTF-8 instead.
std::string Checker::showName(const Certificate& cert, NameKind kind) {
    return certstore::displayName(cert, kind, m_options.codeSet);
}

std::string FormatSerialNumber(Trace& trace, const Certificate& cert) {
    std::string text = formatSerialText(cert.serialNumberLittleEndian());
    trace.data(TraceFunction::FormatSerialNumber, "Serial Number:         '%s'", text.c_str());
    return text;
}

std::string FormatThumbprint(Trace& trace, const Certificate& cert) {
    const std::vector<std::uint8_t> hash = cert.thumbprint();
    trace.data(TraceFunction::FormatThumbprint, "cbData=%lu",
               static_cast<unsigned long>(hash.size()));
    std::string text = formatThumbprintText(hash);
    trace.data(TraceFunction::FormatThumbprint, "ThumbPrint:            '%s'", text.c_str());
    return text;
}

// Prints the detail block: store file, subject, the issuer only when withIssuer is set, serial,
// validity period, then a blank line. The issuer is rendered even when it is not shown.
void Checker::ReportCertificate(const Certificate& cert, bool withIssuer) {
    m_trace.entry(TraceFunction::ReportCertificate);
    m_trace.data(TraceFunction::ReportCertificate, "Inputs: pCert=%p",
                 static_cast<const void*>(&cert));
    m_trace.data(TraceFunction::ReportCertificate, "Globals: g_szFileName='%s'",
                 m_szFileName.c_str());
    const std::string issuer = showName(cert, NameKind::Issuer);
    const std::string subject = showName(cert, NameKind::Subject);
    const std::string serial = FormatSerialNumber(m_trace, cert);

    const char* store[] = {m_szFileName.c_str()};
    ShowMessage(MSG_DETAIL_STORE, store);
    const char* subjectInsert[] = {subject.c_str()};
    ShowMessage(MSG_DETAIL_SUBJECT, subjectInsert);
    if (withIssuer) {
        const char* issuerInsert[] = {issuer.c_str()};
        ShowMessage(MSG_DETAIL_ISSUER, issuerInsert);
    }
    const char* serialInsert[] = {serial.c_str()};
    ShowMessage(MSG_DETAIL_SERIAL_NUMBER, serialInsert);

    // A formatter set in the options replaces formatShortDate, so the dates need not depend on the
    // locale. Example: a ten-character date is traced as irc=11.
    const auto& format = m_options.formatDate ? m_options.formatDate : formatShortDate;
    const std::string from = format(cert.notBefore());
    const std::string to = format(cert.notAfter());
    // The formatter's result as the platform gives it: characters written with the terminator.
    m_trace.data(TraceFunction::ReportCertificate, "GetDateFormat For NotBefore Completed: irc=%d",
                 from.empty() ? 0 : static_cast<int>(from.size() + 1));
    m_trace.data(TraceFunction::ReportCertificate, "GetDateFormat For NotAfter  Completed: irc=%d",
                 to.empty() ? 0 : static_cast<int>(to.size() + 1));
    const char* dates[] = {from.c_str(), to.c_str()};
    ShowMessage(MSG_DETAIL_VALIDITY, dates);
    blankLine();
    m_trace.exit(TraceFunction::ReportCertificate, 0);
}

// Every name is rendered in UTF-8 rather than the console code set, so the trace keeps characters
// the console could not show.
void DumpCertificate(Trace& trace, const Certificate& cert, const std::string& text) {
    // Everything the dump produces is trace data.
    if (!trace.active()) {
        // Returning before entry keeps an inactive trace from rendering any name or computing the
        // thumbprint.
        return;
    }
    trace.entry(TraceFunction::DumpCertificate);
    const text::CodeSet utf8("UTF-8");
    trace.data(TraceFunction::DumpCertificate, "Inputs: pCert=%p, pszText='%s'",
               static_cast<const void*>(&cert), text.c_str());
    trace.data(TraceFunction::DumpCertificate, " ");
    trace.data(TraceFunction::DumpCertificate, "'%s'", text.c_str());
    trace.data(TraceFunction::DumpCertificate, "Version:               %lu",
               static_cast<unsigned long>(cert.version()));
    FormatSerialNumber(trace, cert);
    trace.data(TraceFunction::DumpCertificate, "Signature Algorithm:   '%s'",
               cert.signatureAlgorithmOid().c_str());
    trace.data(TraceFunction::DumpCertificate, "Issuer:                '%s'",
               certstore::nameString(cert, NameKind::Issuer, utf8).c_str());
    // Each bound is traced field by field, followed by the parts from lowDateTime and highDateTime
    // in hex.
    const auto traceTime = [&trace](const char* prefix, const certstore::UtcTime& t) {
        trace.data(TraceFunction::DumpCertificate,
                   "%swYear=%d, wMonth=%d, wDayOfWeek=%d, wDay=%d, wHour=%d, wMinute=%d, "
                   "wSecond=%d, wMilliseconds=%d, dwLowDateTime=%lx, dwHighDateTime=%lx",
                   prefix, t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second,
                   t.milliseconds, static_cast<unsigned long>(t.lowDateTime()),
                   static_cast<unsigned long>(t.highDateTime()));
    };
    traceTime("NotBefore:             ", cert.notBefore());
    traceTime("NotAfter:              ", cert.notAfter());
    trace.data(TraceFunction::DumpCertificate, "Subject:               '%s'",
               certstore::nameString(cert, NameKind::Subject, utf8).c_str());

    // Usage names come from the built-in table; this platform has no identifier configuration
    // to register them in.
    const certstore::EnhancedKeyUsage usage = cert.enhancedKeyUsage();
    // notFound means no usage restriction and prints <All>; an extension present with no
    // identifiers prints no usage line at all.
    if (usage.notFound) {
        trace.data(TraceFunction::DumpCertificate, "Usage:                 '<All>'");
    } else {
        for (const std::string& oid : usage.oids) {
            // An identifier missing from the built-in table is shown as the identifier string
            // itself.
            const std::string shown = certstore::findOidName(oid).value_or(oid);
            trace.data(TraceFunction::DumpCertificate, "Usage Name:            '%s'",
                       shown.c_str());
        }
    }
    FormatThumbprint(trace, cert);
    trace.data(TraceFunction::DumpCertificate, "Issuer Friendly Name:  '%s'",
               certstore::friendlyDisplayName(cert, NameKind::Issuer, utf8).c_str());
    trace.data(TraceFunction::DumpCertificate, "Subject Friendly Name: '%s'",
               certstore::friendlyDisplayName(cert, NameKind::Subject, utf8).c_str());
    trace.exit(TraceFunction::DumpCertificate, 0);
}

} // namespace kvx::chain
