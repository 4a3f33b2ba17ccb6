// SPDX-License-Identifier: Apache-2.0
#include "kvx/registry/registry.h"
#include "kvx/testsupport/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <sys/stat.h>

namespace {

using kvx::registry::parseRegistry;

// Checks the registry-file reader. parseRegistry turns the text of an exported registry file into
// an object that readString(key path, value name) and subkeys(path) query; loadRegistryFile reads
// one from disk and registryFilePath picks which file. Two parameter tables drive value reading:
// one for text values, and one for number and binary values written over an earlier string. The
// other tests cover key enumeration and removal, a UTF-16LE file, file loading, the environment
// override and a folder of regression inputs. kV5 is the version 5 header and its blank line, in
// CRLF form.
constexpr const char* kV5 = "Windows Registry Editor Version 5.00\r\n\r\n";
// The key path as readString and subkeys take it: backslash-separated, with no hive prefix,
// matched without regard to case.
constexpr const char* kKey = "Software\\Vantrel\\Norvale\\CurrentVersion";
// The header line for kKey under HKEY_LOCAL_MACHINE, the only hive the cases expect to be read; v5
// puts it before every body, so the body's values land under kKey.
constexpr const char* kKeyLine =
    "[HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale\\CurrentVersion]\r\n";

// One row of the text table; expected is nullopt where readString must find no text, whether the
// value is absent, removed, non-text or dropped as malformed.
struct StringCase {
    const char* name;
    std::string content;
    const char* valueName;
    std::optional<std::string> expected;
};

// Example: v5("\"A\"=\"x\"\n") gives the header, the blank line, the key line and the value line,
// mixing CRLF and LF endings, which the reader takes alike.
std::string v5(const std::string& body) {
    return std::string(kV5) + kKeyLine + body;
}

// gtest calls this to print a parameter in failure output; printing only the name keeps raw
// content out of the messages.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistryStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(RegistryStringTest, ReadsValue) {
    const StringCase& c = GetParam();
    // Every case dereferences the result, even for input with no header, so parseRegistry is
    // expected to return an object each time, empty where nothing could be read.
    const auto registry = parseRegistry(c.content);
    EXPECT_EQ(registry->readString(kKey, c.valueName), c.expected);
}

// In hex(2) the bytes pair into little-endian UTF-16 units, so 2f,00,64,00,61,00,74,00,61,00 reads
// as /data and the 00,00 unit ends the text; a backslash at a line's end carries the list onto the
// next line. In ExpandStringEndsAtZero the text stops at the first zero unit and 42,00 is never
// read, an odd final byte is left out, and under a REGEDIT4 header each byte is one character. A
// malformed line drops only its own value, and later lines still parse.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegistryStringTest,
    testing::Values(
        StringCase{"Plain", v5("\"WorkPath\"=\"/var/tessel\"\r\n"), "WorkPath", "/var/tessel"},
        StringCase{"Regedit4Header",
                   std::string("REGEDIT4\n\n") + kKeyLine + "\"WorkPath\"=\"/w\"\n", "WorkPath",
                   "/w"},
        StringCase{"Utf8Bom", "\xEF\xBB\xBF" + v5("\"WorkPath\"=\"/w\"\n"), "WorkPath", "/w"},
        StringCase{"Escapes", v5(R"("P"="C:\\data\\\"q\"")"), "P", R"(C:\data\"q")"},
        StringCase{"OtherBackslashKept", v5(R"("P"="C:\data")"), "P", R"(C:\data)"},
        StringCase{"EscapedQuoteInName", v5(R"("a\"b"="x")"), "a\"b", "x"},
        StringCase{"DefaultValue", v5("@=\"default\"\n"), "", "default"},
        StringCase{"CaseInsensitiveValueName", v5("\"WorkPath\"=\"/w\"\n"), "WORKPATH", "/w"},
        StringCase{"LaterDefinitionWins", v5("\"A\"=\"1\"\n\"a\"=\"2\"\n"), "A", "2"},
        StringCase{"ExpandStringWithContinuation",
                   v5("\"P\"=hex(2):2f,00,64,00,\\\r\n  61,00,74,00,61,00,00,00\r\n"), "P",
                   "/data"},
        StringCase{"ExpandStringEndsAtZero", v5("\"P\"=hex(2):41,00,00,00,42,00\n"), "P", "A"},
        StringCase{"ExpandStringUtf16", v5("\"P\"=hex(2):fc,00,3d,d8,00,de,00,00\n"), "P",
                   "\xC3\xBC\xF0\x9F\x98\x80"},
        StringCase{"ExpandStringUnpairedSurrogate", v5("\"P\"=hex(2):00,d8,41,00\n"), "P",
                   "\xEF\xBF\xBD"
                   "A"},
        StringCase{"ExpandStringOddByteLeftOut", v5("\"P\"=hex(2):41,00,42\n"), "P", "A"},
        StringCase{"EmptyExpandString", v5("\"P\"=hex(2):\n"), "P", ""},
        StringCase{"Regedit4ExpandStringIs8Bit",
                   std::string("REGEDIT4\n") + kKeyLine + "\"P\"=hex(2):5a,fc,00\n", "P",
                   "Z\xC3\xBC"},
        StringCase{"CommentsIgnored", v5("; a comment\n\"A\"=\"x\" ; trailing\n"), "A", "x"},
        StringCase{"ValueRemoved", v5("\"A\"=\"x\"\n\"A\"=-\n"), "A", std::nullopt},
        StringCase{"DwordIsNotText", v5("\"A\"=dword:00000001\n"), "A", std::nullopt},
        StringCase{"BinaryIsNotText", v5("\"A\"=hex:41,00\n"), "A", std::nullopt},
        StringCase{"MalformedLineSkipped", v5("\"A\"=\"unterminated\n\"B\"=\"fine\"\n"), "B",
                   "fine"},
        StringCase{"UnterminatedValueDropped", v5("\"A\"=\"unterminated\n"), "A", std::nullopt},
        StringCase{"GarbageAfterValueDropped", v5("\"A\"=\"x\" junk\n"), "A", std::nullopt},
        StringCase{"BadHexByteDropped", v5("\"A\"=hex(2):4g,00\n"), "A", std::nullopt},
        StringCase{"ValuesAfterMalformedKeyLineBelongNowhere",
                   v5("[HKEY_LOCAL_MACHINE\\Software\\Broken\n\"A\"=\"x\"\n"), "A", std::nullopt},
        StringCase{"OtherHiveIgnored",
                   std::string(kV5) +
                       "[HKEY_CURRENT_USER\\Software\\Vantrel\\Norvale\\CurrentVersion]\n"
                       "\"A\"=\"x\"\n",
                   "A", std::nullopt},
        StringCase{"NoHeaderNothingRead", std::string(kKeyLine) + "\"A\"=\"x\"\n", "A",
                   std::nullopt},
        StringCase{"KeyRemovedWithItsValues",
                   v5("\"A\"=\"x\"\n[-HKEY_LOCAL_MACHINE\\Software\\Vantrel]\n"), "A",
                   std::nullopt},
        StringCase{"KeyRecreatedEmptyAfterRemoval",
                   v5("\"A\"=\"x\"\n[-HKEY_LOCAL_MACHINE\\Software\\Vantrel\\Norvale]\n") +
                       kKeyLine + "\"B\"=\"y\"\n",
                   "A", std::nullopt}),
    [](const testing::TestParamInfo<StringCase>& testCase) {
        // gtest needs each generated name to be a unique identifier of letters, digits and
        // underscores, which every name in the table is.
        return std::string(testCase.param.name);
    });

// A number or binary value reads as no text, yet it is a value: a well-formed one replaces the
// string written before it under the same name, while a malformed line is skipped and leaves
// that string in place.
struct NonTextCase {
    // Used only to name and print the case.
    const char* name;
    // A value line for "N" with no line ending: it is the file's last line, so the reader must
    // accept a final line without a terminator.
    const char* line;
    // True when the line is a well-formed value and must hide the earlier string; false when it is
    // malformed and must be skipped.
    bool replacesEarlierString;
};

// Names the case in failure output, as the StringCase printer does.
void PrintTo(const NonTextCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistryNonTextTest : public testing::TestWithParam<NonTextCase> {};

TEST_P(RegistryNonTextTest, WellFormedValueReplacesEarlierStringMalformedLineIsSkipped) {
    // The string comes first, so a skipped line leaves "earlier" readable and a taken one leaves
    // no text.
    const auto registry = parseRegistry(v5(std::string("\"N\"=\"earlier\"\n") + GetParam().line));
    EXPECT_EQ(registry->readString(kKey, "N"), GetParam().replacesEarlierString
                                                   ? std::nullopt
                                                   : std::optional<std::string>("earlier"));
}

// The rows marked true show what counts as well formed: one to eight hex digits after dword:, in
// either case, with a trailing comment allowed, and hex or hex(n) lists. Nine digits, a non-hex
// digit, no digits, a non-hex type or an unknown kind make the line malformed.
INSTANTIATE_TEST_SUITE_P(
    Values, RegistryNonTextTest,
    testing::Values(NonTextCase{"DwordEightDigits", "\"N\"=dword:0000002a", true},
                    NonTextCase{"DwordMax", "\"N\"=dword:FFFFFFFF", true},
                    NonTextCase{"DwordShort", "\"N\"=dword:7 ; comment", true},
                    NonTextCase{"HexDword", "\"N\"=hex(4):2a,01,00,00", true},
                    NonTextCase{"Binary", "\"N\"=hex:41,00", true},
                    NonTextCase{"DwordTooLong", "\"N\"=dword:123456789", false},
                    NonTextCase{"DwordNotHex", "\"N\"=dword:12z4", false},
                    NonTextCase{"DwordEmpty", "\"N\"=dword:", false},
                    NonTextCase{"HexTypeNotHex", "\"N\"=hex(z):41", false},
                    NonTextCase{"UnknownKind", "\"N\"=qword:1", false}),
    [](const testing::TestParamInfo<NonTextCase>& testCase) {
        return std::string(testCase.param.name);
    });

// The lower-case header in the last line names the same keys as the others, so it adds Deep below
// the existing beta key rather than creating a second key.
TEST(RegistryKeys, SubkeysEnumerateCaseInsensitivelyInUpperCaseOrder) {
    const auto registry = parseRegistry(std::string(kV5) + "[HKEY_LOCAL_MACHINE\\Q\\beta]\n"
                                                           "[HKEY_LOCAL_MACHINE\\Q\\_under]\n"
                                                           "[HKEY_LOCAL_MACHINE\\Q\\Gamma]\n"
                                                           "[HKEY_LOCAL_MACHINE\\Q\\Alpha]\n"
                                                           "[hkey_local_machine\\q\\BETA\\Deep]\n");
    // '_' sorts after the letters, as names are compared in upper case; the first spelling of
    // a key name is the one enumerated.
    EXPECT_EQ(registry->subkeys("Q"),
              (std::vector<std::string>{"Alpha", "beta", "Gamma", "_under"}));
    // Path lookup ignores case too: q\Beta finds the key first written as beta.
    EXPECT_EQ(registry->subkeys("q\\Beta"), std::vector<std::string>{"Deep"});
    // An empty path lists the keys directly below the hive.
    EXPECT_EQ(registry->subkeys(""), std::vector<std::string>{"Q"});
    // A key never written gives an empty list, not an error.
    EXPECT_TRUE(registry->subkeys("Q\\Delta").empty());
}

// Removing q\a, spelled in another case, also removes its subkey Inner and takes A out of the list
// of Q.
TEST(RegistryKeys, RemovedKeyLeavesItsParentsList) {
    const auto registry = parseRegistry(std::string(kV5) + "[HKEY_LOCAL_MACHINE\\Q\\A\\Inner]\n"
                                                           "[HKEY_LOCAL_MACHINE\\Q\\B]\n"
                                                           "[-HKEY_LOCAL_MACHINE\\q\\a]\n");
    EXPECT_EQ(registry->subkeys("Q"), std::vector<std::string>{"B"});
    EXPECT_TRUE(registry->subkeys("Q\\A").empty());
}

// Writes the FF FE byte order mark, then each UTF-16 unit low byte first. A character beyond the
// basic plane is already two units in the u16string, so it comes out as two surrogate units.
// Example: u'A', unit 0x0041, gives 0x41 then 0x00.
std::string toUtf16leWithBom(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(RegistryEncoding, Utf16leFileWithBom) {
    const auto registry =
        parseRegistry(toUtf16leWithBom(u"Windows Registry Editor Version 5.00\r\n\r\n"
                                       u"[HKEY_LOCAL_MACHINE\\Software\\Z\u00fcrich]\r\n"
                                       u"\"Name\"=\"QM\u00e9\U0001F600\"\r\n"));
    // The mark makes the reader treat the file as UTF-16LE, and names and values come back as
    // UTF-8; the query differs from the file only in ASCII letter case.
    EXPECT_EQ(registry->readString("software\\z\u00fcrich" /* UTF-8 */, "name"),
              "QM\xC3\xA9\xF0\x9F\x98\x80");
}

// loadRegistryFile returns an object even when it refuses the file, and it sets problem on every
// call: the starting text must be replaced by an empty string after a good read.
TEST(RegistryFile, LoadsFileAndTreatsMissingOrUnreadableAsEmpty) {
    const kvx::testsupport::TempDir dir;
    const auto file = dir.write("registry.reg", v5("\"WorkPath\"=\"/w\"\n"));
    std::string problem = "not cleared";
    EXPECT_EQ(
        kvx::registry::loadRegistryFile(file.string(), &problem)->readString(kKey, "WorkPath"),
        "/w");
    EXPECT_EQ(problem, "");

    // A registry file that is no regular file of sane size reads as empty, at once and without
    // reading what it offers: a device that never ends once aborted the wizard for want of
    // memory, and a FIFO without writer kept it waiting for ever.
    const auto fifo = dir.path() / "fifo.reg";
    // With no writer, opening this FIFO for reading would block, so the loader has to turn it away
    // without reading it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto large = dir.write("large.reg", v5("\"WorkPath\"=\"/w\"\n"));
    // One byte over the limit is enough for a refusal; resize_file pads the file with zero bytes.
    std::filesystem::resize_file(large, kvx::registry::kMaxRegistryFileSize + 1);
    // A missing file or directory gives an empty problem, so it is not reported. Every other
    // refusal reports the path followed by the reason.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir.path() / "missing.reg", ""},     {dir.path() / "missing-dir/registry.reg", ""},
        {dir.path(), ": not a regular file"}, {"/dev/zero", ": not a regular file"},
        {fifo, ": not a regular file"},       {large, ": larger than 64 MB"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path.string());
        const auto registry = kvx::registry::loadRegistryFile(path.string(), &problem);
        // An empty top-level list means nothing was taken from the file.
        EXPECT_TRUE(registry->subkeys("").empty());
        EXPECT_EQ(problem, why.empty() ? "" : path.string() + why);
    }
}

// A non-empty KVX_REGISTRY wins, and an empty one counts as unset. setenv changes the whole
// process, so the variable is removed at the end to leave later tests on the fixed path.
TEST(RegistryFile, PathFromEnvironmentElseSystemPath) {
    ::setenv("KVX_REGISTRY", "/tmp/x.reg", 1);
    EXPECT_EQ(kvx::registry::registryFilePath(), "/tmp/x.reg");
    ::setenv("KVX_REGISTRY", "", 1);
    EXPECT_EQ(kvx::registry::registryFilePath(), "/etc/corvane-tessel/registry.reg");
    ::unsetenv("KVX_REGISTRY");
    EXPECT_EQ(kvx::registry::registryFilePath(), "/etc/corvane-tessel/registry.reg");
}

// Inputs that once broke the reader or stress it (deep paths, cut-off hex lists); each must
// parse without fault, which the sanitizer build checks.
TEST(RegistryRegressions, FormerCrashInputsParse) {
    // The folder comes from a build definition.
    const std::filesystem::path dir = KVX_REGISTRY_REGRESSION_DIR;
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        const auto registry = parseRegistry(content);
        // Enumerating the top keys uses the tree that the parse built, not only the parser itself.
        registry->subkeys("");
        ++seen;
    }
    // An empty folder would let the loop pass without checking anything, so at least one input is
    // required.
    EXPECT_GT(seen, 0);
}

} // namespace
