// SPDX-License-Identifier: Apache-2.0
#include "kvx/registry/registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvx::registry {

namespace {

constexpr std::string_view kHeaderV5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeaderV4 = "REGEDIT4";
constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";

enum class ValueKind { Text, Dword, Other };

struct Value {
    ValueKind kind = ValueKind::Other;
    std::string text;
    std::uint32_t dword = 0;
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

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// UTF-16LE bytes to UTF-8. With stopAtNul the text ends at the first zero code unit, as a
/// string value read from the registry does. Unpaired surrogates become U+FFFD.
std::string utf16leToUtf8(std::string_view bytes, bool stopAtNul) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (unit == 0 && stopAtNul)
            break;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit);
    }
    return out;
}

/// 8-bit text up to its first zero byte; the old file format stores strings one byte per
/// character, read here as Latin-1.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\0')
            break;
        appendUtf8(out, static_cast<unsigned char>(c));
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

    bool keyExists(std::string_view keyPath) const override { return findKey(keyPath) != nullptr; }

    std::optional<std::string> readString(std::string_view keyPath,
                                          std::string_view valueName) const override {
        const Value* value = findValue(keyPath, valueName);
        if (value == nullptr || value->kind != ValueKind::Text)
            return std::nullopt;
        return value->text;
    }

    std::optional<std::uint32_t> readDword(std::string_view keyPath,
                                           std::string_view valueName) const override {
        const Value* value = findValue(keyPath, valueName);
        if (value == nullptr || value->kind != ValueKind::Dword)
            return std::nullopt;
        return value->dword;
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

    Value value;
    if (!data.empty() && data.front() == '"') {
        std::size_t end = 0;
        std::optional<std::string> text = readQuoted(data, end);
        if (!text || !onlyTrailer(data.substr(end)))
            return;
        value.kind = ValueKind::Text;
        value.text = std::move(*text);
    } else if (startsWithNoCase(data, "dword:")) {
        std::string_view digits = data.substr(6);
        const std::size_t semicolon = digits.find(';');
        digits = trim(digits.substr(0, semicolon));
        if (digits.empty() || digits.size() > 8)
            return;
        std::uint32_t n = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return;
            n = n * 16 + static_cast<std::uint32_t>(d);
        }
        value.kind = ValueKind::Dword;
        value.dword = n;
    } else if (startsWithNoCase(data, "hex")) {
        std::string_view rest = data.substr(3);
        unsigned type = 3; // plain "hex:" is binary
        if (!rest.empty() && rest.front() == '(') {
            const std::size_t close = rest.find(')');
            if (close == std::string_view::npos || close < 2 || close > 9)
                return;
            type = 0;
            for (char c : rest.substr(1, close - 1)) {
                const int d = hexDigit(c);
                if (d < 0)
                    return;
                type = type * 16 + static_cast<unsigned>(d);
            }
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':')
            return;
        std::optional<std::string> bytes = parseHexBytes(rest.substr(1));
        if (!bytes)
            return;
        if (type == 1 || type == 2) {
            value.kind = ValueKind::Text;
            value.text = unicodeFile_ ? utf16leToUtf8(*bytes, true) : latin1ToUtf8(*bytes);
        } else if (type == 4 && bytes->size() == 4) {
            value.kind = ValueKind::Dword;
            for (int i = 3; i >= 0; --i)
                value.dword = (value.dword << 8) | static_cast<unsigned char>((*bytes)[i]);
        } else {
            value.kind = ValueKind::Other;
        }
    } else {
        return;
    }
    key.values[foldedValueName] = std::move(value);
}

constexpr const char* kSystemRegistryPath = "/etc/corvane-tessel/registry.reg";

/// Closes a file descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        return error == ENOENT || error == ENOTDIR ? std::string() : systemError(path, error);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return systemError(path, errno);
    if (!S_ISREG(status.st_mode))
        return path + ": not a regular file";
    const std::string tooLarge =
        path + ": larger than " + std::to_string(kMaxRegistryFileSize / (1024 * 1024)) + " MB";
    if (status.st_size > kMaxRegistryFileSize)
        return tooLarge;

    // The size may change while the file is read; never read past the limit whatever it says.
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (true) {
        if (got == bytes.size()) {
            if (bytes.size() > static_cast<std::size_t>(kMaxRegistryFileSize))
                return tooLarge;
            bytes.resize(std::min<std::size_t>(bytes.size() + 64 * 1024,
                                               static_cast<std::size_t>(kMaxRegistryFileSize) + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return systemError(path, errno);
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    content = std::move(bytes);
    return {};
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
