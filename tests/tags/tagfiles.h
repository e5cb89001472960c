#pragma once

#include "support/testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zirbel::test {

// Tests on media files made from bytes, each written to a new file of a temporary folder.
class TagFileTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("song%1.mp3").arg(m_count++));
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace zirbel::test
