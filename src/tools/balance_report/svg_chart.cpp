/*
 * Builds a chart as a string of SVG markup. The drawing methods turn data units into pixels as
 * they are called and append to marks_, so both axes must be set before the first mark: a range
 * changed later moves the grid but not the marks already written. Render changes nothing in the
 * chart; it works out the axes afresh and joins title, axes, marks and legend in that order, which
 * puts marks over the grid.
 */
#include "tools/balance_report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools::balance_report {
namespace {

// Margins in pixels around the plot area. The right one is wide because the legend and the rule
// labels are written there. An 800 x 400 chart has its plot from x 64 to 650 and from y 36 to 352.
constexpr double LEFT = 64.0;
constexpr double RIGHT = 150.0;
constexpr double TOP = 36.0;
constexpr double BOTTOM = 48.0;

// The format must take exactly one double. Text longer than 63 characters is cut, since snprintf
// keeps within the buffer and ends it with a null.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Px(double value) {
    return Format("%.1f", value);
}

// The step, not the value, sets the decimals, so all labels of an axis match: a step of 0.5 gives
// one decimal, 0.05 gives two (1.3 rounded up). Zero is written plainly as 0.
std::string TickText(double value, double step) {
    if (step >= 1.0 || value == 0.0) return Format("%.0f", value);
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 1, 4);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace

// Works byte by byte, which leaves UTF-8 intact because the bytes of its longer sequences never
// equal these ASCII characters. Apostrophes pass unchanged, so attributes holding this text need
// double quotes.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Picks the first round step that is not below the even spacing. For 0 to 47 with 10 wanted, the
// spacing is 4.7 and the power 1, so the step is 5 and the ticks run from 0 to 45.
std::vector<double> RoundTicks(double min, double max, int wanted) {
    std::vector<double> ticks;
    // The negated comparison also turns away NaN, and a count below 1 would spoil the division
    // that follows. The caller still gets one tick.
    if (!(max > min) || wanted < 1) return {min};
    const double rough = (max - min) / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // The factor 10 covers spacings above 5 times the power: 7 leads to a step of 10.
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough) break;
    }
    // Starts at the first multiple of the step inside the range. The tiny allowance keeps a tick
    // that belongs on max when repeated addition has drifted just past it.
    for (double tick = std::ceil(min / step) * step; tick <= max + step * 1e-9; tick += step) {
        // Adding up steps can leave a tiny remainder where zero is meant; an exact 0.0 lets
        // TickText recognise it.
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

SvgChart::SvgChart(int width, int height, std::string title)
    : width_(width), height_(height), title_(std::move(title)) {}

// An empty or reversed range becomes one unit long, 3 to 3 turning into 3 to 4, because PixelX
// divides by the length.
void SvgChart::SetXAxis(double min, double max, std::string label) {
    x_ = {min, max > min ? max : min + 1.0, std::move(label)};
}

void SvgChart::SetYAxis(double min, double max, std::string label) {
    y_ = {min, max > min ? max : min + 1.0, std::move(label)};
}

// Not clamped, unlike PixelY: an x outside the axis lands outside the plot. At width 800 and an
// axis of 0 to 10, x = 5 gives 64 + 0.5 * 586 = 357.
double SvgChart::PixelX(double x) const {
    return LEFT + (x - x_.min) / (x_.max - x_.min) * (width_ - LEFT - RIGHT);
}

// SVG's y grows downwards, so the height is taken off the bottom edge. Values beyond the axis are
// drawn on its nearer edge.
double SvgChart::PixelY(double y) const {
    const double clamped = std::clamp(y, y_.min, y_.max);
    return height_ - BOTTOM - (clamped - y_.min) / (y_.max - y_.min) * (height_ - TOP - BOTTOM);
}

void SvgChart::Line(const std::vector<ChartPoint>& points, std::string_view colour, std::string_view cssClass,
                    bool dashed) {
    if (points.empty()) return;
    std::string list;
    for (const ChartPoint& point : points) {
        if (!list.empty()) list += ' ';
        list += Px(PixelX(point.x)) + "," + Px(PixelY(point.y));
    }
    // Without fill "none" SVG would fill the area enclosed by the line.
    marks_ += "<polyline class=\"" + std::string(cssClass) + "\" fill=\"none\" stroke=\"" +
              std::string(colour) + "\" stroke-width=\"2\"" + (dashed ? " stroke-dasharray=\"6 4\"" : "") +
              " points=\"" + list + "\"/>\n";
}

void SvgChart::Dots(const std::vector<ChartPoint>& points, std::string_view colour, std::string_view cssClass,
                    double radius, const std::vector<std::string>& titles) {
    for (size_t i = 0; i < points.size(); ++i) {
        marks_ += "<circle class=\"" + std::string(cssClass) + "\" cx=\"" + Px(PixelX(points[i].x)) +
                  "\" cy=\"" + Px(PixelY(points[i].y)) + "\" r=\"" + Px(radius) + "\" fill=\"" +
                  std::string(colour) + "\">";
        // Titles pair with points by index; dots past the end of the list get none.
        if (i < titles.size()) marks_ += "<title>" + XmlEscaped(titles[i]) + "</title>";
        marks_ += "</circle>\n";
    }
}

void SvgChart::Bars(const std::vector<ChartPoint>& points, double barWidth, std::string_view colour,
                    std::string_view cssClass, double offset) {
    // Bars grow from zero, or from the axis minimum when that is above zero. On an axis wholly
    // below zero the clamp in PixelY puts the base at the top.
    const double base = PixelY(std::max(y_.min, 0.0));
    for (const ChartPoint& point : points) {
        // The offset is in data units like barWidth, so series can stand side by side around one
        // x.
        const double left = PixelX(point.x - barWidth / 2 + offset);
        const double right = PixelX(point.x + barWidth / 2 + offset);
        const double top = PixelY(point.y);
        // A negative value ends below the base, so the upper edge is whichever is smaller and the
        // height is made positive. The minimum width keeps very thin bars visible.
        marks_ += "<rect class=\"" + std::string(cssClass) + "\" x=\"" + Px(left) + "\" y=\"" +
                  Px(std::min(top, base)) + "\" width=\"" + Px(std::max(0.5, right - left)) + "\" height=\"" +
                  Px(std::abs(base - top)) + "\" fill=\"" + std::string(colour) + "\"><title>" +
                  Format("%g", point.x) + ": " + Format("%.2f", point.y) + "</title></rect>\n";
    }
}

void SvgChart::Rule(double y, std::string_view colour, std::string_view cssClass, std::string_view label) {
    const double py = PixelY(y);
    marks_ += "<line class=\"" + std::string(cssClass) + "\" x1=\"" + Px(LEFT) + "\" x2=\"" +
              Px(width_ - RIGHT) + "\" y1=\"" + Px(py) + "\" y2=\"" + Px(py) + "\" stroke=\"" +
              std::string(colour) + "\" stroke-width=\"1.5\" stroke-dasharray=\"5 3\"/>\n";
    // The label sits in the right margin, lowered 4 pixels so that the text centres roughly on the
    // line.
    marks_ += "<text class=\"rule-label\" x=\"" + Px(width_ - RIGHT + 4) + "\" y=\"" + Px(py + 4) +
              "\" fill=\"" + std::string(colour) + "\">" + XmlEscaped(label) + "</text>\n";
}

void SvgChart::Tick(double x, double y0, double y1, std::string_view colour, std::string_view cssClass,
                    std::string_view title, double strokeWidth) {
    const double px = PixelX(x);
    marks_ += "<line class=\"" + std::string(cssClass) + "\" x1=\"" + Px(px) + "\" x2=\"" + Px(px) +
              "\" y1=\"" + Px(PixelY(y0)) + "\" y2=\"" + Px(PixelY(y1)) + "\" stroke=\"" +
              std::string(colour) + "\" stroke-width=\"" + Px(strokeWidth) + "\"><title>" +
              XmlEscaped(title) + "</title></line>\n";
}

void SvgChart::Text(double x, double y, std::string_view text, std::string_view cssClass) {
    marks_ += "<text class=\"" + std::string(cssClass) + "\" x=\"" + Px(PixelX(x)) + "\" y=\"" +
              Px(PixelY(y)) + "\">" + XmlEscaped(text) + "</text>\n";
}

void SvgChart::Legend(std::vector<std::pair<std::string, std::string>> colourAndLabel) {
    // Replaces any earlier legend. Each pair holds the colour first, then its label.
    legend_ = std::move(colourAndLabel);
}

std::string SvgChart::Axes() const {
    std::string svg;
    const double left = LEFT;
    const double right = width_ - RIGHT;
    const double top = TOP;
    const double bottom = height_ - BOTTOM;
    svg += "<rect class=\"plot\" x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" + Px(right - left) +
           "\" height=\"" + Px(bottom - top) + "\" fill=\"#fbfbfd\" stroke=\"#bbb\"/>\n";
    const std::vector<double> xTicks = RoundTicks(x_.min, x_.max, 10);
    // The spacing is read back from the ticks for TickText; a lone tick is written as a whole
    // number.
    const double xStep = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1.0;
    for (const double tick : xTicks) {
        const double px = PixelX(tick);
        svg += "<line class=\"grid\" x1=\"" + Px(px) + "\" x2=\"" + Px(px) + "\" y1=\"" + Px(top) +
               "\" y2=\"" + Px(bottom) + "\" stroke=\"#e6e6ee\"/>\n";
        svg += "<text class=\"tick\" x=\"" + Px(px) + "\" y=\"" + Px(bottom + 16) +
               "\" text-anchor=\"middle\">" + TickText(tick, xStep) + "</text>\n";
    }
    // An axis without a label is a row of lanes, not a scale: no ticks.
    const std::vector<double> yTicks =
        y_.label.empty() ? std::vector<double>{} : RoundTicks(y_.min, y_.max, 6);
    const double yStep = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1.0;
    for (const double tick : yTicks) {
        const double py = PixelY(tick);
        svg += "<line class=\"grid\" x1=\"" + Px(left) + "\" x2=\"" + Px(right) + "\" y1=\"" + Px(py) +
               "\" y2=\"" + Px(py) + "\" stroke=\"#e6e6ee\"/>\n";
        svg += "<text class=\"tick\" x=\"" + Px(left - 6) + "\" y=\"" + Px(py + 4) +
               "\" text-anchor=\"end\">" + TickText(tick, yStep) + "</text>\n";
    }
    svg += "<text class=\"axis-label\" x=\"" + Px((left + right) / 2) + "\" y=\"" + Px(height_ - 10.0) +
           "\" text-anchor=\"middle\">" + XmlEscaped(x_.label) + "</text>\n";
    // The move comes before the turn, so the label rotates about its own anchor in the middle of
    // the left side.
    svg += "<text class=\"axis-label\" transform=\"translate(16 " + Px((top + bottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + XmlEscaped(y_.label) + "</text>\n";
    return svg;
}

std::string SvgChart::Render() const {
    std::string svg = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
                      "\" viewBox=\"0 0 " + std::to_string(width_) + " " + std::to_string(height_) +
                      "\" role=\"img\">\n";
    svg += "<title>" + XmlEscaped(title_) + "</title>\n";
    svg += "<text class=\"chart-title\" x=\"" + Px(LEFT) + "\" y=\"22\">" + XmlEscaped(title_) + "</text>\n";
    svg += Axes();
    svg += "<g class=\"marks\">\n" + marks_ + "</g>\n";
    // Legend rows start just below the top of the plot and go down 18 pixels each, with no limit
    // at the bottom.
    double y = TOP + 6;
    for (const auto& [colour, label] : legend_) {
        svg += "<rect class=\"legend-swatch\" x=\"" + Px(width_ - RIGHT + 8) + "\" y=\"" + Px(y) +
               "\" width=\"12\" height=\"12\" fill=\"" + XmlEscaped(colour) + "\"/>\n";
        svg += "<text class=\"legend\" x=\"" + Px(width_ - RIGHT + 24) + "\" y=\"" + Px(y + 10) + "\">" +
               XmlEscaped(label) + "</text>\n";
        y += 18;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tools::balance_report
