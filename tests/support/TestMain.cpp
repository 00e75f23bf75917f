/*
 * Collects test classes registered at static initialisation.
 */
#include "TestMain.h"

namespace tovan::test {

namespace {
// Built on first call, so registrations from any file find it ready.
std::vector<RegisteredTest>& registry() {
    static std::vector<RegisteredTest> tests;
    return tests;
}
} // namespace

bool registerTest(const char* name, TestApp app, TestFactory make) {
    registry().push_back({name, app, make});
    return true;
}

const std::vector<RegisteredTest>& registeredTests() { return registry(); }

} // namespace tovan::test
