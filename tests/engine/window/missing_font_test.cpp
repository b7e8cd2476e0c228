/*
 * Checks that a rasterizer given only a Latin face reports the first text it cannot draw, and
 * stays silent after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window/font_finder.h"
#include "engine/window/ttf_text_rasterizer.h"

namespace {

TEST(MissingFont, TextNoFaceDrawsIsReportedOnceNamingThePackageToInstall) {
    const engine::FontFiles installed = engine::FindFontFiles();
    if (installed.regular.empty()) GTEST_SKIP() << "no font installed at all";
    // Only the Latin face: as on a machine without fonts-noto-cjk.
    engine::FontFiles latinOnly;
    latinOnly.regular = installed.regular;
    latinOnly.bold = installed.bold;
    const auto fonts = engine::TtfTextRasterizer::Create(latinOnly);
    std::vector<std::string> reports;
    // The message is a view, so it is copied into a string that outlives the call.
    fonts->SetMissingFontReport([&reports](std::string_view message) { reports.emplace_back(message); });

    fonts->Measure("LEVEL 12", engine::FontWeight::Regular, 32, "");
    EXPECT_TRUE(reports.empty()) << "Latin text has its face";
    fonts->Measure("당신의 나이를 입력해주세요.", engine::FontWeight::Regular, 32, "");
    fonts->Measure("年齢を入力してください。", engine::FontWeight::Bold, 32, "");
    ASSERT_EQ(reports.size(), 1u) << "once, however many texts lack it";
    EXPECT_NE(reports[0].find("install the package fonts-noto-cjk"), std::string::npos) << reports[0];
    // U+B2F9 is the first character of the Korean text. The Japanese text that follows, in another
    // weight, adds no second report.
    EXPECT_NE(reports[0].find("U+B2F9"), std::string::npos) << reports[0];
}

}  // namespace
