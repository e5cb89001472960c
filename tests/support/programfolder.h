#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace zirbel::test {

// A temporary program folder laid out as the build's: the zirbel executable (a copy, so
// the program folder it finds is this one), its tag module zirbel-tags.so, the skins, and
// option.ini when a test gives one. Removed with the object.
class ProgramFolder
{
public:
    ProgramFolder();

    bool isValid() const { return m_valid; }
    // The folder, ending in "/".
    QString path() const;
    QString executable() const;
    QString file(const QString &name) const { return path() + name; }

    bool writeOptions(const QByteArray &iniText) const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

} // namespace zirbel::test
