// SPDX-License-Identifier: Apache-2.0
#include "kvx/engine/checker_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

namespace kvx::engine {
namespace {

// ---- StripExtension --------------------------------------------------------------------------

struct StripCase {
    const char* name;
    QString path;
    QString expected;
};

class StripExtensionTest : public testing::TestWithParam<StripCase> {};

TEST_P(StripExtensionTest, CutsOnlyAStoExtension) {
    EXPECT_EQ(StripExtension(GetParam().path, QString::fromUtf16(kStoreExtension)),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StripExtensionTest,
    testing::Values(StripCase{"LowerCase", "/srv/ssl/key.sto", "/srv/ssl/key"},
                    StripCase{"UpperCase", "/srv/ssl/key.STO", "/srv/ssl/key"},
                    StripCase{"MixedCase", "/srv/ssl/key.sTo", "/srv/ssl/key"},
                    StripCase{"TrailingBlankTrimmedFirst", "/srv/ssl/key.sto \t", "/srv/ssl/key"},
                    StripCase{"NoExtension", "/srv/ssl/key", "/srv/ssl/key"},
                    StripCase{"OtherExtensionTrimmed", "/srv/ssl/key.kdb  ", "/srv/ssl/key.kdb"},
                    StripCase{"LongerExtension", "/srv/ssl/key.stox", "/srv/ssl/key.stox"},
                    StripCase{"DotOnlyInDirectory", "/srv/my.dir/store", "/srv/my.dir/store"},
                    StripCase{"OnlyTheLastExtension", "/srv/a.sto.sto", "/srv/a.sto"},
                    StripCase{"ExtensionAlone", ".sto", ""}, StripCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(CheckerCommandLine, QuotesCheckerPathAndStoreArgument) {
    EXPECT_EQ(FormatCheckerCommandLine("/opt/tessel/bin/", "/var/ssl/my key"),
              "\"/opt/tessel/bin/kvxchain\" \"/var/ssl/my key\"");
    EXPECT_EQ(FormatCheckerCommandLine("", "/k"), "\"kvxchain\" \"/k\"");
}

// ---- DecodePipeText --------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    const char* codeSet;
    QString expected;
};

class DecodePipeTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodePipeTextTest, Decodes) {
    EXPECT_EQ(DecodePipeText(GetParam().bytes, GetParam().codeSet), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecodePipeTextTest,
    testing::Values(
        DecodeCase{"CrCrLfLeavesOneSpace", "a\r\r\nb\r\r\n", "UTF-8", "a \r\nb"},
        DecodeCase{"LoneCrBecomesSpace", "50%\r100%\rdone", "UTF-8", "50% 100% done"},
        DecodeCase{"TrailingBlankLinesRemoved", "line\r\n\r\n \t\v\f\n", "UTF-8", "line"},
        DecodeCase{"LeadingBlanksKept", "\r\n  x", "UTF-8", "\r\n  x"},
        DecodeCase{"Utf8", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "UTF-8",
                   QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80")},
        DecodeCase{"Latin1CodeSet", "caf\xe9", "ISO-8859-1", QString::fromUtf8("caf\xc3\xa9")},
        DecodeCase{"UnknownCodeSetReadsUtf8", "\xc3\xa9", "NO-SUCH-SET",
                   QString::fromUtf8("\xc3\xa9")},
        DecodeCase{"Empty", "", "UTF-8", ""}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// ---- RunProcessCaptured against the fake checker ---------------------------------------------

// The wizard decodes in the locale's code set; run these tests as a UTF-8 console would.
class RunProcessCapturedTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        previousLocale = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    }
    static void TearDownTestSuite() { std::setlocale(LC_ALL, previousLocale.c_str()); }

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        for (const char* name : {"KVX_FAKE_STDOUT", "KVX_FAKE_STDERR", "KVX_FAKE_REPEAT",
                                 "KVX_FAKE_ARGS", "KVX_FAKE_EXIT"})
            unsetenv(name);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static inline std::string previousLocale;
    QTemporaryDir dir;
};

// One block of text with characters of one to four bytes in UTF-8, its length prime to the
// fake's chunk sizes so characters straddle every kind of buffer border.
QByteArray MixedUtf8Block(const char* tag) {
    QByteArray block;
    for (int line = 0; line < 997; ++line) {
        block += tag;
        block += QByteArray::number(line);
        block += " ascii \xc3\xa9\xc3\xa8 \xe2\x82\xac\xe6\x97\xa5\xe6\x9c\xac "
                 "\xf0\x9f\x98\x80\xf0\x9f\x94\x92 end\r\n";
    }
    block += "tail";
    return block;
}

TEST_F(RunProcessCapturedTest, ReadsMegabytesOnBothChannelsWholeAndExitStatus) {
    const QByteArray outBlock = MixedUtf8Block("out");
    const QByteArray errBlock = MixedUtf8Block("err");
    const int repeat = 30; // each channel well above 1 MB
    ASSERT_GT(outBlock.size() * repeat, 1024 * 1024);
    setenv("KVX_FAKE_STDOUT", WriteFile("out", outBlock).toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_STDERR", WriteFile("err", errBlock).toLocal8Bit().constData(), 1);
    setenv("KVX_FAKE_REPEAT", std::to_string(repeat).c_str(), 1);
    setenv("KVX_FAKE_EXIT", "7", 1);

    int exitCode = -1;
    QString out, err;
    ASSERT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err), RUNNER_OK);

    EXPECT_EQ(exitCode, 7);
    const QString expectedOut = QString::fromUtf8(outBlock.repeated(repeat));
    const QString expectedErr = QString::fromUtf8(errBlock.repeated(repeat));
    // Compare sizes first: a mismatch in megabytes of text is unreadable in the failure message.
    ASSERT_EQ(out.size(), expectedOut.size());
    ASSERT_EQ(err.size(), expectedErr.size());
    EXPECT_TRUE(out == expectedOut);
    EXPECT_TRUE(err == expectedErr);
    EXPECT_FALSE(out.contains(QChar::ReplacementCharacter));
}

TEST_F(RunProcessCapturedTest, ExitStatusIsTheEightBitStatus) {
    for (const char* status : {"0", "8", "36", "255"}) {
        setenv("KVX_FAKE_EXIT", status, 1);
        int exitCode = -1;
        QString out = "old", err = "old";
        ASSERT_EQ(RunProcessCaptured(KVX_FAKE_CHECKER_PATH, {}, exitCode, out, err), RUNNER_OK);
        EXPECT_EQ(exitCode, std::atoi(status));
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
    }
}

TEST_F(RunProcessCapturedTest, FailuresLeaveOutParametersUnchanged) {
    struct Case {
        const char* name;
        QString program;
        const char* exit;
        int expected;
    };
    const Case cases[] = {
        {"missing program", dir.filePath("no-such-checker"), "0", RUNNER_START_FAILED},
        {"not executable", WriteFile("plain-file", "#!/bin/sh\n"), "0", RUNNER_START_FAILED},
        {"killed by SIGKILL", KVX_FAKE_CHECKER_PATH, "signal:9", RUNNER_NO_EXIT_CODE},
        {"aborted", KVX_FAKE_CHECKER_PATH, "signal:6", RUNNER_NO_EXIT_CODE},
    };
    setenv("KVX_FAKE_STDOUT", WriteFile("out", "printed before dying\n").toLocal8Bit().constData(),
           1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("KVX_FAKE_EXIT", c.exit, 1);
        int exitCode = 42;
        QString out = "previous out", err = "previous err";
        EXPECT_EQ(RunProcessCaptured(c.program, {}, exitCode, out, err), c.expected);
        EXPECT_EQ(exitCode, 42);
        EXPECT_EQ(out, "previous out");
        EXPECT_EQ(err, "previous err");
    }
}

} // namespace
} // namespace kvx::engine
