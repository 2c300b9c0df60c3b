// Every test of this program runs with HOME and the XDG folders in a scratch
// folder, so the process-wide profile never reaches the real settings.
#include "support/user_folders.h"

#include <gtest/gtest.h>
#include <memory>

namespace kvx {

namespace {

class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override { folders_ = std::make_unique<test::ScopedUserFolders>(); }
    void TearDown() override { folders_.reset(); }

private:
    std::unique_ptr<test::ScopedUserFolders> folders_;
};

[[maybe_unused]] ::testing::Environment* const kIsolated =
    ::testing::AddGlobalTestEnvironment(new IsolatedUserFolders);

} // namespace

} // namespace kvx
