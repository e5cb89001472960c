#pragma once

#include <QCoreApplication>

namespace zirbel::test {

// The one application object of a test program (QCoreApplication, QGuiApplication or
// QApplication), made the first time a test needs it and kept for the program's life.
template <class Application>
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "zirbel_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new Application(argc, argv);
}

} // namespace zirbel::test
