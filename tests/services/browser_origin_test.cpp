// The local service host answers the browser build's page, which runs on another loopback port:
// a browser reads an answer only when the host names the page's origin, and asks first (a
// preflight) before a POST it cannot send plainly.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "loopback_services.h"

namespace {

class BrowserOriginTest : public services_test::LoopbackServices {
protected:
    httplib::Client Client() const {
        const std::string address = host->Address();
        return httplib::Client("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
    }
};

TEST_F(BrowserOriginTest, LoopbackPagesAreAnsweredAndOthersAreNot) {
    const struct {
        const char* origin;
        bool allowed;
    } cases[] = {{"http://127.0.0.1:8080", true},
                 {"http://localhost:43211", true},
                 {"http://[::1]:8080", true},
                 {"https://example.com", false},
                 {"http://127.0.0.1.example.com", false},
                 {"http://127.0.0.1:80x", false},
                 {"null", false}};
    httplib::Client client = Client();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.origin);
        const httplib::Headers headers{{"Origin", each.origin},
                                       {"Access-Control-Request-Method", "POST"},
                                       {"Access-Control-Request-Headers", "content-type"}};
        const auto preflight = client.Options("/tamblin_ng/", headers);
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->status, each.allowed ? 204 : 403);
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"),
                  each.allowed ? each.origin : "");
        if (each.allowed) {
            EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
            EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
        }

        const auto posted = client.Post("/tamblin_ng/", {{"Origin", each.origin}}, "reqData=%7B%7D",
                                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 200);
        EXPECT_EQ(posted->get_header_value("Access-Control-Allow-Origin"), each.allowed ? each.origin : "");
    }
    // Only the posts are requests of the game; the preflights are the browser's own.
    EXPECT_EQ(host->Requests().Find("/tamblin_ng/").size(), std::size(cases));
}

}  // namespace
