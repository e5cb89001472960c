#pragma once

#include <QObject>

namespace zirbel::playback {

// The value model of one of the main window's sliders: minimum, maximum and value, stored
// as given (a value outside the range is kept; the slider control decides what it shows).
// The seek slider's value is the position in milliseconds from the track start and its
// maximum the track length.
class SliderValue : public QObject
{
    Q_OBJECT
public:
    explicit SliderValue(QObject *parent = nullptr)
        : QObject(parent)
    {}

    int min() const { return m_min; }
    int max() const { return m_max; }
    int value() const { return m_value; }

    void setMin(int min)
    {
        m_min = min;
        emit changed();
    }
    void setMax(int max)
    {
        m_max = max;
        emit changed();
    }
    void setValue(int value)
    {
        m_value = value;
        emit changed();
    }

signals:
    void changed();

private:
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
};

} // namespace zirbel::playback
