// Drags files onto another program as a file manager does, for the end-to-end tests: a small
// window named "zirbel-drag-source" at the place given, which starts a drag of the files
// named on its command line when the left button goes down on it. The pointer's moves and
// the release (xdotool) carry the drag over the desktop's drag-and-drop protocol to the
// window under the pointer. Ends a few seconds after the drop, once the target has had the
// files: exit code 0 when the target took them, 1 when it refused them.
//
//   zirbel_dragsource X Y FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(QList<QUrl> files)
        : m_files(std::move(files))
    {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(m_files);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        // The drag ends at the release, before the target has asked for the files: the
        // source stays a while to hand them over.
        QTimer::singleShot(3000, [done] { QCoreApplication::exit(done == Qt::IgnoreAction); });
    }

private:
    QList<QUrl> m_files;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4)
        return 2;
    QList<QUrl> files;
    for (const QString &file : arguments.mid(3))
        files << QUrl::fromLocalFile(file);
    DragSource source(files);
    source.setWindowTitle(QStringLiteral("zirbel-drag-source"));
    source.setGeometry(arguments[1].toInt(), arguments[2].toInt(), 100, 100);
    source.show();
    return QApplication::exec();
}
