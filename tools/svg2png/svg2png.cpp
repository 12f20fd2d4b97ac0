// svg2png <source.svg> <target.png> <width> <height>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// The offscreen platform warns about a missing runtime folder, which a build
// machine need not have; nothing else is worth hiding.
static void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (msg.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    if (type != QtDebugMsg)
        std::fprintf(stderr, "svg2png: %s\n", qPrintable(msg));
}

int main(int argc, char** argv)
{
    // Installed before the application object exists, so messages from platform startup pass
    // through the filter too.
    qInstallMessageHandler(quietHandler);
    // Must come before the QGuiApplication constructor, which loads the platform plugin; it lets
    // the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The list includes the program name, so four operands make five entries.
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: svg2png <source.svg> <target.png> <width> <height>\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2png: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const int w = args.at(3).toInt();
    const int h = args.at(4).toInt();
    // toInt() gives 0 for text that is not a number, so "abc" is rejected here as well. At the
    // upper limit the image takes 4096 * 4096 * 4 bytes, or 64 MiB.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "svg2png: bad size %dx%d\n", w, h);
        return 2;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no bounds given, the drawing is stretched to the whole image: a 100x50 source at 64x64
    // loses its proportions.
    renderer.render(&painter);
    // Painting has to be finished before the image is saved.
    painter.end();
    // The result is not checked; if the folder cannot be made, the save below fails and reports
    // it.
    QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
    if (!image.save(args.at(2), "PNG")) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
