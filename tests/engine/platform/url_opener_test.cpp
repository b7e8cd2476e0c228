/*
 * Checks which addresses the URL opener lets through and how store links are turned into web
 * addresses. The headless opener records what it would open, so no browser starts.
 */
#include <gtest/gtest.h>

#include "engine/platform/url_opener.h"
#include "platform_test_support.h"

TEST(UrlOpener, OnlyWebAndStoreAddressesAreOpened) {
    const char* accepted[] = {"https://example.com/privacy", "http://example.com",
                              "HTTPS://Example.com/a?b=c", "market://details?id=com.velloway.game"};
    // Besides foreign schemes, the list has addresses that start like web ones but contain a space
    // or a line break, lack a host or slashes, or begin with a dash like a command-line option.
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "intent://scan/#Intent;end",
                             "/usr/bin/xterm",
                             "https://example.com/a b",
                             "https://example.com/\n--help",
                             "https:///nohost",
                             "http:example.com",
                             "-https://example.com"};
    engine::TraceWriter trace;
    engine::HeadlessUrlOpener opener(trace);
    for (const char* url : accepted) {
        EXPECT_TRUE(opener.Open(url).ok()) << url;
    }
    // Capturing starts after the accepted addresses, so the count below covers the refused ones
    // alone, one warning for each.
    test_support::LogCapture log;
    for (const char* url : refused) {
        EXPECT_FALSE(opener.Open(url).ok()) << url;
    }
    EXPECT_EQ(log.CountContaining("warning url: refused to open"), static_cast<int>(std::size(refused)));
    ASSERT_EQ(opener.Opened().size(), std::size(accepted));
    EXPECT_EQ(opener.Opened().back(), "market://details?id=com.velloway.game");
}

TEST(UrlOpener, BrowsersOpenTheStoreWebPageForMarketLinks) {
    EXPECT_EQ(engine::BrowserAddress("market://details?id=com.velloway.game"),
              "https://play.google.com/store/apps/details?id=com.velloway.game");
    EXPECT_EQ(engine::BrowserAddress("https://example.com/x"), "https://example.com/x");
}
