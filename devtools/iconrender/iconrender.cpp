// SPDX-License-Identifier: Apache-2.0
// Renders an SVG icon as a square PNG of a given size, for the icon theme's fixed sizes.
//   kvx_iconrender ICON.svg SIZE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

int Render(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    const QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: kvx_iconrender ICON.svg SIZE OUT.png\n");
        return EXIT_FAILURE;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (!renderer.isValid() || size <= 0) {
        std::fprintf(stderr, "kvx_iconrender: cannot render %s at %s\n", argv[1], argv[2]);
        return EXIT_FAILURE;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[3])) ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[]) {
    // Whatever escapes is said in one sentence, never an unannounced end.
    try {
        return Render(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvx_iconrender: stopped by an unexpected error: %s.\n", e.what());
    } catch (...) {
        std::fputs("kvx_iconrender: stopped by an unexpected error.\n", stderr);
    }
    return EXIT_FAILURE;
}
