/*
 * Each call opens option.ini again through the platform ini helpers, so nothing is kept between
 * calls. Typed reads convert the text that read returns, and typed writes turn their value into
 * text before calling write. registeredTypes merges the two file-type keys into one sorted list of
 * positions.
 */
#include "settings/optionfile.h"

#include "platform/inifile.h"

#include <QFile>

#include <algorithm>

namespace zirbel {

using namespace platform;

OptionFile OptionFile::inFolder(const QString &programFolder)
{
    // No separator is added, so programFolder must already end in one.
    return OptionFile(programFolder + QStringLiteral("option.ini"));
}

QString OptionFile::read(const option::Key &key) const
{
    return readIni(m_path, key.section, key.key);
}

bool OptionFile::contains(const option::Key &key) const
{
    // The file is read directly because read cannot tell a missing key from a stored "0". A file
    // that cannot be opened holds no key.
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return iniLookup(file.readAll(), key.section, key.key).has_value();
}

void OptionFile::write(const option::Key &key, const QString &value) const
{
    writeIni(m_path, key.section, key.key, value);
}

bool OptionFile::readInt(const option::Key &key, int &target) const
{
    return iniToInt(read(key), target);
}

bool OptionFile::readBool(const option::Key &key, bool &target) const
{
    return iniToBool(read(key), target);
}

bool OptionFile::readReal(const option::Key &key, double &target) const
{
    return iniToReal(read(key), target);
}

void OptionFile::writeInt(const option::Key &key, int value) const
{
    write(key, QString::number(value));
}

void OptionFile::writeBool(const option::Key &key, bool value) const
{
    write(key, iniBoolText(value));
}

void OptionFile::writeReal(const option::Key &key, double value) const
{
    write(key, iniRealText(value));
}

QList<int> registeredTypes(const OptionFile &options)
{
    QList<int> positions;
    for (const option::Key &key : {option::FileTypes, option::MoreFileTypes}) {
        if (!options.contains(key))
            continue;
        // Example: list "5,,2" and list2 "30,2,x,-1" give [2, 5, 30]. Empty pieces are dropped by
        // the split, and a repeat, a non-number or a negative number is skipped.
        for (const QString &piece : options.read(key).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int position = piece.toInt(&ok);
            if (ok && position >= 0 && !positions.contains(position))
                positions << position;
        }
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

} // namespace zirbel
