#pragma once
// A paint device that draws nothing and records every text painted on it:
// the text, the font it was drawn in, and the box it takes (from its start
// point, its advance wide, a line of its font high) in the device's pixels.
// A widget rendered onto it (QWidget::render) tells what it really draws,
// whatever it asks of its style or its own painting code.
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <vector>

namespace hm::qt::test {

struct DrawnText {
    QString text;
    QFont font;
    QRectF box;
};

class TextRecorder : public QPaintDevice {
  public:
    explicit TextRecorder(QSize size) : size_(size) {}
    ~TextRecorder() override {
        // The engine must not be in use when the device goes.
        if (engine_.isActive()) engine_.end();
    }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return engine_.texts; }
    void clear() { engine_.texts.clear(); }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmNumColors: return 1 << 24;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QFontMetricsF metrics(item.font());
            const QRectF box(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.height());
            texts.push_back({item.text(), item.font(), transform_.mapRect(box)});
        }
        Type type() const override { return QPaintEngine::User; }

        std::vector<DrawnText> texts;

      private:
        QTransform transform_;
    };

    QSize size_;
    mutable Engine engine_;
};

// The texts a widget draws when painted on its own.
inline std::vector<DrawnText> TextsDrawnBy(QWidget& w) {
    TextRecorder recorder(w.size());
    w.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return recorder.texts();
}

}  // namespace hm::qt::test
