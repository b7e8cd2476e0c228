#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/reachability/internet_reachability_verifier.h"

namespace {

using reachability::ProbeAnswer;
using reachability::Status;

TEST(ReachabilityClassify, EachWayAProbeEndsMeansOneState) {
    struct Case {
        ProbeAnswer answer;
        Status expected;
    };
    const std::vector<Case> cases = {
        {{ProbeAnswer::Kind::Answered, 200, "velloway-reachable", ""}, Status::NetVerified},
        {{ProbeAnswer::Kind::Answered, 200, "velloway-reachable\r\n", ""}, Status::NetVerified},
        {{ProbeAnswer::Kind::Answered, 200, "<html>Sign in to the hotel Wi-Fi</html>", ""}, Status::Mismatch},
        {{ProbeAnswer::Kind::Answered, 204, "", ""}, Status::Mismatch},
        {{ProbeAnswer::Kind::Answered, 503, "velloway-reachable", ""}, Status::Error},
        {{ProbeAnswer::Kind::Answered, 302, "", ""}, Status::Error},
        {{ProbeAnswer::Kind::TimedOut, 0, "", "Operation timed out"}, Status::Error},
        {{ProbeAnswer::Kind::Failed, 0, "", "Empty reply from server"}, Status::Error},
        {{ProbeAnswer::Kind::NoConnection, 0, "", "Couldn't connect to server"}, Status::Offline},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reachability::Classify(c.answer, "velloway-reachable"), c.expected)
            << c.answer.status << " " << c.answer.body << " " << c.answer.errorText;
    }
}

}  // namespace
