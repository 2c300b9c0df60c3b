/*
 * Two worker threads parse two movie files 200 times each while a third keeps registering and
 * unregistering the subject under kImportSwfSubject. What they share is the manager's singleton,
 * one observer and a few atomics. The parsers are joined first, then the flag drops, then the
 * registrar is joined, so the churn lasts as long as the parsing.
 */
#include "swf/parse/swf_parse.h"
#include "util/progress_subjects.h"

#include "movie_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kvx {

namespace {

using test::Bytes;
using test::MovieFile;
using test::SwfFixtureBuilder;

class CountingObserver : public CObserver {
public:
    // Atomic, because both parser threads may notify at the same moment.
    void Update(int) override { ++updates; }
    std::atomic<long> updates{0};
};

// Parsers on worker threads while another thread registers and drops the
// subject they notify.
TEST(ParseThreads, ParsersAndSubjectRegistrarRunSideBySide)
{
    SwfFixtureBuilder shapes;
    for (int i = 0; i < 40; ++i) shapes.Tag(2, Bytes().U16(uint16_t(i + 1)).Fill(30));
    shapes.ShowFrame().End();
    SwfFixtureBuilder sprites;
    SwfFixtureBuilder inner;
    inner.Tag(77).ShowFrame().ShowFrame().End();
    for (int i = 0; i < 20; ++i) sprites.Tag(39, test::SpriteBody(uint16_t(i + 1), 2, inner.Records()));
    sprites.ShowFrame().End();
    const MovieFile first(shapes.Cws());
    const MovieFile second(sprites.Fws());

    CountingObserver observer;
    std::atomic<bool> parsing{true};
    std::atomic<int> failures{0};
    auto parseMany = [&](const std::string& path) {
        for (int i = 0; i < 200; ++i) {
            CMySWFParse parse;
            if (!parse.ParseFile(path, false)) ++failures;
        }
    };
    std::thread registrar([&] {
        while (parsing.load()) {
            auto subject = std::make_shared<CSubject>();
            subject->Attach(&observer);
            CSubjectManager::GetInstance().Register(kImportSwfSubject, subject);
            CSubjectManager::GetInstance().Unregister(kImportSwfSubject);
        }
    });
    std::thread a(parseMany, first.path());
    std::thread b(parseMany, second.path());
    a.join();
    b.join();
    // The registrar's loop ends on this flag alone, so joining it first would hang.
    parsing = false;
    registrar.join();
    EXPECT_EQ(failures.load(), 0);
    // Each pass of the loop ends by unregistering, so no subject remains.
    EXPECT_EQ(CSubjectManager::GetInstance().Find(kImportSwfSubject), nullptr);
}

} // namespace

} // namespace kvx
