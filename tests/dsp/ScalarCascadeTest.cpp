// The cascade kernel on plain arrays: the recurrence, in-place use, slicing,
// and the end-of-slice flush with its repair of non-finite state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/ScalarCascade.h"
#include "dsp/SectionDesigner.h"
#include "tests/dsp/TestSignal.h"

namespace {

std::vector<FilterSection> designed(int order) {
    std::vector<FilterSection> sections(32);
    SectionDesigner().design(1000.0, order, sections.data());
    return sections;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

// One section written out by hand: w = (x - a1 s1) - a2 s2, y = (b2 s2 + b1 s1) + b0 w.
TEST(CascadeKernel, OneSectionFollowsTheRecurrence) {
    FilterSection section{0.5, -0.25, 0.125, -0.75, 0.375, 0.0, 0.0};
    const double in[3] = {1.0, 2.0, -3.0};
    double out[3];
    runCascade(&section, 1, in, out, 3);

    double s1 = 0.0, s2 = 0.0;
    for (int n = 0; n < 3; ++n) {
        const double w = (in[n] - section.a1 * s1) - section.a2 * s2;
        EXPECT_EQ(out[n], (section.b2 * s2 + section.b1 * s1) + section.b0 * w) << n;
        s2 = s1;
        s1 = w;
    }
    EXPECT_EQ(section.s1, s1);
    EXPECT_EQ(section.s2, s2);
}

TEST(CascadeKernel, NoSectionsCopiesTheInput) {
    FilterSection unused{2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0};
    const std::vector<double> in = noise(16, 1);
    std::vector<double> out(16, 0.0);
    runCascade(&unused, 0, in.data(), out.data(), 16);
    EXPECT_TRUE(sameBits(in, out));
    EXPECT_EQ(unused.s1, 2.0);
}

// The cascade is fed in place by the frame, and in slices of any length; both
// must give the same bits as one pass into a separate buffer.
TEST(CascadeKernel, InPlaceAndSlicedRunsGiveTheSameBits) {
    const std::vector<double> in = noise(1000, 7);
    for (int order : {1, 2, 5, 32}) {
        std::vector<FilterSection> whole = designed(order);
        std::vector<FilterSection> sliced = whole;
        const int count = (order + 1) / 2;

        std::vector<double> expected(in.size());
        runCascade(whole.data(), count, in.data(), expected.data(), static_cast<int>(in.size()));

        std::vector<double> inPlace = in;
        int offset = 0;
        for (int length : {0, 1, 2, 3, 16, 31, 64, 511}) {
            runCascade(sliced.data(), count, inPlace.data() + offset, inPlace.data() + offset,
                       length);
            offset += length;
        }
        const int rest = static_cast<int>(in.size()) - offset;
        runCascade(sliced.data(), count, inPlace.data() + offset, inPlace.data() + offset, rest);

        EXPECT_TRUE(sameBits(expected, inPlace)) << "order " << order;
        EXPECT_EQ(std::memcmp(whole.data(), sliced.data(), whole.size() * sizeof(FilterSection)),
                  0);
    }
}

TEST(CascadeKernel, FlushDenormalThreshold) {
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {1e-25, 1e-25},
        {-1e-25, -1e-25},
        {9.9e-26, 0.0},
        {-9.9e-26, 0.0},
        {1e-300, 0.0},
        {0.5, 0.5},
        {-0.0, 0.0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}};
    for (const Case& c : cases) EXPECT_EQ(flushDenormal(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(flushDenormal(std::nan(""))));
}

TEST(CascadeKernel, FlushTouchesOnlyTheSectionsInUse) {
    FilterSection sections[2];
    sections[0].s1 = 9.9e-26;
    sections[0].s2 = 0.25;
    sections[1].s1 = 9.9e-26;
    sections[1].s2 = std::nan("");
    flushCascade(sections, 1);
    EXPECT_EQ(sections[0].s1, 0.0);
    EXPECT_EQ(sections[0].s2, 0.25);
    EXPECT_EQ(sections[1].s1, 9.9e-26);
    EXPECT_TRUE(std::isnan(sections[1].s2));
}

// One state that is not a number, or beyond 1e30, clears the whole cascade in
// use, so the next slice starts from silence instead of repeating NaN for ever
// or ringing out as infinities.
TEST(CascadeKernel, NonFiniteOrHugeStateClearsTheCascade) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), std::nextafter(1e30, 1e31),
                       -std::numeric_limits<double>::max()}) {
        std::vector<FilterSection> sections = designed(6);
        for (FilterSection& s : sections) s.s1 = s.s2 = 0.5;
        sections[2].s2 = bad;
        flushCascade(sections.data(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(sections[k].s1, 0.0) << k;
            EXPECT_EQ(sections[k].s2, 0.0) << k;
        }
        EXPECT_EQ(sections[3].s1, 0.5);
    }
    std::vector<FilterSection> sections = designed(2);
    sections[0].s1 = -1e30;  // the largest state that is kept
    flushCascade(sections.data(), 1);
    EXPECT_EQ(sections[0].s1, -1e30);
}
