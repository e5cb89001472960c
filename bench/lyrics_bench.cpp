// The lyric window with a lyric of 2,000 timed lines: reloadLyric (read lyric.rml's entry,
// parse and sort the file, rebuild the labels) with the window painted, the parse and
// sort alone, and one tick of the 500 ms timer (highlight and centre the current line),
// also with its repaint.
#include "lyrics/lrcparser.h"
#include "lyrics/ui/lyriccommands.h"
#include "lyrics/ui/lyricwindow.h"
#include "offscreen.h"
#include "platform/textcodec.h"
#include "playback/clocktext.h"
#include "settings/optionfile.h"
#include "windowing/ui/stacking.h"
#include "windowing/ui/trayicons.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 2000;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Setup
{
    QTemporaryDir dir;
    QString song = dir.filePath(QStringLiteral("歌.mp3"));
    QString lrc = dir.filePath(QStringLiteral("歌.lrc"));
    zirbel::OptionFile options{dir.filePath(QStringLiteral("option.ini"))};
    zirbel::windowing::Stacking stacking;
    zirbel::windowing::TrayIcons trays;
    QAction showlyric;
    qint64 position = 0;
    std::unique_ptr<zirbel::LyricCommands> commands;

    Setup()
    {
        // Two thousand lines a second apart (one every 1.8 s in file order, so the sort
        // has work to do), with Chinese text.
        QString text = QStringLiteral("[ti:长歌]\r\n[ar:歌手]\r\n");
        for (int i = 0; i < kLines; ++i) {
            const int ms = (i * 7919) % kLines * 1800;
            text += QStringLiteral("[%1:%2.%3]第%4句 歌词在这里慢慢地唱\r\n")
                        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                        .arg(ms % 1000 / 10, 2, 10, QLatin1Char('0'))
                        .arg(i);
        }
        writeBytes(song, "ID3");
        writeBytes(lrc, zirbel::platform::toAnsi(text));
        writeBytes(dir.filePath(QStringLiteral("lyric.rml")),
                   zirbel::platform::toAnsi(song + u'|' + lrc) + "\r\n");
        writeBytes(options.path(), "[lyric]\r\nfontname=WenQuanYi Zen Hei\r\nfontsize=15\r\n"
                                   "forecolor=14211288\r\nnowcolor=2142463\r\n");
        commands = std::make_unique<zirbel::LyricCommands>(zirbel::LyricCommands::Needs{
            dir.path() + u'/', options, [this] { return song; },
            [this] { return zirbel::playback::clockText(position); }, stacking, trays, &showlyric,
            [] {
                return QIcon();
            }});
        commands->showlyric();
    }
};

Setup &setup()
{
    return zirbel::bench::windowFixture<Setup>();
}

void BM_LyricRegAndShow(benchmark::State &state)
{
    Setup &s = setup();
    zirbel::LyricWindow &window = s.commands->lyricWindow();
    for (auto _ : state) {
        s.commands->reloadLyric();
        window.repaint();
    }
    if (window.labels.size() != std::size_t(kLines) + 1)
        state.SkipWithError("not every line has its label");
}
BENCHMARK(BM_LyricRegAndShow)->Unit(benchmark::kMillisecond);

void BM_LyricParseOnly(benchmark::State &state)
{
    Setup &s = setup();
    QFile file(s.lrc);
    file.open(QIODevice::ReadOnly);
    const QString text = zirbel::lyrics::decodeLrc(file.readAll());
    for (auto _ : state)
        benchmark::DoNotOptimize(zirbel::lyrics::parseLyric(text, QString()));
}
BENCHMARK(BM_LyricParseOnly)->Unit(benchmark::kMillisecond);

void tick(benchmark::State &state, bool paint)
{
    Setup &s = setup();
    zirbel::LyricWindow &window = s.commands->lyricWindow();
    s.commands->reloadLyric();
    s.position = 0;
    for (auto _ : state) {
        // Playback moving on by half a second a tick, across the whole lyric.
        s.position = (s.position + 500) % (qint64(kLines) * 1800);
        s.commands->tick();
        window.settle();
        if (paint)
            window.repaint();
    }
}

void BM_Tick(benchmark::State &state)
{
    tick(state, false);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

void BM_TickAndRepaint(benchmark::State &state)
{
    tick(state, true);
}
BENCHMARK(BM_TickAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
