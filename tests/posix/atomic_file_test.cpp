// SPDX-License-Identifier: Apache-2.0
// Files written whole in the directory they lie in, also when the path is tampered with.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kvx/posix/atomic_file.h"
#include "kvx/testsupport/unprivileged_user.h"

namespace {

namespace fs = std::filesystem;
using kvx::posix::Placement;
using kvx::posix::TargetDirectory;
using kvx::posix::TemporaryFile;
using kvx::posix::WriteStep;

// Reads the file's bytes whole; if the file cannot be opened the stream yields nothing and the
// result is an empty string.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted so that two listings of the same directory compare equal whatever order directory
// iteration returns them in.
std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The result of one write as the callers compose it.
struct Outcome {
    bool written = false;
    // Holds the error reported by whichever step stopped the write: the directory's own error, the
    // one TemporaryFile::create filled in, or errno after finish or place.
    int error = 0;
    // Set only when TargetDirectory::open fails; it stays false on every later path.
    bool directoryIsLink = false;
};

// base/home/qm/key.sto is the file written; base/other/key.sto a file elsewhere that an attacker
// would have overwritten.
class AtomicFile : public ::testing::Test {
protected:
    // mkdtemp gives each test its own tree. qm.away is where a swap moves the real directory. base
    // is opened to 0755 because mkdtemp creates it private, and the unprivileged user of the
    // ReadOnly case must be able to reach qm through it.
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "atomic_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base = pattern;
        qm = base / "home" / "qm";
        away = base / "home" / "qm.away";
        other = base / "other";
        fs::create_directories(qm);
        fs::create_directories(other);
        std::ofstream(qm / "key.sto") << "old";
        std::ofstream(other / "key.sto") << "someone else's";
        ::chmod(base.c_str(), 0755);
    }
    // qm goes back to 0755 first, because after the ReadOnly case its entries could not be removed
    // without write permission on it.
    void TearDown() override {
        ::chmod(qm.c_str(), 0755);
        fs::remove_all(base);
    }

    // Runs the steps in the order callers use them: open the directory, create a temporary there,
    // write and finish it, then place it. The first step that fails ends the write and leaves
    // written false.
    Outcome write(const fs::path& path, Placement placement,
                  kvx::posix::WriteStepHook hook = {}) const {
        Outcome outcome;
        const TargetDirectory directory = TargetDirectory::open(path.string(), std::move(hook));
        if (!directory) {
            outcome.error = directory.error();
            outcome.directoryIsLink = directory.directoryIsLink();
            return outcome;
        }
        auto temporary = TemporaryFile::create(directory, 0644, outcome.error);
        if (!temporary)
            return outcome;
        if (!temporary->finish(kNew.data(), kNew.size()) || !temporary->place(placement)) {
            outcome.error = errno;
            return outcome;
        }
        outcome.written = true;
        return outcome;
    }

    // The attacker's move: the directory written to becomes a link to another one.
    void swapDirectoryForLink() const {
        fs::rename(qm, away);
        fs::create_directory_symlink(other, qm);
    }

    // The content every successful write puts in place, checked against the file named by
    // writtenAs.
    static constexpr std::string_view kNew = "new content";
    fs::path base, qm, away, other;
};

struct FaultCase {
    const char* name;
    const char* file;
    Placement placement;
    enum Arrange {
        Nothing,
        TargetIsLink,
        DirectoryIsLink,
        SwapAfterOpen,
        SwapBeforePlace,
        ReadOnly
    };
    Arrange arrange;
    // Zero means the write must succeed. In that case writtenAs gives, relative to base, the path
    // that must then hold kNew as a plain file rather than a link.
    int error;                  // 0: written
    const char* writtenAs = ""; // where the new content is then, below base
    friend std::ostream& operator<<(std::ostream& out, const FaultCase& c) { return out << c.name; }
};

class AtomicFileFaults : public AtomicFile, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileFaults, NeverWritesOutsideTheDirectoryOpened) {
    const FaultCase& c = GetParam();
    // Without arrangement the target lies in qm; the DirectoryIsLink case reroutes it through a
    // linked directory.
    fs::path path = qm / c.file;
    kvx::posix::WriteStepHook hook;
    switch (c.arrange) {
    case FaultCase::TargetIsLink:
        fs::remove(qm / "key.sto");
        fs::create_symlink(other / "key.sto", qm / "key.sto");
        break;
    case FaultCase::DirectoryIsLink:
        fs::create_directory_symlink(other, base / "home" / "link");
        path = base / "home" / "link" / c.file;
        break;
    // Both swap cases move qm aside from inside the hook, at the step named, and put a link to
    // other in its place. The cases expect the content in home/qm.away, so the write must keep
    // using the directory it opened and not look the path up again.
    case FaultCase::SwapAfterOpen:
    case FaultCase::SwapBeforePlace: {
        const WriteStep when = c.arrange == FaultCase::SwapAfterOpen ? WriteStep::DirectoryOpened
                                                                     : WriteStep::TemporaryWritten;
        hook = [this, when](WriteStep step) {
            if (step == when)
                swapDirectoryForLink();
        };
        break;
    }
    // The parent stays traversable while qm itself loses write permission, so creating the
    // temporary must fail with EACCES. Root ignores these bits, so the write runs as an
    // unprivileged user.
    case FaultCase::ReadOnly:
        ::chmod(qm.parent_path().c_str(), 0755);
        ::chmod(qm.c_str(), 0555);
        break;
    case FaultCase::Nothing:
        break;
    }
    // Snapshot of other taken before the write, so that any name created there, including a stray
    // temporary, shows up as a difference.
    const auto namesElsewhere = namesIn(other);

    Outcome outcome;
    if (c.arrange == FaultCase::ReadOnly) {
        const kvx::testsupport::AsUnprivilegedUser nobody;
        outcome = write(path, c.placement, hook);
    } else {
        outcome = write(path, c.placement, hook);
    }

    EXPECT_EQ(outcome.error, c.error) << std::strerror(outcome.error);
    EXPECT_EQ(outcome.written, c.error == 0);
    EXPECT_EQ(outcome.directoryIsLink, c.arrange == FaultCase::DirectoryIsLink);
    EXPECT_EQ(contentOf(other / "key.sto"), "someone else's");
    EXPECT_EQ(namesIn(other), namesElsewhere) << "nothing is made or left in another directory";
    if (c.error == 0) {
        EXPECT_EQ(contentOf(base / c.writtenAs), kNew);
        EXPECT_FALSE(fs::is_symlink(base / c.writtenAs));
    }
    // After a swap the real directory lives at away and qm is a link to other. Whichever holds the
    // real directory may keep only key.sto and new.sto; any other name would be a leftover
    // temporary.
    const fs::path written = fs::exists(away) ? away : qm;
    if (!fs::is_symlink(written)) {
        for (const std::string& name : namesIn(written))
            EXPECT_TRUE(name == "key.sto" || name == "new.sto") << name << " is left behind";
    }
}

// Each case is named after its name field, so a failure reports which arrangement broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileFaults,
    ::testing::Values(FaultCase{"Replaces", "key.sto", Placement::Replace, FaultCase::Nothing, 0,
                                "home/qm/key.sto"},
                      FaultCase{"NewNameIsTaken", "key.sto", Placement::NewName, FaultCase::Nothing,
                                EEXIST},
                      FaultCase{"NewNameTakenByLink", "key.sto", Placement::NewName,
                                FaultCase::TargetIsLink, EEXIST},
                      FaultCase{"LinkIsReplacedNotFollowed", "key.sto", Placement::Replace,
                                FaultCase::TargetIsLink, 0, "home/qm/key.sto"},
                      FaultCase{"DirectoryIsLink", "key.sto", Placement::Replace,
                                FaultCase::DirectoryIsLink, ENOTDIR},
                      FaultCase{"DirectorySwappedAfterOpen", "key.sto", Placement::Replace,
                                FaultCase::SwapAfterOpen, 0, "home/qm.away/key.sto"},
                      FaultCase{"DirectorySwappedBeforeReplace", "key.sto", Placement::Replace,
                                FaultCase::SwapBeforePlace, 0, "home/qm.away/key.sto"},
                      FaultCase{"DirectorySwappedBeforeNewName", "new.sto", Placement::NewName,
                                FaultCase::SwapBeforePlace, 0, "home/qm.away/new.sto"},
                      FaultCase{"DirectoryNotWritable", "key.sto", Placement::Replace,
                                FaultCase::ReadOnly, EACCES}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AtomicFile, ReplacementKeepsOwnerGroupAndMode) {
    const fs::path file = qm / "key.sto";
    // Giving a file to another owner needs root, so only then does the owner change; an
    // unprivileged run still checks that group and mode are carried over.
    const bool root = ::geteuid() == 0;
    // As root the owner is someone else's, whom only root may give a file.
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    struct stat old {};
    ASSERT_EQ(::stat(file.c_str(), &old), 0);

    const TargetDirectory directory = TargetDirectory::open(file.string());
    ASSERT_TRUE(directory);
    int error = 0;
    // The temporary starts at 0600, so finding 0640 afterwards shows takeOwnerAndMode copied the
    // old mode rather than the creation mode surviving.
    auto temporary = TemporaryFile::create(directory, 0600, error);
    ASSERT_TRUE(temporary) << std::strerror(error);
    ASSERT_TRUE(kvx::posix::takeOwnerAndMode(temporary->fd(), old));
    ASSERT_TRUE(temporary->finish(kNew.data(), kNew.size()));
    ASSERT_TRUE(temporary->place(Placement::Replace));

    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    // A different inode proves the name now points at a new file instead of the old one being
    // rewritten in place.
    EXPECT_NE(now.st_ino, old.st_ino) << "a new file took the name";
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(contentOf(file), kNew);
}

// Working from inside qm lets the relative paths resolve. The cases cover redundant slashes and
// dot components, a trailing slash (EISDIR, empty name), an empty path (ENOENT) and a missing
// parent directory, which fails with ENOENT yet still names key.sto.
TEST_F(AtomicFile, TheTargetsNameIsTheLastComponentOfAnyPath) {
    ::chdir(qm.c_str());
    struct Case {
        std::string path;
        std::string name;
        int error;
    };
    const Case cases[] = {
        {"key.sto", "key.sto", 0},
        {"./key.sto", "key.sto", 0},
        {qm.string() + "//key.sto", "key.sto", 0},
        {base.string() + "//home//qm//key.sto", "key.sto", 0},
        {"../qm/key.sto", "key.sto", 0},
        {qm.string() + "/", "", EISDIR},
        {"", "", ENOENT},
        {base.string() + "/none/key.sto", "key.sto", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TargetDirectory directory = TargetDirectory::open(c.path);
        EXPECT_EQ(directory.error(), c.error);
        EXPECT_EQ(directory.name(), c.name);
        struct stat status {};
        // The file is looked up by name relative to the opened directory only where opening
        // succeeded.
        if (c.error == 0) {
            EXPECT_TRUE(directory.status(directory.name(), status)) << "the file is found";
        }
    }
    ::chdir("/");
}

} // namespace
