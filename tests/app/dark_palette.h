// A dark desktop as qt6ct's "darker" colour scheme gives it to Qt programs, for the tests and
// pictures of the dialogs under a dark theme.
#pragma once

#include <QColor>
#include <QPalette>
#include <iterator>

namespace tintra::testing {

inline QPalette DarkPalette() {
  // In the order of QPalette::ColorRole, as the scheme lists them.
  const char* active[] = {"#ffffff", "#424245", "#979797",  "#5e5c5b", "#302f2e", "#4a4947",
                          "#ffffff", "#ffffff", "#ffffff",  "#3d3d3d", "#222020", "#e7e4e0",
                          "#12608a", "#f9f9f9", "#0986d3",  "#a70b06", "#5c5b5a", "#ffffff",
                          "#3f3f36", "#ffffff", "#80ffffff"};
  QPalette palette;
  for (int role = 0; role < int(std::size(active)); ++role) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, QPalette::ColorRole(role), QColor(QString::fromLatin1(active[role])));
    }
  }
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  return palette;
}

}  // namespace tintra::testing
