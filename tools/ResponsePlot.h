// Draws a measured response with cairo: dB over a log frequency axis, both
// channels, the cut-offs marked; as PNG or SVG.
#pragma once

#include <optional>
#include <string>

#include "tools/ResponseMeasurement.h"

class OutputFile;

struct PlotMarks {
    std::string title;
    std::optional<double> leftCutoff;
    std::optional<double> rightCutoff;
};

class ResponsePlot {
public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 540;

    // Throw ToolError when cairo cannot write the picture.
    static void writePng(const ResponseCurve& curve, const PlotMarks& marks, OutputFile& file);
    static void writeSvg(const ResponseCurve& curve, const PlotMarks& marks, OutputFile& file);
};
