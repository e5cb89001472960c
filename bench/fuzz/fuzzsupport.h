#pragma once

#include <QByteArrayView>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Helpers of the fuzz targets: a file in memory for the readers that take a path, and a
// check that turns a broken promise of the code under test into a crash libFuzzer keeps.
namespace zirbel::fuzz {

// A file that lives in memory (memfd), reachable by path through /proc/self/fd. Each
// input rewrites it, so the readers that open files run without touching the disk.
class MemoryFile
{
public:
    explicit MemoryFile(const char *name)
        : m_fd(::memfd_create(name, 0))
    {
        if (m_fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

    void replace(const std::uint8_t *data, std::size_t size)
    {
        if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, data, size, 0) != ssize_t(size)) {
            std::perror("memory file");
            std::abort();
        }
    }

private:
    int m_fd;
};

inline QByteArrayView bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Aborts with the broken promise when condition is false.
inline void require(bool condition, const char *promise)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace zirbel::fuzz
