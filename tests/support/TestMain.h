#pragma once
// Test classes register themselves here instead of each making its own main(): one program per
// test area runs the class its first argument names, so the build links a few programs, not one
// per class.
#include <QObject>

#include <memory>
#include <vector>

namespace tovan::test {

// Which application a class runs under: the area's full one (QApplication where windows are
// linked, else QGuiApplication) or a plain QCoreApplication.
enum class TestApp { Full, Core };

using TestFactory = std::unique_ptr<QObject> (*)();

struct RegisteredTest {
    const char* name;
    TestApp app;
    TestFactory make;
};

bool registerTest(const char* name, TestApp app, TestFactory make);
const std::vector<RegisteredTest>& registeredTests();

} // namespace tovan::test

#define TOVAN_TEST_REGISTER(Cls, App)                                                                 \
    [[maybe_unused]] static const bool tovanTestRegistered_##Cls = ::tovan::test::registerTest(       \
        #Cls, App, []() -> std::unique_ptr<QObject> { return std::make_unique<Cls>(); });

#define TOVAN_TEST_MAIN(Cls) TOVAN_TEST_REGISTER(Cls, ::tovan::test::TestApp::Full)
#define TOVAN_TEST_GUILESS_MAIN(Cls) TOVAN_TEST_REGISTER(Cls, ::tovan::test::TestApp::Core)
