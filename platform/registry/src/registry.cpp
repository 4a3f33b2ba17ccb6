// SPDX-License-Identifier: Apache-2.0
#include "kvx/registry/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <span>

#include <fcntl.h>

#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"
#include "kvx/text/utf.h"

namespace kvx::registry {

namespace {

constexpr std::string_view kHeaderV5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeaderV4 = "REGEDIT4";
constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";

/// What is kept of a value: its text, when it is a string. A number or binary data is still
/// a value (it replaces an earlier one of the same name) but reads as no text.
struct Value {
    bool isText = false;
    std::string text;
};

// The platform orders key names by their upper-case form, so '_' sorts after letters.
std::string foldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && foldName(s.substr(0, prefix.size())) == foldName(prefix);
}

/// UTF-16LE bytes to UTF-8. With stopAtZero the text ends at the first zero code unit, as a
/// string value read from the registry does. A byte left over after the last whole unit is no
/// part of the text; unpaired surrogates become U+FFFD.
std::string utf16leToUtf8(std::string_view bytes, bool stopAtZero) {
    const std::span<const std::uint8_t> units(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              bytes.size() & ~std::size_t{1});
    return text::toUtf8(text::decodeUtf16(units, text::ByteOrder::LittleEndian, stopAtZero));
}

/// 8-bit text up to its first zero byte; the old file format stores strings one byte per
/// character, read here as Latin-1.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\0')
            break;
        text::appendUtf8(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::string decodeFileText(std::string_view content) {
    if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0xFF &&
        static_cast<unsigned char>(content[1]) == 0xFE)
        return utf16leToUtf8(content.substr(2), false);
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(content.substr(3));
    return std::string(content);
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Reads a quoted string starting at s[pos] == '"'; on success pos is just past the closing
/// quote. Only \\ and \" are escapes; any other backslash is kept as written.
std::optional<std::string> readQuoted(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || s[pos] != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = pos + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
            out += s[i + 1];
            ++i;
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

/// What may follow a complete value: blanks and a comment.
bool onlyTrailer(std::string_view rest) {
    rest = trim(rest);
    return rest.empty() || rest.front() == ';';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// "12,ab, 0" style byte list; nullopt when any item is not one or two hex digits.
std::optional<std::string> parseHexBytes(std::string_view list) {
    std::string bytes;
    list = trim(list);
    if (!list.empty() && list.front() == ';')
        return bytes;
    if (list.empty())
        return bytes;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        std::string_view item =
            trim(list.substr(start, comma == std::string_view::npos ? list.npos : comma - start));
        if (item.empty() || item.size() > 2)
            return std::nullopt;
        int value = 0;
        for (char c : item) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        bytes += static_cast<char>(value);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
        // A trailing comma, possibly before a comment, ends the list.
        if (onlyTrailer(list.substr(start)))
            break;
    }
    return bytes;
}

struct Subkey {
    std::string name; // as first written
    std::size_t node = 0;
};

struct KeyNode {
    std::map<std::string, Subkey> children; // folded name -> subkey, in enumeration order
    std::map<std::string, Value> values;    // folded value name -> value
};

/// Keys live in one flat vector and refer to their subkeys by index, so that neither a very
/// deep path nor the removal of a large subtree needs recursion or repeats the path per key.
/// Node 0 is HKEY_LOCAL_MACHINE itself; removed nodes are cleared and left unreachable.
class RegFileRegistry final : public Registry {
public:
    RegFileRegistry() : nodes_(1) {}

    std::optional<std::string> readString(std::string_view keyPath,
                                          std::string_view valueName) const override {
        const Value* value = findValue(keyPath, valueName);
        if (value == nullptr || !value->isText)
            return std::nullopt;
        return value->text;
    }

    std::vector<std::string> subkeys(std::string_view keyPath) const override {
        std::vector<std::string> names;
        if (const KeyNode* key = findKey(keyPath)) {
            names.reserve(key->children.size());
            for (const auto& [folded, subkey] : key->children)
                names.push_back(subkey.name);
        }
        return names;
    }

    void parse(std::string_view content);

private:
    /// Splits a path into its non-empty components.
    static std::vector<std::string_view> components(std::string_view path) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('\\', start);
            if (end == std::string_view::npos)
                end = path.size();
            if (end > start)
                parts.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }

    /// Index of the key's node, or nullopt when a component is missing.
    std::optional<std::size_t> findNode(std::string_view keyPath) const {
        std::size_t node = 0;
        for (std::string_view part : components(keyPath)) {
            const auto& children = nodes_[node].children;
            const auto it = children.find(foldName(part));
            if (it == children.end())
                return std::nullopt;
            node = it->second.node;
        }
        return node;
    }

    const KeyNode* findKey(std::string_view keyPath) const {
        const std::optional<std::size_t> node = findNode(keyPath);
        return node ? &nodes_[*node] : nullptr;
    }

    const Value* findValue(std::string_view keyPath, std::string_view valueName) const {
        const KeyNode* key = findKey(keyPath);
        if (key == nullptr)
            return nullptr;
        const auto it = key->values.find(foldName(valueName));
        return it == key->values.end() ? nullptr : &it->second;
    }

    /// Creates the key and every missing ancestor; returns the key's node index.
    std::size_t createKey(std::string_view path) {
        std::size_t node = 0;
        for (std::string_view part : components(path)) {
            const std::string folded = foldName(part);
            const auto it = nodes_[node].children.find(folded);
            if (it != nodes_[node].children.end()) {
                node = it->second.node;
                continue;
            }
            const std::size_t child = nodes_.size();
            nodes_.emplace_back();
            nodes_[node].children.emplace(folded, Subkey{std::string(part), child});
            node = child;
        }
        return node;
    }

    void deleteKey(std::string_view path) {
        const std::vector<std::string_view> parts = components(path);
        if (parts.empty())
            return; // the root itself cannot be removed
        const std::size_t cut = path.rfind(parts.back());
        const std::optional<std::size_t> parent = findNode(path.substr(0, cut));
        if (!parent)
            return;
        auto& siblings = nodes_[*parent].children;
        const auto it = siblings.find(foldName(parts.back()));
        if (it == siblings.end())
            return;
        std::vector<std::size_t> pending{it->second.node};
        siblings.erase(it);
        while (!pending.empty()) {
            KeyNode& node = nodes_[pending.back()];
            pending.pop_back();
            for (const auto& [folded, subkey] : node.children)
                pending.push_back(subkey.node);
            node = KeyNode{};
        }
    }

    void parseKeyLine(std::string_view line);
    void parseValueLine(std::string_view line, const std::vector<std::string_view>& lines,
                        std::size_t& next);
    static std::optional<Value> parseStringData(std::string_view data);
    static std::optional<Value> parseDwordData(std::string_view digits);
    std::optional<Value> parseHexData(std::string_view rest) const;

    std::vector<KeyNode> nodes_;
    // Node of the key the following values belong to; none when they belong to no key of this
    // view (another hive, a removal, or a malformed key line).
    std::optional<std::size_t> currentKey_;
    bool unicodeFile_ = true;
};

void RegFileRegistry::parse(std::string_view content) {
    const std::string text = decodeFileText(content);
    const std::vector<std::string_view> lines = splitLines(text);

    std::size_t next = 0;
    while (next < lines.size() && trim(lines[next]).empty())
        ++next;
    if (next == lines.size())
        return;
    const std::string_view header = trim(lines[next++]);
    if (header == kHeaderV5)
        unicodeFile_ = true;
    else if (header == kHeaderV4)
        unicodeFile_ = false;
    else
        return; // not a registry file: nothing in it is trusted

    while (next < lines.size()) {
        const std::string_view line = trim(lines[next++]);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
            parseKeyLine(line);
        else
            parseValueLine(line, lines, next);
    }
}

void RegFileRegistry::parseKeyLine(std::string_view line) {
    currentKey_.reset();
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || !onlyTrailer(line.substr(close + 1)))
        return;
    std::string_view path = line.substr(1, close - 1);
    const bool remove = !path.empty() && path.front() == '-';
    if (remove)
        path.remove_prefix(1);

    const std::vector<std::string_view> parts = components(path);
    if (parts.empty() || foldName(parts.front()) != kLocalMachine)
        return; // another hive: not part of this view
    const std::size_t hiveEnd = path.find(parts.front()) + parts.front().size();
    const std::string_view below = path.substr(hiveEnd);
    if (remove) {
        deleteKey(below);
        return;
    }
    currentKey_ = createKey(below);
}

void RegFileRegistry::parseValueLine(std::string_view line,
                                     const std::vector<std::string_view>& lines,
                                     std::size_t& next) {
    std::string name;
    std::size_t pos = 0;
    if (line.front() == '@') {
        pos = 1;
    } else {
        std::optional<std::string> quoted = readQuoted(line, pos);
        if (!quoted)
            return;
        name = std::move(*quoted);
    }
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return;
    std::string_view data = trim(line.substr(pos + 1));

    // Hex data may continue over the following lines, each ending in a backslash.
    std::string joined;
    if (startsWithNoCase(data, "hex")) {
        joined = std::string(data);
        while (!joined.empty() && joined.back() == '\\') {
            joined.pop_back();
            if (next >= lines.size())
                break;
            joined += trim(lines[next++]);
        }
        data = joined;
    }

    if (!currentKey_)
        return;
    KeyNode& key = nodes_[*currentKey_];
    const std::string foldedValueName = foldName(name);

    if (data == "-") {
        key.values.erase(foldedValueName);
        return;
    }
    std::optional<Value> value;
    if (!data.empty() && data.front() == '"')
        value = parseStringData(data);
    else if (startsWithNoCase(data, "dword:"))
        value = parseDwordData(data.substr(6));
    else if (startsWithNoCase(data, "hex"))
        value = parseHexData(data.substr(3));
    if (value)
        key.values[foldedValueName] = std::move(*value);
}

/// "text" with nothing but a comment after it.
std::optional<Value> RegFileRegistry::parseStringData(std::string_view data) {
    std::size_t end = 0;
    std::optional<std::string> text = readQuoted(data, end);
    if (!text || !onlyTrailer(data.substr(end)))
        return std::nullopt;
    return Value{true, std::move(*text)};
}

/// One to eight hex digits after "dword:"; a number, so no text.
std::optional<Value> RegFileRegistry::parseDwordData(std::string_view digits) {
    digits = trim(digits.substr(0, digits.find(';')));
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    for (char c : digits) {
        if (hexDigit(c) < 0)
            return std::nullopt;
    }
    return Value{};
}

/// What follows "hex": an optional "(type)" in hex, then ':' and the byte list. Types 1 and 2
/// are strings; every other type is data that reads as no text.
std::optional<Value> RegFileRegistry::parseHexData(std::string_view rest) const {
    unsigned type = 3; // plain "hex:" is binary
    if (!rest.empty() && rest.front() == '(') {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos || close < 2 || close > 9)
            return std::nullopt;
        type = 0;
        for (char c : rest.substr(1, close - 1)) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            type = type * 16 + static_cast<unsigned>(d);
        }
        rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':')
        return std::nullopt;
    const std::optional<std::string> bytes = parseHexBytes(rest.substr(1));
    if (!bytes)
        return std::nullopt;
    if (type != 1 && type != 2)
        return Value{};
    return Value{true, unicodeFile_ ? utf16leToUtf8(*bytes, true) : latin1ToUtf8(*bytes)};
}

constexpr const char* kSystemRegistryPath = "/etc/corvane-tessel/registry.reg";

std::string systemError(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

/// Reads the whole registry file into `content`; returns why it could not ("" when it was read,
/// or when there is no file, which is a machine without the product). Only a regular file is
/// read: the open never blocks (a FIFO would otherwise wait for a writer) and a device such as
/// /dev/zero, which never ends, is refused before any byte is read. A file beyond
/// kMaxRegistryFileSize is no registry this product writes and is treated as malformed.
std::string readRegistryFile(const std::string& path, std::string& content) {
    content.clear();
    const posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? std::string() : systemError(path, error);
    }
    std::string bytes;
    const posix::ReadResult read =
        posix::readRegularFile(fd.get(), bytes, static_cast<std::size_t>(kMaxRegistryFileSize));
    switch (read.status) {
    case posix::ReadStatus::Read:
        content = std::move(bytes);
        return {};
    case posix::ReadStatus::NotRegularFile:
        return path + ": not a regular file";
    case posix::ReadStatus::TooLarge:
        return path + ": larger than " + std::to_string(kMaxRegistryFileSize / (1024 * 1024)) +
               " MB";
    case posix::ReadStatus::SystemError:
        break;
    }
    return systemError(path, read.error);
}

} // namespace

std::unique_ptr<Registry> parseRegistry(std::string_view content) {
    auto registry = std::make_unique<RegFileRegistry>();
    registry->parse(content);
    return registry;
}

std::unique_ptr<Registry> loadRegistryFile(const std::string& path, std::string* problem) {
    std::string content;
    std::string why = readRegistryFile(path, content);
    if (problem != nullptr)
        *problem = std::move(why);
    // Whatever could not be read leaves the registry empty, as a missing file does.
    return parseRegistry(content);
}

std::string registryFilePath() {
    const char* fromEnv = std::getenv("KVX_REGISTRY");
    if (fromEnv != nullptr && *fromEnv != '\0')
        return fromEnv;
    return kSystemRegistryPath;
}

} // namespace kvx::registry
