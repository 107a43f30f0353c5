// Qt's own texts in Chinese, like the program's: the standard buttons of message boxes, the
// file and colour dialogs and the edit boxes' context menus.
#pragma once

class QCoreApplication;

namespace tintra::platform {

// Installs Qt's zh_CN translation (Debian's qt6-translations-l10n) on `app`, whatever the
// user's locale, since every text of the program itself is Chinese. Returns false when the
// translation is not installed; Qt's texts then stay English.
bool InstallQtChineseTranslation(QCoreApplication& app);

}  // namespace tintra::platform
