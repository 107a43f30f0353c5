#include "app/main_dialog/window_effects.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>

namespace tintra {

namespace {

QRect RevealedPart(const QRect& full, double fraction) {
  const int w = qMax(1, qRound(full.width() * fraction));
  const int h = qMax(1, qRound(full.height() * fraction));
  QRect part(0, 0, w, h);
  part.moveCenter(full.center());
  return part;
}

// Platforms without a screen cannot clip a window, and there is nothing to see on them.
bool CanClipWindows() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

void ExpandFromCentre(QWidget* window, int ms) {
  if (!CanClipWindows()) return;
  auto* grow = new QVariantAnimation(window);
  grow->setStartValue(0.0);
  grow->setEndValue(1.0);
  grow->setDuration(ms);
  QObject::connect(grow, &QVariantAnimation::valueChanged, window, [window](const QVariant& v) {
    window->setMask(QRegion(RevealedPart(window->rect(), v.toDouble())));
  });
  QObject::connect(grow, &QVariantAnimation::finished, window, [window] { window->clearMask(); });
  window->setMask(QRegion(RevealedPart(window->rect(), 0.0)));
  grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void FadeOut(QWidget* window, int ms, std::function<void()> then) {
  auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
  fade->setStartValue(1.0);
  fade->setEndValue(0.0);
  fade->setDuration(ms);
  QObject::connect(fade, &QPropertyAnimation::finished, window, [window, then = std::move(then)] {
    then();
    window->setWindowOpacity(1.0);
  });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tintra
