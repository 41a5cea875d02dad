// tovera response: the measured curve behind the plot against the magnitude
// of the designed sections, and the pictures themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dsp/SectionDesigner.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/ToolRunner.h"

namespace {

// Runs the tool's response command, reads back the CSV it writes and compares its levels with ones
// computed from SectionDesigner's coefficients. readCsv turns the rows into points, nearest picks
// the row closest to a wanted frequency, designedDb works out the level at that row's own
// frequency, and expectMeasured applies the tolerance. The picture test looks at file markers and
// the PNG's size, not at what is drawn.
struct Point {
    double hz, leftDb, rightDb;
};

std::vector<Point> readCsv(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frequency_hz,left_db,right_db");
    std::vector<Point> points;
    char comma = 0;
    Point p{};
    // Reading ends at the first row that does not parse, so a missing or cut-off file yields few
    // points or none. The caller checks their number.
    while (in >> p.hz >> comma >> p.leftDb >> comma >> p.rightDb) {
        points.push_back(p);
    }
    return points;
}

// The magnitude of the sections the designer makes for this setting, each
// section's transfer function evaluated on the unit circle.
double designedDb(double hz, double cutoff, int order, double rate) {
    SectionDesigner designer;
    designer.setSampleRate(static_cast<float>(rate));
    FilterSection sections[32];
    const int count = designer.design(cutoff, order, sections);
    // One turn of the circle is the sample rate: at a quarter of the rate the angle is -90 degrees
    // and z1 is -i, at half the rate z1 is -1.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * hz / rate);  // z^-1
    double magnitude = 1.0;
    for (int k = 0; k < count; ++k) {
        const FilterSection& s = sections[k];
        // The sections run one after another, so their magnitudes multiply. The leading 1.0 below
        // the line is the coefficient a0, already normalized.
        magnitude *=
            std::abs((s.b0 + s.b1 * z1 + s.b2 * z1 * z1) / (1.0 + s.a1 * z1 + s.a2 * z1 * z1));
    }
    // A magnitude of 0.5 gives about -6.02 dB. Zero gives minus infinity, which expectMeasured
    // handles as lying below its floor.
    return 20.0 * std::log10(magnitude);
}

const Point& nearest(const std::vector<Point>& points, double hz) {
    // The list must not be empty. On a tie the earlier point stays, and the result refers into the
    // caller's vector.
    const Point* best = &points.front();
    for (const Point& p : points) {
        if (std::fabs(p.hz - hz) < std::fabs(best->hz - hz)) {
            best = &p;
        }
    }
    return *best;
}

// Below kRoundingFloor the measurement holds only the rounding of doubles.
void expectMeasured(double measuredDb, double designed, double hz) {
    constexpr double kRoundingFloor = -280.0;
    if (designed < kRoundingFloor) {
        EXPECT_LT(measuredDb, kRoundingFloor) << hz << " Hz";
    } else {
        EXPECT_NEAR(measuredDb, designed, 0.01) << hz << " Hz, designed " << designed << " dB";
    }
}

TEST(ToveraResponse, MeasuredCurveIsTheDesignedMagnitude) {
    // The numbers repeat what the options or the program select and must be changed together with
    // them. The order is the slope divided by 6, so 24 dB per octave is 4.
    struct Setting {
        std::vector<std::string> options;
        double rate, left, right;
        int order;
    };
    const Setting settings[] = {
        {{"--left", "1000", "--right", "2500", "--slope", "24", "--rate", "48000"},
         48000,
         1000,
         2500,
         4},
        {{"--program", "3"}, 44100, 100, 100, 32},
        {{"--program", "2", "--slope", "6", "--rate", "96000"}, 96000, 800, 1000, 1},
        // Near half the lowest rate the steepest slope rings for far longer
        // than four seconds: a response cut short put a floor near -74 dB
        // under the right channel.
        {{"--left", "100", "--right", "500", "--slope", "192", "--rate", "1002"},
         1002,
         100,
         500,
         32},
    };
    for (const Setting& s : settings) {
        TempFolder folder;
        std::vector<std::string> arguments = {"response", "--csv", folder.path("curve.csv")};
        arguments.insert(arguments.end(), s.options.begin(), s.options.end());
        ToolRunner tovera;
        const ToolResult result = tovera.run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<Point> points = readCsv(folder.path("curve.csv"));
        ASSERT_GT(points.size(), 100u);
        EXPECT_NEAR(points.front().hz, 10.0, 1.0);
        EXPECT_NEAR(points.back().hz, s.rate / 2, 1.0);
        // These frequencies fall around both cut-offs. In the last setting right * 3 is 1500 Hz,
        // past half the rate, and nearest then returns the final point near 501 Hz.
        for (double hz : {s.left / 2, s.left, s.left * 1.5, s.right, s.right * 3, s.rate / 4}) {
            const Point& p = nearest(points, hz);
            // The designed level is taken at p.hz because the curve need not have a point exactly
            // at hz, and on a steep slope a small shift would exceed 0.01 dB.
            expectMeasured(p.leftDb, designedDb(p.hz, s.left, s.order, s.rate), p.hz);
            expectMeasured(p.rightDb, designedDb(p.hz, s.right, s.order, s.rate), p.hz);
        }
    }
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ToveraResponse, WritesPngAndSvg) {
    TempFolder folder;
    ToolRunner tovera;
    const ToolResult result = tovera.run({"response", "--png", folder.path("r.png"), "--svg",
                                          folder.path("r.svg"), "--program", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string png = contents(folder.path("r.png"));
    // The checks below index up to byte 23.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // PNG stores the width big-endian in bytes 16 to 19, and the low two suffice: 3 * 256 + 132 =
    // 900. The casts matter where char is signed, as 132 would read as -124.
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 900);
    EXPECT_EQ(static_cast<unsigned char>(png[22]) * 256 + static_cast<unsigned char>(png[23]), 540);
    const std::string svg = contents(folder.path("r.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
