#include "res/resources.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <array>

// A static library keeps its compiled-in resources only when something calls their
// initialiser, so the lookup does it itself (outside any namespace, as the macro requires).
static void EnsureIconResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)loaded;
}

namespace tintra::res {
namespace {

struct Picture {
  int id;
  const char* path;
  QSize size;
  QPoint hot_spot;  // only meaningful for pointer shapes
};

constexpr QSize kSmall(16, 16);
constexpr QSize kLarge(32, 32);

const std::array<Picture, 11> kPictures = {{
    {kAppIcon, ":/tintra/icons/app_128.svg", kLarge, {}},
    {kLineNumbersOffIcon, ":/tintra/icons/lines_off_130.svg", kSmall, {}},
    {kLineNumbersOnIcon, ":/tintra/icons/lines_on_131.svg", kSmall, {}},
    {kAboutIcon, ":/tintra/icons/about_132.svg", kLarge, {}},
    {kConvertIcon, ":/tintra/icons/convert_133.svg", kLarge, {}},
    {kBrowseIcon, ":/tintra/icons/browse_134.svg", kLarge, {}},
    {kViewResultIcon, ":/tintra/icons/view_148.svg", kLarge, {}},
    {kSettingsHoverIcon, ":/tintra/icons/settings_hover_150.svg", kLarge, {}},
    {kSettingsIdleIcon, ":/tintra/icons/settings_idle_151.svg", kLarge, {}},
    {kHandCursor, ":/tintra/icons/hand_156.svg", kLarge, {11, 0}},
    {kOkIcon, ":/tintra/icons/ok_157.svg", kLarge, {}},
}};

const Picture* FindPicture(int id) {
  for (const Picture& picture : kPictures) {
    if (picture.id == id) return &picture;
  }
  return nullptr;
}

// Renders through the SVG image plugin at exactly the picture's size. Without the plugin the
// reader fails and the result is null, which callers treat as "no icon".
QPixmap Render(const Picture& picture) {
  EnsureIconResources();
  QImageReader reader(QString::fromLatin1(picture.path));
  reader.setScaledSize(picture.size);
  QImage image = reader.read();
  if (image.isNull()) return {};
  return QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

QPixmap IconResource(int id) {
  const Picture* picture = FindPicture(id);
  if (picture == nullptr || id == kHandCursor) return {};
  return Render(*picture);
}

QCursor CursorResource(int id, bool* ok) {
  const Picture* picture = FindPicture(id);
  QPixmap image = picture != nullptr && id == kHandCursor ? Render(*picture) : QPixmap();
  if (ok != nullptr) *ok = !image.isNull();
  if (image.isNull()) return QCursor(Qt::ArrowCursor);
  return QCursor(image, picture->hot_spot.x(), picture->hot_spot.y());
}

}  // namespace tintra::res
