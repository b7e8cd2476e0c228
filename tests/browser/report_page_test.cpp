/*
 * Has the velloway binary write a balance report, opens the page in headless Chromium, and checks
 * both the DOM it dumps and the screenshot it takes. The report has to be written before either
 * browser run. All output goes to one temporary folder per process and test, which the fixture
 * creates and removes. Commands run through the shell, so paths are quoted first.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/window/image_file.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// A single quote cannot be escaped inside single quotes, so each one closes the text, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The report page of three levels (the third start brings an interstitial), loaded by Debian's
// Chromium, headless, in a profile of its own and with everything that would reach past loopback
// switched off.
class ReportPage : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velloway-browser-" + std::to_string(getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier failure may have the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // A failed test keeps its folder, so the page and the logs can be looked at.
        if (!HasFailure()) fs::remove_all(folder_);
    }

    int Run(const std::string& command, const fs::path& output) const {
        // "2>&1" must follow the file redirection; that way errors land in the same file.
        return std::system((command + " >" + Quoted(output.string()) + " 2>&1").c_str());
    }

    std::string Chromium(const std::string& what) const {
        std::string command =
            "chromium --headless --disable-gpu --disable-quic --no-first-run "
            "--disable-background-networking --disable-component-update --disable-sync "
            "--hide-scrollbars --window-size=1040,1760 --user-data-dir=" +
            Quoted((folder_ / "profile").string());
        // Chromium refuses to start as root with its sandbox on, which is common in containers.
        if (geteuid() == 0) command += " --no-sandbox";
        return command + " " + what + " " + Quoted("file://" + (folder_ / "report" / "report.html").string());
    }

    fs::path folder_;
};

TEST_F(ReportPage, ChromiumDrawsItsChartsAndSeesEverySvgElement) {
    ASSERT_EQ(std::system("command -v chromium >/dev/null 2>&1"), 0)
        << "chromium is not installed: scripts/setup installs it for this test";
    const std::string report = std::string(Quoted(VELLOWAY_BINARY)) +
                               " --balance-report 6..8 --seeds 1 --out " +
                               Quoted((folder_ / "report").string());
    ASSERT_EQ(Run(report, folder_ / "report.txt"), 0) << ReadText(folder_ / "report.txt");

    const fs::path dom = folder_ / "dom.html";
    ASSERT_EQ(Run(Chromium("--dump-dom"), dom), 0) << ReadText(dom);
    const std::string parsed = ReadText(dom);
    // What the browser built from the page: the four charts with their marks.
    EXPECT_EQ(Count(parsed, "<svg class=\"chart\""), 4u) << parsed.substr(0, 2000);
    EXPECT_EQ(Count(parsed, "class=\"slack-line\""), 1u);
    EXPECT_EQ(Count(parsed, "<polyline class=\"slack-min\""), 1u);
    // One bar for each of the levels 6, 7 and 8.
    EXPECT_EQ(Count(parsed, "<rect class=\"jewels-collected\""), 3u);
    EXPECT_GE(Count(parsed, "class=\"ad-interstitial\""), 1u);
    EXPECT_GE(Count(parsed, "class=\"ad-offer\""), 4u);

    const fs::path shot = folder_ / "page.png";
    ASSERT_EQ(Run(Chromium("--screenshot=" + Quoted(shot.string())), folder_ / "chromium.txt"), 0)
        << ReadText(folder_ / "chromium.txt");
    auto image = engine::LoadImageFile(shot.string());
    ASSERT_TRUE(image) << image.error();
    // The size must match --window-size in Chromium().
    EXPECT_EQ(image->width, 1040);
    EXPECT_EQ(image->height, 1760);
    // Not blank: text and charts cover a good part of the page, and the charts' blue is drawn.
    size_t inked = 0;
    size_t chartBlue = 0;
    // Four bytes per pixel, with red, green and blue first.
    for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
        const int r = image->pixels[i];
        const int g = image->pixels[i + 1];
        const int b = image->pixels[i + 2];
        if (r + g + b < 3 * 230) ++inked;
        // Each channel may be off by up to 23, so red passes from 8 to 54.
        if (std::abs(r - 0x1f) < 24 && std::abs(g - 0x5f) < 24 && std::abs(b - 0xbf) < 24) ++chartBlue;
    }
    const size_t pixels = image->pixels.size() / 4;
    // Of 1040 x 1760 = 1,830,400 pixels, more than 18,304 must be darker than near-white.
    EXPECT_GT(inked, pixels / 100) << inked << " of " << pixels;
    EXPECT_GT(chartBlue, 500u);
}

}  // namespace
