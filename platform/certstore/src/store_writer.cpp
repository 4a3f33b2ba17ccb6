// SPDX-License-Identifier: Apache-2.0
#include "kvx/certstore/store_writer.h"

#include <algorithm>
#include <iterator>

#include "kvx/certstore/serialized_store.h"
#include "kvx/certstore/store.h"
#include "kvx/text/utf.h"

namespace kvx::certstore {
namespace {

void putLe32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

StoreWriter& StoreWriter::addCertificate(std::span<const std::uint8_t> der, bool personal,
                                         std::optional<std::string> friendlyName) {
    if (personal)
        addElement(CERT_KEY_PROV_INFO_PROP_ID, keyProviderInfo("kvx-key"));
    if (friendlyName)
        addElement(CERT_FRIENDLY_NAME_PROP_ID, utf16leZ(*friendlyName));
    return addElement(CERT_CERT_PROP_ID, der);
}

StoreWriter& StoreWriter::addElement(std::uint32_t id, std::span<const std::uint8_t> data,
                                     std::uint32_t encodingType) {
    putLe32(m_body, id);
    putLe32(m_body, encodingType);
    putLe32(m_body, static_cast<std::uint32_t>(data.size()));
    m_body.insert(m_body.end(), data.begin(), data.end());
    return *this;
}

Bytes StoreWriter::bytes(bool endMarker) const {
    using serialized::kHeader;
    // The end marker is an element header of zeros: the zero-filled tail of `out`.
    Bytes out(sizeof kHeader + m_body.size() + (endMarker ? serialized::kElementHeaderSize : 0), 0);
    std::copy(std::begin(kHeader), std::end(kHeader), out.begin());
    std::copy(m_body.begin(), m_body.end(), out.begin() + sizeof kHeader);
    return out;
}

Bytes utf16leZ(std::string_view utf8) {
    Bytes out;
    for (const char32_t c : text::decodeUtf8(utf8))
        text::appendUtf16(out, c, text::ByteOrder::LittleEndian);
    text::appendUtf16(out, 0, text::ByteOrder::LittleEndian);
    return out;
}

Bytes keyProviderInfo(std::string_view containerName) {
    // Seven 32-bit words (container name offset, provider name offset, provider type, flags,
    // parameter count, parameter offset, key spec), then the two names.
    const Bytes container = utf16leZ(containerName);
    const Bytes provider = utf16leZ("Software Key Provider");
    constexpr std::uint32_t kFixedSize = 7 * 4;
    Bytes out;
    putLe32(out, kFixedSize);
    putLe32(out, kFixedSize + static_cast<std::uint32_t>(container.size()));
    putLe32(out, 1); // provider type
    putLe32(out, 0); // flags
    putLe32(out, 0); // no provider parameters
    putLe32(out, 0);
    putLe32(out, 1); // key exchange key
    out.insert(out.end(), container.begin(), container.end());
    out.insert(out.end(), provider.begin(), provider.end());
    return out;
}

} // namespace kvx::certstore
