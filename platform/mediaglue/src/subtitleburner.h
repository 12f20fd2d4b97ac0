#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct AVSubtitle;

namespace mg {

// Burns the chosen subtitle stream into the pictures: bitmap subtitles (DVD,
// PGS, DVB) with their palette, text subtitles as white lines with a dark
// outline at the bottom, both blended straight into the picture's planes.
class SubtitleBurner
{
public:
    SubtitleBurner() = default;
    SubtitleBurner(const SubtitleBurner&) = delete;
    SubtitleBurner& operator=(const SubtitleBurner&) = delete;

    // zero: the stream's start, in its time base, as for the pictures.
    bool open(AVCodecContext* decoder, const AVStream* stream, long long zero);
    void decode(const AVPacket* packet);
    // Paints what shows at t (seconds into the source) onto the frame.
    void burn(AVFrame* frame, double t);

private:
    struct Event
    {
        double start = 0.0;
        double end = 0.0;
        QImage bitmap; // bitmap subtitles, at the subtitle canvas' scale
        int x = 0;
        int y = 0;
        QString text; // text subtitles
        // The event painted for one picture size, as planes of the picture's format.
        int forWidth = 0;
        int forHeight = 0;
        int forFormat = -1;
        int left = 0, top = 0, width = 0, height = 0;
        QByteArray luma, alpha, cb, cr;
    };

    void addEvents(const AVSubtitle& sub, double start, double end);
    bool render(Event& e, const AVFrame* frame);
    void blend(const Event& e, AVFrame* frame) const;

    AVCodecContext* m_decoder = nullptr;
    double m_timeBase = 0.0;
    long long m_zero = 0;
    std::vector<Event> m_events;
    bool m_warned = false;
};

} // namespace mg
