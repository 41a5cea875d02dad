// Reference counts: the first reference is the creator's, the object goes with
// the release that drops the last one, and CountedRef holds exactly one.
#include <gtest/gtest.h>

#include <utility>

#include "Probes.h"
#include "params/CountedRef.h"

TEST(RefCounted, DeletedExactlyByTheReleaseOfTheLastReference) {
    int deletions = 0;
    // Held by a bare pointer so that each count change is explicit. New objects start at 1, so two
    // calls of retain need three of release.
    auto* probe = new DeletionProbe(deletions);
    EXPECT_EQ(probe->getRefCount(), 1);
    probe->retain();
    probe->retain();
    EXPECT_EQ(probe->getRefCount(), 3);
    EXPECT_EQ(probe->release(), 2);
    EXPECT_EQ(probe->release(), 1);
    EXPECT_EQ(deletions, 0);
    // The result is the number of references left. This call also deletes the object, so from here
    // on the pointer must not be used; only the outside counter tells what happened.
    EXPECT_EQ(probe->release(), 0);
    EXPECT_EQ(deletions, 1);
}

TEST(CountedRef, AdoptsOrRetainsAndReleasesOnce) {
    int deletions = 0;
    auto* probe = new DeletionProbe(deletions);
    {
        CountedRef<DeletionProbe> first(probe);  // takes the creator's reference
        EXPECT_EQ(probe->getRefCount(), 1);
        // Unlike the constructor, retained adds a reference, for a pointer that somebody else
        // already owns.
        auto second = CountedRef<DeletionProbe>::retained(probe);
        EXPECT_EQ(probe->getRefCount(), 2);

        CountedRef<DeletionProbe> moved(std::move(second));
        // Moving hands the reference over: the source ends up empty and the count stays at 2. A
        // source that kept its pointer would release a second time.
        EXPECT_FALSE(second);
        EXPECT_EQ(moved.get(), probe);
        EXPECT_EQ(probe->getRefCount(), 2);

        moved.reset();
        EXPECT_FALSE(moved);
        EXPECT_EQ(probe->getRefCount(), 1);
        EXPECT_EQ(deletions, 0);
    }
    // At the end of the scope only the first holder still had a reference; the two emptied ones
    // must release nothing, or the count would be wrong.
    EXPECT_EQ(deletions, 1);
}

TEST(CountedRef, MoveAssignmentReleasesWhatItHeld) {
    int oldDeletions = 0;
    int newDeletions = 0;
    CountedRef<DeletionProbe> holder(new DeletionProbe(oldDeletions));
    // The old object loses its last reference here. The temporary is left empty by the move, so
    // its destruction does not take the new object along.
    holder = CountedRef<DeletionProbe>(new DeletionProbe(newDeletions));
    EXPECT_EQ(oldDeletions, 1);
    EXPECT_EQ(newDeletions, 0);
    holder = CountedRef<DeletionProbe>();
    EXPECT_EQ(newDeletions, 1);
    // A null pointer has no count to raise; the result is simply an empty holder.
    EXPECT_FALSE(CountedRef<DeletionProbe>::retained(nullptr));
}
