#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::balance_report {

// Text made safe inside XML and HTML: & < > " escaped.
std::string XmlEscaped(std::string_view text);

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// A small line-and-marker chart written as inline SVG: two linear axes with round ticks, then
// whatever is drawn on them, in drawing order. Every mark carries a class, so a page's style (and
// a test) can find it, and a <title>, so hovering shows its value.
class SvgChart {
public:
    SvgChart(int width, int height, std::string title);

    void SetXAxis(double min, double max, std::string label);
    void SetYAxis(double min, double max, std::string label);

    void Line(const std::vector<ChartPoint>& points, std::string_view colour, std::string_view cssClass,
              bool dashed = false);
    void Dots(const std::vector<ChartPoint>& points, std::string_view colour, std::string_view cssClass,
              double radius, const std::vector<std::string>& titles = {});
    void Bars(const std::vector<ChartPoint>& points, double barWidth, std::string_view colour,
              std::string_view cssClass, double offset = 0.0);
    // A line across the whole chart at y, labelled at its right end.
    void Rule(double y, std::string_view colour, std::string_view cssClass, std::string_view label);
    // A tall tick at x from y0 to y1 (data units), for events on a time line.
    void Tick(double x, double y0, double y1, std::string_view colour, std::string_view cssClass,
              std::string_view title, double strokeWidth = 2.0);
    void Text(double x, double y, std::string_view text, std::string_view cssClass);
    void Legend(std::vector<std::pair<std::string, std::string>> colourAndLabel);

    std::string Render() const;

    // Plot-area pixel of a data point.
    double PixelX(double x) const;
    double PixelY(double y) const;

private:
    struct Axis {
        double min = 0.0;
        double max = 1.0;
        std::string label;
    };
    std::string Axes() const;

    int width_;
    int height_;
    std::string title_;
    Axis x_;
    Axis y_;
    std::vector<std::pair<std::string, std::string>> legend_;
    std::string marks_;
};

// Round tick values covering [min, max], about `wanted` of them (steps of 1, 2 or 5 x 10^k).
std::vector<double> RoundTicks(double min, double max, int wanted);

}  // namespace tools::balance_report
