#pragma once

#include <string>

namespace services {

// The age gate's outcome for this run in a few words, for a developer's panel: whether the policy
// service asked for the age (and the age known), asked to treat every player as a child, or asked
// nothing, and whether the question is still waiting.
std::string DescribeAgeGate();

}  // namespace services
