// The hand-over between writers and the audio thread, step by step: two
// writers (one storing a group of two values, one a single value) in every
// interleaving, with the reader taking at every point, also in the middle of
// its own read. It must never take half a group, never lose the newest
// values, and what it took stays its own while the writers go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "dsp/DesignSource.h"
#include "dsp/HandOver.h"

namespace {

using Values = std::pair<int, int>;

struct Shared {
    std::atomic<int> x{0};
    std::atomic<int> y{0};
    HandOver handOver;
};

// Writer A stores (10, 20) as a group; writer B stores x = 7 alone.
std::vector<std::function<void(Shared&)>> writerA() {
    return {[](Shared& s) { s.handOver.beginGroup(); }, [](Shared& s) { s.x.store(10); },
            [](Shared& s) { s.y.store(20); }, [](Shared& s) { s.handOver.endGroup(); }};
}

std::vector<std::function<void(Shared&)>> writerB() {
    return {[](Shared& s) { s.x.store(7); }, [](Shared& s) { s.handOver.markChanged(); }};
}

// Every state some order of whole operations gives: nothing, A, B, A then
// B, B then A.
const std::set<Values> kWholeStates = {{0, 0}, {10, 20}, {7, 0}, {7, 20}};

// The interleavings of A's four steps with B's two, as sequences of 'A'/'B'.
std::vector<std::vector<char>> interleavings() {
    std::vector<std::vector<char>> all;
    std::vector<char> order = {'A', 'A', 'A', 'A', 'B', 'B'};
    do {
        all.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return all;
}

struct Reader {
    Values held{0, 0};
    int takes = 0;
};

// The reader's take; the steps in interrupt run between its reads of x and y.
bool take(Shared& shared, Reader& reader, const std::function<void()>& interrupt) {
    Values read;
    const bool taken = shared.handOver.take([&] {
        read.first = shared.x.load();
        interrupt();
        read.second = shared.y.load();
    });
    if (taken) {
        reader.held = read;
        ++reader.takes;
    }
    return taken;
}

TEST(HandOver, TwoWritersNeitherLoseAnUpdateNorReachTheReadersValues) {
    const auto a = writerA();
    const auto b = writerB();
    int cases = 0;
    for (const auto& order : interleavings()) {
        // The reader takes before step `at`, with `inside` steps run during its read.
        for (std::size_t at = 0; at <= order.size(); ++at) {
            for (std::size_t inside = 0; at + inside <= order.size(); ++inside) {
                Shared shared;
                Reader reader;
                std::size_t nextA = 0;
                std::size_t nextB = 0;
                std::size_t done = 0;  // steps run so far
                auto step = [&] {
                    if (order[done++] == 'A') {
                        a[nextA++](shared);
                    } else {
                        b[nextB++](shared);
                    }
                };
                while (done < at) {
                    step();
                    // The reader also takes between any two steps before.
                    take(shared, reader, [] {});
                    EXPECT_EQ(kWholeStates.count(reader.held), 1u);
                }
                // A take that finds nothing to read runs no steps inside.
                take(shared, reader, [&] {
                    while (done < at + inside) step();
                });
                EXPECT_EQ(kWholeStates.count(reader.held), 1u)
                    << "half a group taken: " << reader.held.first << ", " << reader.held.second;
                const Values before = reader.held;
                while (done < order.size()) step();
                // The writers went on: what the reader holds is still its own.
                EXPECT_EQ(reader.held, before);
                // Writers done: the next take has the newest values, whole.
                take(shared, reader, [] {});
                EXPECT_EQ(reader.held, Values(shared.x.load(), shared.y.load()));
                EXPECT_FALSE(shared.handOver.isMarked());
                ++cases;
            }
        }
    }
    EXPECT_GT(cases, 300);
}

TEST(HandOver, EngineParamsHandsOverTheLastValueOfTwoWriters) {
    EngineParams params;
    DesignValues values;
    EXPECT_FALSE(params.takeChanged(values));  // nothing stored yet
    params.setLeftCutoff(100.0);               // writer one
    params.setLeftCutoff(200.0);               // writer two, later
    params.setOrder(4);
    ASSERT_TRUE(params.takeChanged(values));
    EXPECT_EQ(values.leftCutoff, 200.0);
    EXPECT_EQ(values.rightCutoff, 1000.0);
    EXPECT_EQ(values.order, 4);
    EXPECT_FALSE(params.takeChanged(values));  // taken once, however many changes
    params.setRightCutoff(300.0);
    EXPECT_EQ(values.rightCutoff, 1000.0);  // the reader's copy is not the writers'
    ASSERT_TRUE(params.takeChanged(values));
    EXPECT_EQ(values.rightCutoff, 300.0);
}

}  // namespace
