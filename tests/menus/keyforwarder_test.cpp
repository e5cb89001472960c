#include "menus/ui/keyforwarder.h"

#include "support/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zirbel;
using namespace zirbel::menus;

namespace {

// A letter typed alone is a character command; with Alt or Meta it is a menu key (Alt+F
// opens the command menu and must not also run the f command), and its release says so.
TEST(KeyForwarder, LettersTypedWithAltAreMenuKeysNotCharacters)
{
    zirbel::test::ensureApplication<QApplication>();
    QWidget window;
    auto *keys = new KeyForwarder(&window, &window);
    QString typed;
    QList<bool> altAlone;
    QObject::connect(keys, &KeyForwarder::characterTyped, [&](QChar c) { typed += c; });
    QObject::connect(keys, &KeyForwarder::keyReleased,
                     [&](QWidget *, int, bool alt) { altAlone << alt; });
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        const char *typed;
    } cases[] = {
        {Qt::NoModifier, "f"},
        {Qt::ShiftModifier, "f"},
        {Qt::AltModifier, ""},
        {Qt::MetaModifier, ""},
    };
    for (const auto &c : cases) {
        typed.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, c.modifiers, QStringLiteral("f"));
        QApplication::sendEvent(&window, &press);
        EXPECT_EQ(typed, QString::fromLatin1(c.typed)) << int(c.modifiers);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
    QApplication::sendEvent(&window, &release);
    EXPECT_EQ(altAlone, QList<bool>{true});
}

} // namespace
