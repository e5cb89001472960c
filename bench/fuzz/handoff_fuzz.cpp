// The hand-off message on any bytes, as the running player receives it: a link serving in
// a folder of its own under TMPDIR, and for every input a peer on its socket that sends
// the bytes in pieces (the server reading between them) and goes, or a second start that
// hands the bytes over as its command through InstanceLink itself. What the link reports
// must be what handOffCommand makes of the whole message: a command only for "show" or an
// absolute path in UTF-8 of at most 4 KiB, nothing for anything else.

#include "fuzzsupport.h"

#include "platform/instancelink.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

using namespace zirbel::platform;
using zirbel::fuzz::require;

namespace {

int argc = 1;
char name[] = "fuzz_handoff";
char *argv[] = {name, nullptr};

struct Link
{
    Link()
    {
        require(dir.isValid(), "the folder is made");
        require(link.handOffOrServe(QStringLiteral("show")) == InstanceLink::Outcome::Serving,
                "the first link serves");
        listener = link.findChild<QSocketNotifier *>(QStringLiteral("handOffListener"));
        require(listener != nullptr, "the link listens");
        QObject::connect(&link, &InstanceLink::commandReceived,
                         [this](const QString &command) { received.push_back(command); });
        // Connected after the link's own handler, so it counts turns in which the link took
        // the peers waiting; the fuzzer's peers come one at a time.
        QObject::connect(listener, &QSocketNotifier::activated, [this] { ++accepted; });
    }

    // Runs the server's side until `peers` peers were taken and each is done with.
    void settle(int peers)
    {
        const QDeadlineTimer deadline(5000);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (accepted >= peers &&
                link.findChildren<QObject *>(QStringLiteral("handOffPeer")).isEmpty())
                return;
            require(!deadline.hasExpired(), "the link is done with a peer within 5 s");
        }
    }

    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    InstanceLink link{dir.path()};
    QSocketNotifier *listener = nullptr;
    std::vector<QString> received;
    int accepted = 0;
};

// Where a peer cuts its message: up to 7 cuts, each a fraction of what is left.
std::vector<std::uint16_t> cutsOf(FuzzedDataProvider &input)
{
    std::vector<std::uint16_t> cuts(input.ConsumeIntegralInRange<size_t>(0, 7));
    for (std::uint16_t &cut : cuts)
        cut = input.ConsumeIntegral<std::uint16_t>();
    return cuts;
}

// A peer that sends the message in pieces, letting the server read after each.
void sendInPieces(Link &link, const std::vector<std::uint16_t> &cuts, const QByteArray &message)
{
    const int accepted = link.accepted;
    QLocalSocket peer;
    peer.connectToServer(link.link.socketPath());
    require(peer.waitForConnected(1000), "the peer connects");
    qsizetype at = 0;
    for (const std::uint16_t cut : cuts) {
        const qsizetype end = at + (message.size() - at) * cut / 65536;
        peer.write(message.constData() + at, end - at);
        peer.waitForBytesWritten(100);
        at = end;
        QCoreApplication::processEvents();
    }
    peer.write(message.constData() + at, message.size() - at);
    peer.waitForBytesWritten(100);
    peer.disconnectFromServer();
    link.settle(accepted + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Link link;
    FuzzedDataProvider input(data, size);
    const bool asSecondStart = input.ConsumeBool();
    const std::vector<std::uint16_t> cuts = cutsOf(input);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray message(rest.data(), qsizetype(rest.size()));
    const std::optional<QString> command = handOffCommand(message);

    if (command) {
        require(command->toUtf8() == message, "a command is its message decoded");
        require(*command == QLatin1String("show") || command->startsWith(QLatin1Char('/')),
                "a command is show or an absolute path");
        require(message.size() <= kHandOffBytes && !message.contains('\0'),
                "a command fits the limit and holds no NUL");
    }

    const size_t before = link.received.size();
    if (asSecondStart) {
        // A second start sends its command as UTF-8; a message that is not UTF-8 is sent as
        // the text it decodes to.
        const QString text = QString::fromUtf8(message);
        const int accepted = link.accepted;
        InstanceLink second(link.dir.path());
        require(second.handOffOrServe(text) == InstanceLink::Outcome::HandedOver,
                "a second start hands over to the running player");
        link.settle(accepted + 1);
        const std::optional<QString> expected = handOffCommand(text.toUtf8());
        require(link.received.size() == before + (expected ? 1 : 0),
                "the link reports a command exactly when it is one");
        if (expected)
            require(link.received.back() == text, "a handed-over command arrives unchanged");
    } else {
        sendInPieces(link, cuts, message);
        require(link.received.size() == before + (command ? 1 : 0),
                "the link reports a command exactly when it is one");
        if (command)
            require(link.received.back() == *command, "the command arrives whole");
    }
    return 0;
}
