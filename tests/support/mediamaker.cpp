#include "support/mediamaker.h"

#include "support/testsupport.h"

namespace zirbel::test {
namespace {

bool ffmpeg(QStringList arguments, const QString &path)
{
    arguments.prepend(QStringLiteral("error"));
    arguments.prepend(QStringLiteral("-loglevel"));
    arguments.prepend(QStringLiteral("-y"));
    arguments << path;
    return runTool(QStringLiteral("ffmpeg"), arguments);
}

} // namespace

bool makeTone(const QString &path, double seconds, int frequencyHz)
{
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=%1:duration=%2:sample_rate=44100")
                       .arg(frequencyHz)
                       .arg(seconds),
                   QStringLiteral("-ac"), QStringLiteral("2")},
                  path);
}

bool makeVideo(const QString &path, double seconds, QSize size)
{
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=duration=%1:size=%2x%3:rate=25")
                       .arg(seconds)
                       .arg(size.width())
                       .arg(size.height()),
                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                   QStringLiteral("-shortest")},
                  path);
}

} // namespace zirbel::test
