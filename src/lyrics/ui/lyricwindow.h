#pragma once

#include "lyrics/lyricappearance.h"
#include "lyrics/lyricassociations.h"
#include "lyrics/lyricsearch.h"
#include "lyrics/lyricsync.h"
#include "lyrics/ui/lyriclabel.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QMenu;
class QPropertyAnimation;
class QVariantAnimation;
class QTimer;
class QUrl;

namespace zirbel {

class WindowDrag;

// The lyric window: a title-less, resizable window whose client surface holds a
// content strip with the lyric header and one label per timed line, a small square that
// opens the main popup, and the popup menu lyricMenu. Created hidden and only ever
// hidden, never destroyed, until the player ends. It draws what its commands give it;
// the rules live in lyrics/ (lyricsync.h) and its commands unit.
class LyricWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LyricWindow(QWidget *parent = nullptr);
    ~LyricWindow() override;

    // The content strip that carries the labels, the client surface under everything and
    // the small menu square in its top-left corner.
    QWidget *contentStrip = nullptr;
    QWidget *clientSurface = nullptr;
    QWidget *menuSquare = nullptr;
    // labels[0] is the lyric header; the line labels follow, label i + 1 showing entry i
    // of the timed line list. The strip paints them.
    std::vector<std::unique_ptr<LyricLabel>> labels;
    QTimer *timer = nullptr;
    // The timed line list and the association list.
    QStringList timedLines;
    lyrics::LyricAssociations associations;
    QMenu *lyricMenu = nullptr;

    // The window's tag text is the lyric window shown flag: "1" while the window has been
    // opened by its show command, "0" after its close command.
    QString shownFlag = QStringLiteral("0");
    // The associated flag of the last lyric reload.
    bool associated() const { return associations.isAssociated(); }
    // The last reload found a lyric, associated or not: lines and highlight, or the banner.
    bool showsLyric() const { return m_showsLyric; }

    // The start of a lyric reload: the header back at the strip's origin, no line labels.
    void clearLines();
    // The end of a lyric reload: the header's text, and with a lyric one label per timed
    // line (timedLines) or per untimed line, and the appearance applied to them all.
    void rebuildLabels(const lyrics::FoundLyric &lyric, const lyrics::LyricAppearance &appearance);
    // The font command: the font and the normal colour of every label, and the layout
    // again for the new height.
    void setLabelFont(const QFont &font, const QColor &normal);
    void setHighlightColor(const QColor &color) { m_highlightColor = color; }
    void setBackColor(const QColor &color);

    // One timer tick at the position now ("mm:ss"): the banner steps, or the current line
    // is highlighted and centred.
    void tick(const QString &now);

    int highlightedIndex() const { return m_highlighted; }
    QColor highlightColor() const { return m_highlightColor; }
    QColor normalColor() const { return m_style.normal; }
    QColor backColor() const;
    const QFont &labelFont() const { return m_style.font; }
    // The strip and the header where the last tick or resize put them (movements on the
    // screen ease towards them).
    QPoint stripTarget() const { return m_stripTarget; }
    // Ends any easing at once.
    void settle();

    // A colour as option.ini holds it, and back.
    QColor toColor(lyrics::ColorRef color) const;
    static lyrics::ColorRef toColorRef(const QColor &color);

signals:
    // A press on the menu square: the main popup, before the drag that follows.
    void mainPopupRequested();
    void lyricMenuRequested();
    void toggleMainWindowRequested();
    void filesDropped(const QList<QUrl> &urls);
    // A close request (the window system's close gesture) runs the close command.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutControls();
    void layoutLines();
    void setStripTop(int topPixels, bool smooth);
    void setHeaderLeft(double twips, bool smooth);
    void placeHeader();
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;
    Qt::Edges edgesAt(QPoint windowPos) const;

    LyricLabelStyle m_style;
    QColor m_highlightColor;
    int m_highlighted = 0;
    bool m_showsLyric = false;
    double m_headerLeftTwips = lyrics::kHeaderLeft;
    QPoint m_stripTarget;
    QPropertyAnimation *m_stripMotion = nullptr;
    QVariantAnimation *m_headerMotion = nullptr;
    WindowDrag *m_drag = nullptr;
};

} // namespace zirbel
