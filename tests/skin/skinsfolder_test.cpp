/*
 * Tests how skin folders are listed. Subfolders and names without a dot become skins, and .ico
 * files in either case become icons; other files, hidden entries and a missing folder add nothing.
 * Several folders join into one list without repeats. The expected orders are those of
 * sortUpperCased, an exchange sort on upper-cased text, which is why "aqua" comes before "Blue".
 */
#include "skin/skinsfolder.h"

#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zirbel::skin;

namespace {

// Turns UTF-8 literals, the Chinese folder name among them, into QString.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(SkinsFolder, FoldersAreSkinsIcoFilesAreIconsTheRestIsIgnored)
{
    QTemporaryDir dir;
    for (const char *name : {"Blue", "aqua", "蓝色", ".hidden"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(S(name)));
    for (const char *name : {"x.ICO", "a.ico", "notes.txt", "README"})
        ASSERT_TRUE(zirbel::test::writeFile(dir.filePath(S(name)), "x"));

    const SkinsFolder found = listSkinsFolder(dir.path());
    // A file without "." counts as a skin too, as the listing has it.
    EXPECT_EQ(found.skins, (QStringList{S("aqua"), S("Blue"), S("README"), S("蓝色")}));
    EXPECT_EQ(found.icons, (QStringList{S("a.ico"), S("x.ICO")}));
    EXPECT_TRUE(listSkinsFolder(dir.filePath(S("missing"))).skins.isEmpty());
}

TEST(SkinsFolder, SeveralFoldersJoinIntoOneSortedListWithoutRepeats)
{
    QTemporaryDir own;
    QTemporaryDir shipped;
    for (const char *name : {"Linen", "mine"})
        ASSERT_TRUE(QDir(own.path()).mkdir(S(name)));
    for (const char *name : {"Graphite", "Linen"})
        ASSERT_TRUE(QDir(shipped.path()).mkdir(S(name)));
    ASSERT_TRUE(zirbel::test::writeFile(own.filePath(S("z.ico")), "x"));
    ASSERT_TRUE(zirbel::test::writeFile(shipped.filePath(S("z.ico")), "x"));

    const SkinsFolder found =
        listSkinsFolders({own.path(), shipped.path(), own.filePath(S("missing"))});
    EXPECT_EQ(found.skins, (QStringList{S("Graphite"), S("Linen"), S("mine")}));
    EXPECT_EQ(found.icons, QStringList{S("z.ico")});
}

TEST(SkinsFolder, TheExchangeSortIgnoresCase)
{
    QStringList list = {S("b"), S("B"), S("a"), S("C"), S("_x")};
    sortUpperCased(list);
    // "_" sorts after the upper-case letters; equal texts end as the exchanges leave them.
    EXPECT_EQ(list, (QStringList{S("a"), S("B"), S("b"), S("C"), S("_x")}));
}

} // namespace
