/*
 * Reads a codec test's fixture file from its folder under the repository's fixtures.
 */
#include "codec_test_util.h"

#include "support/fixtures.h"

namespace kvx {

namespace test {

ByteVector CodecFixture(const std::string& folder, const std::string& name)
{
    return ReadBytes(RepoFixturesDir() / folder / name);
}

} // namespace test

} // namespace kvx
