// The main() of a test area's program: `<area> <TestClass> [Qt Test options]` runs one class, as its
// own program did; `<area> --list` names the classes it holds.
#include "TestMain.h"

#include <QTest>

#ifdef TOVAN_TEST_WIDGETS
#include <QApplication>
using FullApplication = QApplication;
#else
#include <QGuiApplication>
using FullApplication = QGuiApplication;
#endif

#include <cstdio>
#include <cstring>

using tovan::test::registeredTests;
using tovan::test::TestApp;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    if (argc < 2 || std::strcmp(argv[1], "--list") == 0) {
        for (const auto& t : registeredTests())
            std::printf("%s\n", t.name);
        return argc < 2 ? 2 : 0;
    }
    const tovan::test::RegisteredTest* chosen = nullptr;
    for (const auto& t : registeredTests())
        if (std::strcmp(t.name, argv[1]) == 0)
            chosen = &t;
    if (!chosen) {
        std::fprintf(stderr, "No test class named %s here (--list names them).\n", argv[1]);
        return 2;
    }

    // Qt Test sees the program name and the options after the class name.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int qtArgc = static_cast<int>(args.size());

    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    std::unique_ptr<QCoreApplication> app;
    if (chosen->app == TestApp::Full)
        app = std::make_unique<FullApplication>(qtArgc, args.data());
    else
        app = std::make_unique<QCoreApplication>(qtArgc, args.data());
    // Settings and standard paths are named after the class, as when each had its own program.
    QCoreApplication::setApplicationName(QString::fromLatin1(chosen->name));

    const auto test = chosen->make();
    return QTest::qExec(test.get(), qtArgc, args.data());
}
