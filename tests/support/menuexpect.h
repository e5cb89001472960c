#pragma once

#include "menus/ui/menubuilder.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zirbel::test {

struct ExpectedItem
{
    const char *name;    // empty for a separator without a name
    const char *caption; // "-" for a separator
    bool checkable;
};

// Checks a menu without submenus item by item, as designed: names, exact captions (compared
// as UTF-8 so that a failure shows the texts), separators, check marks possible but none
// set, every item enabled and visible, and each named item found by its name in owner.
inline void expectFlatMenu(const QMenu &menu, const QObject &owner,
                           const std::vector<ExpectedItem> &expected)
{
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(size_t(actions.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const ExpectedItem &want = expected[i];
        const QAction *got = actions[qsizetype(i)];
        SCOPED_TRACE(testing::Message() << "position " << i << ", item " << want.name);
        const bool separator = std::strcmp(want.caption, "-") == 0;
        EXPECT_EQ(got->objectName().toStdString(), want.name);
        EXPECT_EQ(got->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(got->text().toStdString(), want.caption);
        }
        EXPECT_EQ(got->menu(), nullptr);
        EXPECT_EQ(got->isCheckable(), want.checkable);
        EXPECT_FALSE(got->isChecked());
        EXPECT_TRUE(got->isEnabled());
        EXPECT_TRUE(got->isVisible());
        if (*want.name) {
            EXPECT_EQ(menus::findItem(&owner, QString::fromUtf8(want.name)), got);
        }
    }
}

} // namespace zirbel::test
