/*
 * Checks the named registry of progress subjects and the delivery of values from a subject to its
 * observers. Observers are attached as raw pointers, so the recorders are declared before the
 * subject and outlive it. The registry is a process-wide singleton, so its test unregisters the
 * name it used.
 */
#include "util/progress_subjects.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

class Recorder : public CObserver {
public:
    void Update(int value) override { values.push_back(value); }
    std::vector<int> values;
};

TEST(ProgressSubjects, FindGivesNullUntilRegistered_AndTheLatestAfter)
{
    auto& registry = CSubjectManager::GetInstance();
    EXPECT_EQ(registry.Find("TestSubject"), nullptr);
    auto first = std::make_shared<CSubject>();
    auto second = std::make_shared<CSubject>();
    registry.Register("TestSubject", first);
    registry.Register("TestSubject", second);
    EXPECT_EQ(registry.Find("TestSubject"), second);
    EXPECT_EQ(first.use_count(), 1) << "the registry let go of the replaced subject";
    registry.Unregister("TestSubject");
    // Unregistering a name that is already gone must do nothing.
    registry.Unregister("TestSubject");
    EXPECT_EQ(registry.Find("TestSubject"), nullptr);
    EXPECT_EQ(registry.Find(kCreateMovieSubject), nullptr);
}

TEST(ProgressSubjects, NotifyReachesObserversInAttachOrder)
{
    Recorder a;
    Recorder b;
    CSubject subject;
    subject.Attach(&a);
    subject.Attach(&b);
    // Attaching twice means being called twice for one Notify, which gives a the values 7, 7.
    subject.Attach(&a);
    subject.Notify(7);
    EXPECT_EQ(a.values, (std::vector<int>{7, 7}));
    EXPECT_EQ(b.values, (std::vector<int>{7}));
    subject.Detach(&a);
    subject.Notify(8);
    // One Detach removed both entries of a; had one stayed, the size would be 3.
    EXPECT_EQ(a.values.size(), 2u);
    EXPECT_EQ(b.values, (std::vector<int>{7, 8}));
}

TEST(ProgressSubjects, SuspendedSubject_CountsAndCallsNobody)
{
    Recorder recorder;
    CSubject subject;
    subject.Attach(&recorder);
    subject.SetSuspended(true);
    for (int i = 0; i < 3; ++i) subject.Notify(i);
    EXPECT_EQ(subject.GetSuppressedCount(), 3u);
    EXPECT_TRUE(recorder.values.empty());
    subject.SetSuspended(false);
    subject.Notify(5);
    EXPECT_EQ(recorder.values, (std::vector<int>{5}));
}

} // namespace

} // namespace kvx
