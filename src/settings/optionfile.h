#pragma once

#include "settings/optionkeys.h"

#include <QList>
#include <QString>

namespace zirbel {

// option.ini beside the program: the settings store's file for every option key. Reads
// and writes go straight to the file (platform/inifile.h); nothing is cached, so two
// running instances share it and the last writer of a key wins.
class OptionFile
{
public:
    explicit OptionFile(QString path)
        : m_path(std::move(path))
    {}

    // The file in a program folder ("/…/" + "option.ini").
    static OptionFile inFolder(const QString &programFolder);

    const QString &path() const { return m_path; }

    QString read(const option::Key &key) const;
    // Whether the file holds the key at all (a missing key reads as "0").
    bool contains(const option::Key &key) const;
    void write(const option::Key &key, const QString &value) const;

    // Typed reads: false, and target unchanged, when the text cannot be converted.
    bool readInt(const option::Key &key, int &target) const;
    bool readBool(const option::Key &key, bool &target) const;
    bool readReal(const option::Key &key, double &target) const;

    void writeInt(const option::Key &key, int value) const;
    void writeBool(const option::Key &key, bool value) const;
    void writeReal(const option::Key &key, double value) const;

private:
    QString m_path;
};

// The positions of the registered file types as option.ini keeps them (list/list, then
// list/list2), in ascending order, each once; none when no key is there (a missing key
// would read "0").
QList<int> registeredTypes(const OptionFile &options);

} // namespace zirbel
